/*
 * Wraps the filesystem and stream libraries into whole-file operations, and reports their failures
 * as EInOutError with a message naming the action, the file in quotes and a reason. Reading goes
 * through OpenForReading, which checks the file's type before opening it, and ReadTextLines chains
 * ReadFileContent into SplitLines. Writing goes through AtomicOutputFile, whose Commit call
 * decides when the new text takes the old file's place. JoinLines and SplitLines are the
 * text-level pair: joined lines end in CR LF, while splitting accepts CR LF, LF or a lone CR.
 */
#include "TextFile.h"

#include "WordRead.h"
#include "platform/AtomicOutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace truvex {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& fileName, const std::string& reason)
{
    // For a folder the message reads: Cannot open file "a.txt". It is a folder, not a file.
    throw EInOutError(std::string(what) + " \"" + fileName + "\". " + reason);
}

// Opens a file for reading, refusing anything but a regular file before it
// is opened: a folder fails inside the stream library, and a pipe or device
// may block or never end.
std::ifstream OpenForReading(const std::string& fileName)
{
    // The error_code overloads make a failing check report through Fail instead of throwing
    // filesystem_error.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    // Tested before the error code, so a missing file gets this fixed sentence whatever the error
    // code holds.
    if (status.type() == std::filesystem::file_type::not_found)
        Fail("Cannot open file", fileName, "The file does not exist or cannot be read.");
    if (error)
        Fail("Cannot open file", fileName, error.message());
    if (std::filesystem::is_directory(status))
        Fail("Cannot open file", fileName, "It is a folder, not a file.");
    if (!std::filesystem::is_regular_file(status))
        Fail("Cannot open file", fileName, "It is not a regular file but a pipe, device or socket.");
    // Cleared so that a value left by an earlier call is not reported as the reason for this open.
    errno = 0;
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open())
        Fail("Cannot open file", fileName, errno != 0 ? std::strerror(errno) : "The file cannot be read.");
    return file;
}

}  // namespace

// The two try blocks tell creation failures ("Cannot create file") apart from write or commit
// failures ("Cannot write file"); the reason is put after "It " and ended with a period.
void WriteTextFile(const std::string& fileName, const std::string& text)
{
    // Held in an optional so that construction can sit inside the first try while the object
    // outlives it.
    std::optional<AtomicOutputFile> file;
    try {
        file.emplace(fileName, TExistingFile::Replace);
    } catch (const EOutputFileError& error) {
        Fail("Cannot create file", fileName, "It " + error.Reason() + ".");
    }
    try {
        file->Write(text.data(), text.size());
        // Commit comes only after the whole text is written; when Write throws, Commit is never
        // reached.
        file->Commit();
    } catch (const EOutputFileError& error) {
        Fail("Cannot write file", fileName, "It " + error.Reason() + ".");
    }
}

// The stream is opened and dropped at once; only the checks and the errors they raise matter.
void CheckReadableFile(const std::string& fileName) { OpenForReading(fileName); }

std::string ReadFileContent(const std::string& fileName)
{
    std::ifstream file = OpenForReading(fileName);
    std::string content;
    try {
        // Binary mode keeps every CR byte, so SplitLines sees the real line ends. A stream
        // exception here is turned into badbit, so the single test below reports it.
        content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        file.setstate(std::ios::badbit);
    }
    // Only badbit counts as a read error.
    if (file.bad())
        Fail("Cannot read file", fileName, "A read error occurred.");
    return content;
}

// Example: "a\r\nb\n\nc" gives "a", "b", "" and "c"; "a\n" gives only "a"; "\r\r" gives two empty
// lines; an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\r' && content[i] != '\n')
            continue;
        lines.push_back(content.substr(start, i - start));
        // CR followed by LF is one line end; the index skips the LF, so it does not produce an
        // extra empty line.
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A tail without a line end becomes the last line; after a final line end, start equals the
    // size and nothing is added.
    if (start < content.size())
        lines.push_back(content.substr(start));
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string& fileName) { return SplitLines(ReadFileContent(fileName)); }

// Every line, the last one too, gets CR LF, so SplitLines gives the same list back when no line
// holds a CR or LF; an empty list gives an empty text.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool FileExists(const std::string& fileName)
{
    std::error_code error;
    // With the error_code overload a failing check yields false instead of throwing; folders and
    // special files also give false.
    return std::filesystem::is_regular_file(fileName, error);
}

void DeleteFileIfExists(const std::string& fileName)
{
    std::error_code error;
    // Removing a missing file is no error here, so only a real failure reaches Fail.
    std::filesystem::remove(fileName, error);
    if (error)
        Fail("Cannot delete file", fileName, error.message());
}

void MoveFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    // When both names lead to one file, the move is skipped. An error from equivalent, such as
    // `to` not existing yet, is overwritten by the rename call below.
    if (std::filesystem::equivalent(from, to, error))
        return;
    std::filesystem::rename(from, to, error);
    if (!error)
        return;
    // Another file system: copy, then delete the original.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        Fail("Cannot move file", from, error.message());
    DeleteFileIfExists(from);
}

}  // namespace truvex
