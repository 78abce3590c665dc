#include "AtomicOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace truvex {

namespace {

constexpr const char* kExistsAlready = "exists already; not written over";

std::string systemError(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Why the output may not take the place of what stands there; empty when
// it may. A symbolic link counts as itself, never as the file it leads to.
std::string refusalOf(const std::filesystem::path& target, TExistingFile existing)
{
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : systemError("cannot be looked at", errno);
    if (S_ISLNK(status.st_mode))
        return "is a symbolic link; not written through it";
    if (S_ISDIR(status.st_mode))
        return "is a folder; left alone";
    if (!S_ISREG(status.st_mode))
        return "is a pipe, device or socket; left alone";
    if (existing == TExistingFile::Keep)
        return kExistsAlready;
    return {};
}

std::string randomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

}  // namespace

EOutputFileError::EOutputFileError(const std::filesystem::path& file, const std::string& reason)
    : std::runtime_error(file.string() + " " + reason)
{
}

AtomicOutputFile::AtomicOutputFile(const std::filesystem::path& target, TExistingFile existing)
    : target_(target), existing_(existing)
{
    if (target.filename().empty())
        throw EOutputFileError(target, "names no file");
    if (const std::string refusal = refusalOf(target, existing); !refusal.empty())
        throw EOutputFileError(target, refusal);
    // Beside the target, so that putting it in place is a rename within one
    // file system; hidden, and created exclusively under a fresh name. The
    // mode lets the user's umask decide, as for any new file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            target.parent_path() / ("." + target.filename().string() + "." + randomSuffix());
        descriptor_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) {
            temporary_ = candidate;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw EOutputFileError(target, systemError("cannot be written", errno));
}

AtomicOutputFile::~AtomicOutputFile()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

void AtomicOutputFile::fail(const std::string& reason) const
{
    throw EOutputFileError(target_, reason);
}

bool AtomicOutputFile::Write(const char* data, std::size_t size) noexcept
{
    if (descriptor_ < 0) {
        writeError_ = writeError_ != 0 ? writeError_ : EBADF;
        return false;
    }
    while (size > 0) {
        // A file-size limit or a full disk first gives a short write, then
        // the error.
        const ssize_t written = write(descriptor_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (writeError_ == 0)
                writeError_ = written < 0 ? errno : EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void AtomicOutputFile::CheckWrites() const
{
    if (writeError_ != 0)
        fail(systemError("cannot be written", writeError_));
}

void AtomicOutputFile::Commit()
{
    if (descriptor_ < 0)
        fail("is committed already");
    CheckWrites();
    if (existing_ == TExistingFile::Replace) {
        // The replacement keeps the permissions of the file it replaces.
        struct stat old {};
        if (lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            fchmod(descriptor_, old.st_mode & 07777);
    }
    // Delayed write errors (a full disk, a network file system) show here.
    if (fsync(descriptor_) != 0)
        fail(systemError("cannot be written", errno));
    const int closed = close(descriptor_);
    descriptor_ = -1;
    if (closed != 0)
        fail(systemError("cannot be written", errno));
    if (existing_ == TExistingFile::Replace)
        placeReplacing();
    else
        placeKeeping();
}

void AtomicOutputFile::placeReplacing()
{
    // Looked at again: something else may have taken the place meanwhile.
    // rename() itself never follows a link nor opens what it replaces.
    if (const std::string refusal = refusalOf(target_, existing_); !refusal.empty())
        fail(refusal);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(systemError("cannot be put in place", errno));
    temporary_.clear();
}

void AtomicOutputFile::placeKeeping()
{
    // A hard link fails when the name exists, whoever made it and however
    // late: two writers of one name never both succeed.
    int placed = link(temporary_.c_str(), target_.c_str());
    int error = placed == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
    // File systems without hard links: the exclusive rename.
    if (placed != 0 && (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK)) {
        placed = renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        error = placed == 0 ? 0 : errno;
        if (placed == 0)
            temporary_.clear();
    }
#endif
    if (placed != 0)
        fail(error == EEXIST ? std::string(kExistsAlready) : systemError("cannot be put in place", error));
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace truvex
