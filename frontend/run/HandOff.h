// The hand-off file "NAMES.dat" that tells the engine what to analyse,
// written into the run's own temporary folder.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace truvex {

inline constexpr const char* HandOffFileName = "NAMES.dat";
inline constexpr const char* HandOffVersionText = "2015.5.17";

// The fields as wide as the engine reads them; a longer path would be cut
// there and name another file, so it is refused instead.
inline constexpr std::size_t HandOffPathWidth = 255;

// The hand-off file cannot be written; the message is for the user.
class EHandOffError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Who the program is licensed to, as the engine prints it in its banner.
struct TUserIdentification {
    std::string FirstLine;
    std::string SecondLine;
    std::string ThirdLine;
    long long Number = 0;
};

// The four files of a run: the project and the outputs beside it.
struct TRunFiles {
    std::string Project;
    std::string Report;    // ".tx5o"
    std::string PlotData;  // ".tx5p"
    std::string Notes;     // ".tx5r"
};

// The files of the project, made absolute because the engine runs in
// another folder.
TRunFiles RunFilesOf(const std::string& projectFile);

// The eight lines of the hand-off file, each ended by CR LF. EHandOffError
// when a path does not fit its field, holds a line break or ends with a
// blank (the engine drops trailing blanks).
std::string HandOffText(const TUserIdentification& user, const TRunFiles& files);

// Writes the hand-off file into `folder`; EHandOffError on failure.
void WriteHandOffFile(const std::filesystem::path& folder, const std::string& text);

}  // namespace truvex
