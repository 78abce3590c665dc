#include "temporary_files.h"

#include "scratch_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

namespace truvex {
namespace {

namespace fs = std::filesystem;

// Numbers the temporary files of this process.
std::atomic<unsigned long> temporaryCount{0};

std::string reason(int error) { return std::generic_category().message(error); }

fs::path folderOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The start of the temporary names of `target`: its name, cut short so that
// the process and number after it still fit the file system's limit.
std::string temporaryPrefix(const fs::path& target)
{
    return target.filename().string().substr(0, 200) + ".part-";
}

// Why a file cannot be created as `target` when its name is free (the
// system said ENOENT): most often the folder is missing.
std::string missingFolderReason(const fs::path& target)
{
    const fs::path folder = folderOf(target);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return "cannot create " + target.string() + ": the folder " + folder.string() + " does not exist";
    if (!S_ISDIR(status.st_mode))
        return "cannot create " + target.string() + ": " + folder.string() + " is not a folder";
    return {};
}

// The process named in `name` after `prefix`, as in "PREFIX<pid>-<rest>";
// 0 when the name is not of that form.
pid_t ownerNamed(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    const char* last = name.data() + name.size();
    if (error != std::errc() || pid <= 0 || end == last || *end != '-' || end + 1 == last)
        return 0;
    return static_cast<pid_t>(pid);
}

// A process that exists, whoever runs it, counts as alive.
bool processIsAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the entries of `folder` named "PREFIX<pid>-..." of processes no
// longer alive that belong to this user and are folders (`folders`) or
// regular files. Never follows a link.
void removeLeftovers(const fs::path& folder, std::string_view prefix, bool folders)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& path = entry->path();
        const pid_t owner = ownerNamed(path.filename().native(), prefix);
        if (owner == 0 || processIsAlive(owner))
            continue;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || status.st_uid != ::geteuid())
            continue;
        std::error_code ignored;
        if (folders && S_ISDIR(status.st_mode))
            fs::remove_all(path, ignored);
        else if (!folders && S_ISREG(status.st_mode))
            fs::remove(path, ignored);
    }
}

// Writes all of `text`; the system's error number when it refuses any of it.
int writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Puts `temporary` under the name `target` only while that name is free.
// File systems without the exclusive rename get a link and an unlink.
int renameExclusively(const fs::path& temporary, const fs::path& target)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::link(temporary.c_str(), target.c_str()) != 0)
        return errno;
    ::unlink(temporary.c_str());
    return 0;
}

}  // namespace

PendingFile::PendingFile(const fs::path& target, Target kind) : target_(target), kind_(kind)
{
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0) {
        if (kind == Target::New)
            throw std::runtime_error(target.string() + " exists and is not replaced");
        if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
            throw std::runtime_error("cannot write " + target.string() + ": not a regular file");
    } else if (errno != ENOENT) {
        throw std::runtime_error("cannot create " + target.string() + ": " + reason(errno));
    } else if (const std::string problem = missingFolderReason(target); !problem.empty()) {
        throw std::runtime_error(problem);
    }

    const fs::path folder = folderOf(target);
    const std::string prefix = temporaryPrefix(target) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = folder / (prefix + std::to_string(temporaryCount.fetch_add(1)));
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temporary_.clear();
            throw std::runtime_error("cannot create a file in " + folder.string() + ": " + reason(error));
        }
    }
}

PendingFile::~PendingFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void PendingFile::commit(std::string_view text)
{
    int error = writeAll(fd_, text);
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0)
        error = kind_ == Target::New ? renameExclusively(temporary_, target_)
                                     : (std::rename(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno);
    if (error == EEXIST && kind_ == Target::New)
        throw std::runtime_error(target_.string() + " has appeared meanwhile and is not replaced");
    if (error != 0)
        throw std::runtime_error("cannot write " + target_.string() + ": " + reason(error));
    temporary_.clear();
}

void removeStaleTemporaries(const fs::path& target) { removeLeftovers(folderOf(target), temporaryPrefix(target), false); }

void removeStaleScratchFolders(const fs::path& folder) { removeLeftovers(folder, kScratchPrefix, true); }

}  // namespace truvex
