// The hand-off file "NAMES.dat" that tells the engine what to analyse, and
// the fresh working folder of one run that holds it together with the
// engine's scratch files.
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

// A new, empty folder for one run, removed with everything in it when the
// object goes, whatever happened in between.
class TRunFolder {
public:
    // EHandOffError when no folder can be created.
    TRunFolder();
    ~TRunFolder();
    TRunFolder(const TRunFolder&) = delete;
    TRunFolder& operator=(const TRunFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Makes a folder the process's current directory for the life of the object
// (the engine reads its hand-off file and writes its scratch files there).
class TCurrentDirectory {
public:
    explicit TCurrentDirectory(const std::filesystem::path& folder);
    ~TCurrentDirectory();
    TCurrentDirectory(const TCurrentDirectory&) = delete;
    TCurrentDirectory& operator=(const TCurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace truvex
