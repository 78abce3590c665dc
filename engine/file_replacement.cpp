#include "file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <system_error>
#include <thread>

namespace truvex {
namespace {

constexpr const char* kTemporaryMark = ".part-";

// A name for a temporary file beside `target`: the process, the thread and
// the clock make names that rarely meet; O_EXCL settles the rest.
std::filesystem::path candidateName(const std::filesystem::path& target, int attempt)
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto thread = static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    const std::uint64_t mixed = ticks ^ (thread << 16) ^ static_cast<std::uint64_t>(attempt);
    std::filesystem::path candidate = target;
    candidate += kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(mixed);
    return candidate;
}

// The writer's process id when `name` is a temporary name of the file
// called `targetName`: "<targetName>.part-<digits>-<digits>".
std::optional<pid_t> temporaryWriter(const std::string& name, const std::string& targetName)
{
    const std::string prefix = targetName + kTemporaryMark;
    if (!name.starts_with(prefix))
        return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* const last = name.data() + name.size();
    pid_t writer = 0;
    const auto [afterId, idError] = std::from_chars(first, last, writer);
    if (idError != std::errc() || writer <= 0 || afterId == last || *afterId != '-' || afterId + 1 == last)
        return std::nullopt;
    for (const char* c = afterId + 1; c != last; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c)))
            return std::nullopt;
    return writer;
}

// A process that cannot be signalled for want of permission still runs.
bool isRunning(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

}  // namespace

std::string systemReason(int error)
{
    std::string reason = std::generic_category().message(error);
    for (char& c : reason)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return reason;
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error) && !error)
        return true;
    std::error_code errorA, errorB;
    const std::filesystem::path resolvedA = std::filesystem::weakly_canonical(std::filesystem::absolute(a, errorA), errorA);
    const std::filesystem::path resolvedB = std::filesystem::weakly_canonical(std::filesystem::absolute(b, errorB), errorB);
    return !errorA && !errorB && resolvedA == resolvedB;
}

TemporaryFile createTemporaryBeside(const std::filesystem::path& target, int& error)
{
    error = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path candidate = candidateName(target, attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {std::move(candidate), fd};
        error = errno;
        if (error != EEXIST)
            break;
    }
    return {};
}

// An existing regular file is swapped with the temporary and then removed:
// renaming over it would have the file system write the new file's data out
// at once (its guard for programs that replace files without syncing them),
// which costs more than the whole analysis. The swap keeps the replacement
// atomic.
bool replaceFile(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temporary.c_str());   // the old text, now under the temporary name
        return true;
    }
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

void removeStaleTemporaries(const std::filesystem::path& target, const std::filesystem::path& keep)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::optional<pid_t> writer = temporaryWriter(entry->path().filename().string(), targetName);
        if (writer && !isRunning(*writer) && !isSameFile(entry->path(), keep))
            ::unlink(entry->path().c_str());   // a folder of that name stays
    }
}

}  // namespace truvex
