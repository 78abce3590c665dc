// An output file that is complete or absent: written under a temporary name
// beside its target and put in place only when every write succeeded, so
// that a full disk, a file-size limit or a crash never leaves a cut file
// under the target's name, and an earlier file stays as it was.
//
// Only a regular file (or nothing) may stand in the target's place. A
// folder, a pipe, a device or a socket there is left alone (a pipe would
// block the writer), and so is a symbolic link: an output never reaches
// another file through a link.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace truvex {

// A failure of an output file; the message names the file and the reason.
class EOutputFileError : public std::runtime_error {
public:
    EOutputFileError(const std::filesystem::path& file, const std::string& reason);
};

// What becomes of a regular file already in the target's place.
enum class TExistingFile {
    Replace,  // replaced as a whole, keeping its permissions
    Keep,     // left as it is; the output fails, even when the file appears while writing
};

class AtomicOutputFile {
public:
    // Checks what stands in the target's place and creates the temporary
    // file. Raises EOutputFileError when the target is refused or the
    // temporary cannot be created.
    AtomicOutputFile(const std::filesystem::path& target, TExistingFile existing);
    // Removes the temporary unless it was committed.
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    const std::filesystem::path& Target() const { return target_; }
    // The temporary, for writers that open files by name; an output never
    // committed is a scratch file beside the target, removed at the end.
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    // Writes all the bytes to the temporary; false when it could not. The
    // first failed write is remembered, and Commit fails with its reason,
    // so a writer that ignores a result still cannot commit a cut file.
    bool Write(const char* data, std::size_t size) noexcept;
    // Raises EOutputFileError with the reason of the first failed write.
    void CheckWrites() const;

    // Puts the temporary in the target's place after flushing it to the
    // disk. Raises EOutputFileError, removing the temporary, when that fails
    // or the target's place is taken by what the output may not replace.
    void Commit();

private:
    [[noreturn]] void fail(const std::string& reason) const;
    void placeReplacing();
    void placeKeeping();

    std::filesystem::path target_;
    TExistingFile existing_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    int writeError_ = 0;  // errno of the first failed write
};

}  // namespace truvex
