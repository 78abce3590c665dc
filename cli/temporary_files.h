// Files that appear whole or not at all, and the clearing away of
// temporary files and folders that killed truvex-run processes left behind.
//
// Every temporary name carries the process that made it
// ("NAME.part-PID-N" beside a file, "truvex-run-PID-XXXXXX" for scratch
// folders), so that a later run removes only those of processes that are
// gone, never those of one still running.
#pragma once

#include <filesystem>
#include <string_view>

namespace truvex {

// A file written under a temporary name beside its target and then put in
// the target's place in one step, so that the target is never seen half
// written. The temporary file is removed when the object goes without
// having been committed.
class PendingFile {
public:
    enum class Target {
        Replaced,   // a regular file or a symbolic link there is replaced (a link is never followed)
        New,        // the name must be free, and still be when the file is put there
    };

    // Checks the target's name and folder and creates the temporary file;
    // throws std::runtime_error saying why when either fails.
    PendingFile(const std::filesystem::path& target, Target kind);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Writes `text` and puts the file in the target's place; throws
    // std::runtime_error saying why not, the target then left as it was.
    void commit(std::string_view text);

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    Target kind_;
    int fd_ = -1;
};

// Removes the temporary files "NAME.part-PID-N" beside `target` (NAME its
// file name) of processes no longer alive.
void removeStaleTemporaries(const std::filesystem::path& target);

// Removes the scratch folders in `folder` of processes no longer alive.
void removeStaleScratchFolders(const std::filesystem::path& folder);

}  // namespace truvex
