// An output file that is complete or absent: written under a temporary name
// beside its target and put in place only when every write succeeded, so
// that a full disk, a file-size limit, a crash or a kill never leaves a cut
// file under the target's name, and an earlier file stays as it was. Every
// file the programs write for the user goes through it: pictures,
// workbooks, project and stage files, JSON results, sweep tables.
//
// Only a regular file (or nothing) may stand in the target's place. A
// folder, a pipe, a device or a socket there is left alone (a pipe would
// block the writer), and so is a symbolic link: replacing the link would
// silently turn a file the user placed on purpose into a copy, and writing
// through it would let an output reach another file, so both are refused
// and the user is told.
//
// The temporary is "NAME.part-PID-XXXXXX" beside the target: a process
// killed while writing leaves it behind, and the next output of the same
// name removes the temporaries of processes no longer alive, never those
// of one still writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace truvex {

// A failure of an output file; the message names the file and the reason.
class EOutputFileError : public std::runtime_error {
public:
    EOutputFileError(const std::filesystem::path& file, const std::string& reason);
    // The reason alone, for callers that name the file their own way.
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// What becomes of a regular file already in the target's place.
enum class TExistingFile {
    Replace,  // replaced as a whole, the replacement keeping its permissions
    Keep,     // left as it is: the name must be free, and still be when the
              // output is put in place (two writers of one name never both
              // succeed)
};

class AtomicOutputFile {
public:
    // Checks what stands in the target's place, clears away the target's
    // temporaries of dead processes and creates a fresh temporary. Raises
    // EOutputFileError when the target is refused or the temporary cannot
    // be created.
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

    std::filesystem::path target_;
    TExistingFile existing_;
    std::filesystem::path temporary_;
    std::intptr_t file_ = -1;  // the system's handle of the temporary; -1 when closed
    std::error_code writeError_;  // of the first failed write
};

// Writes `text` as the whole content of `target` through an
// AtomicOutputFile; EOutputFileError when it cannot.
void WriteFileAtomically(const std::filesystem::path& target, TExistingFile existing, std::string_view text);

}  // namespace truvex
