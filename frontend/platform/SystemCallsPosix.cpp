// The platform layer's system calls on Linux and other POSIX systems.
#include "SystemCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>

namespace truvex::system {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

std::error_code errorOf(int result) { return result == 0 ? std::error_code() : lastError(); }

int descriptorOf(FileHandle file) { return static_cast<int>(file); }

}  // namespace

ProcessId CurrentProcess() { return static_cast<ProcessId>(::getpid()); }

bool IsAlive(ProcessId process)
{
    // Never 0 or a negative number: kill() would signal a whole group.
    if (process == 0 || process > static_cast<ProcessId>(INT_MAX))
        return false;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

EntryType EntryTypeOf(const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT)
            error = lastError();
        return EntryType::Missing;
    }
    if (S_ISLNK(status.st_mode))
        return EntryType::Link;
    if (S_ISDIR(status.st_mode))
        return EntryType::Folder;
    return S_ISREG(status.st_mode) ? EntryType::RegularFile : EntryType::Special;
}

bool BelongsToThisUser(const std::filesystem::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && status.st_uid == ::geteuid();
}

bool IsWritable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

std::error_code CreateFolder(const std::filesystem::path& path) { return errorOf(::mkdir(path.c_str(), 0700)); }

FileHandle CreateNewFile(const std::filesystem::path& path, std::error_code& error)
{
    // The mode lets the user's umask decide, as for any new file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error = descriptor < 0 ? lastError() : std::error_code();
    return descriptor < 0 ? kNoFile : descriptor;
}

std::error_code WriteAll(FileHandle file, const char* data, std::size_t size)
{
    while (size > 0) {
        // A file-size limit or a full disk first gives a short write, then
        // the error.
        const ssize_t written = ::write(descriptorOf(file), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return lastError();
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

void CopyPermissions(FileHandle file, const std::filesystem::path& model)
{
    struct stat status {};
    if (::lstat(model.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        ::fchmod(descriptorOf(file), status.st_mode & 07777);
}

std::error_code FlushAndClose(FileHandle file)
{
    // Delayed write errors (a full disk, a network file system) show here.
    std::error_code error = errorOf(::fsync(descriptorOf(file)));
    const std::error_code closed = errorOf(::close(descriptorOf(file)));
    return error ? error : closed;
}

void Close(FileHandle file) { ::close(descriptorOf(file)); }

void RemoveFile(const std::filesystem::path& path) { ::unlink(path.c_str()); }

std::error_code ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // rename() never follows a link in the target's place nor opens it.
    return errorOf(std::rename(from.c_str(), to.c_str()));
}

std::error_code MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The exclusive rename leaves nothing behind whenever the process is
    // killed; a hard link, for file systems without it, leaves the
    // temporary beside the file until the unlink.
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
        return lastError();
#endif
    // A hard link fails when the name exists, however late it appeared.
    if (::link(from.c_str(), to.c_str()) != 0)
        return lastError();
    ::unlink(from.c_str());
    return {};
}

namespace {

extern "C" void noteStop(int signal) { NoteStopRequest(signal); }

}  // namespace

void CatchStopRequests()
{
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the work finishes as it would have.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored from the start (nohup, a background job) stays
        // ignored.
        struct sigaction inherited {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

std::string StopRequestName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    }
    return "signal " + std::to_string(signal);
}

void* OpenLibrary(const std::string& fileName, LibraryFailure& failure)
{
    // Every symbol is resolved now, so that a library that cannot be
    // completed fails here rather than in the middle of a run.
    void* library = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    failure = LibraryFailure::None;
    if (library)
        return library;
    const char* reason = ::dlerror();
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0)
        failure = LibraryFailure::NotFound;
    else if (reason && std::string(reason).find("undefined symbol") != std::string::npos)
        failure = LibraryFailure::Unresolved;
    else
        failure = LibraryFailure::Other;
    return nullptr;
}

void* LibrarySymbol(void* library, const std::string& name) { return ::dlsym(library, name.c_str()); }

void CloseLibrary(void* library) { ::dlclose(library); }

}  // namespace truvex::system
