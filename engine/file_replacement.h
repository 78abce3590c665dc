// Files written beside their target under a temporary name and then put in
// the target's place, so that a reader never sees half a file and a failed
// write leaves the old one as it was.
//
// A temporary file is named "<target>.part-<process id>-<number>". The
// process id tells a later run whether the writer is still alive: the
// temporaries of a process that has ended are left over from a run that was
// killed, and removeStaleTemporaries clears them away.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace truvex {

// The system's reason for `error` (an errno value), in capitals as the
// engine's messages are written: "NO SPACE LEFT ON DEVICE".
std::string systemReason(int error);

// Which file a name leads to: the same device and inode are the same file,
// whatever its names.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` itself (a symbolic link is not
// followed), or nothing when there is none.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);

// What tells whether two names lead to one file: the file the name leads
// to (symbolic links followed), or for a file that does not exist yet the
// name as it would resolve.
struct FileKey {
    std::optional<FileIdentity> identity;
    std::filesystem::path resolved;   // set only when there is no file

    bool isSameFileAs(const FileKey& other) const;
};

FileKey fileKeyOf(const std::filesystem::path& path);

// Whether the two names lead to one file: the same file by a symbolic link
// or a hard link, or the same name spelt another way.
inline bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return fileKeyOf(a).isSameFileAs(fileKeyOf(b));
}

struct TemporaryFile {
    std::filesystem::path path;
    int fd = -1;   // open for writing
};

// A new, empty temporary file beside `target`, which no one else uses, with
// the permissions an ordinary new file gets; or the errno value of the
// failure.
TemporaryFile createTemporaryBeside(const std::filesystem::path& target, int& error);

// Puts the finished `temporary` in the place of `target`. The target always
// holds either its old or its new text; a symbolic link in its place is
// replaced, never followed, and another hard link of the old file keeps the
// old text. False (with errno set) when the file system refuses.
bool replaceFile(const std::filesystem::path& temporary, const std::filesystem::path& target);

// Removes the temporaries of the `targets` whose writers have ended, except
// `keep` (the project file, which is never removed whatever its name). Each
// folder is read once.
void removeStaleTemporaries(const std::vector<std::filesystem::path>& targets, const std::filesystem::path& keep);

}  // namespace truvex
