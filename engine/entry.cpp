// The library's one entry, called by the front end with the interface code.
// It reads the hand-off file "NAMES.dat" from the current directory and runs
// the analysis of the project it names.
#include "truvex/engine.h"

#include "console.h"
#include "free_format.h"
#include "input_file.h"
#include "line_reader.h"
#include "run_stop.h"

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace truvex {
namespace {

constexpr const char* kHandOffFile = "NAMES.dat";
constexpr std::size_t kVersionLength = 12;
constexpr std::size_t kIdentificationLength = 256;
constexpr std::size_t kPathLength = 255;

// A hand-off line that cannot be used: the run does not start, and the
// message goes to the console.
class HandOffError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file name of the hand-off file, trimmed of its padding blanks. A name
// longer than its field is refused: cut short, it would name another file.
std::filesystem::path fileName(const std::string& line, std::size_t lineNumber)
{
    std::string text = line;
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.size() > kPathLength)
        throw HandOffError(" THE FILE NAME ON LINE " + std::to_string(lineNumber) + " OF " + kHandOffFile +
                           " IS LONGER THAN " + std::to_string(kPathLength) + " CHARACTERS");
    return text;
}

std::int64_t identificationNumber(const std::string& line)
{
    std::istringstream text(line);
    FreeFormatReader reader(text, "NAMES.dat");
    long long number = 0;
    try {
        reader.read(number);
    } catch (const RunStop&) {
        return 0;   // the number is only printed; a run goes on without it
    }
    return number;
}

// The run described by the hand-off file, or nothing when any of the four
// file names is missing (a missing hand-off file holds none). A hand-off
// that is no regular file is refused: a FIFO would block the entry.
std::optional<RunRequest> readHandOff()
{
    InputFile file;
    if (std::optional<std::string> problem = file.open(kHandOffFile)) {
        if (*problem == kDoesNotExist)
            return std::nullopt;
        throw HandOffError(std::string(" CANNOT READ ") + kHandOffFile + ": " + *problem);
    }
    LineReader reader(file.stream());
    std::array<std::string, 8> lines;
    for (std::string& line : lines) {
        const LineRead read = reader.next(line);
        if (read == LineRead::End)
            return std::nullopt;
        if (read == LineRead::TooLong)
            line.resize(kPathLength + 1);   // refused below when it is a file name
    }

    RunRequest request;
    request.versionText = lines[0].substr(0, kVersionLength);
    request.userLine1 = lines[1].substr(0, kIdentificationLength);
    request.userLine2 = lines[2].substr(0, kIdentificationLength);
    request.userNumber = identificationNumber(lines[3]);
    request.projectFile = fileName(lines[4], 5);
    request.reportFile = fileName(lines[5], 6);
    request.plotFile = fileName(lines[6], 7);
    request.notesFile = fileName(lines[7], 8);
    request.workDir = ".";
    return request;
}

std::int32_t runEntry(std::int32_t interfaceCode) noexcept
{
    if (interfaceCode != kInterfaceCode)
        return 1;
    std::optional<RunRequest> request;
    try {
        request = readHandOff();
    } catch (const HandOffError& error) {
        writeConsoleLine(error.what());
        return 0;
    } catch (const std::exception&) {
        request.reset();
    }
    if (!request) {
        writeConsoleLine(" PLEASE CREATE AN INPUT DATA FILE AND SAVE IT\n BEFORE COMPUTATION.  TRY IT AGAIN!");
        return 0;
    }
    // A run that could not replace its outputs has said why on the console.
    runProject(*request);
    return 0;
}

}  // namespace
}  // namespace truvex

extern "C" __attribute__((visibility("default"))) std::int32_t ITRUVEX(std::int32_t interfaceCode) noexcept
{
    return truvex::runEntry(interfaceCode);
}

// The same code under the name the front end looks up.
extern "C" __attribute__((visibility("default"), alias("ITRUVEX"))) std::int32_t _ITRUVEX(std::int32_t interfaceCode) noexcept;
