#include "file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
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
std::optional<pid_t> temporaryWriter(std::string_view name, const std::string& targetName)
{
    if (!name.starts_with(targetName) || !name.substr(targetName.size()).starts_with(kTemporaryMark))
        return std::nullopt;
    const char* first = name.data() + targetName.size() + std::string_view(kTemporaryMark).size();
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

FileKey fileKeyOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return {FileIdentity{status.st_dev, status.st_ino}, {}};
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return {std::nullopt, error ? std::filesystem::path() : std::move(resolved)};
}

// A name that leads to a file and one that leads to none never name the
// same file; two names of files that do not exist do when they resolve
// alike.
bool FileKey::isSameFileAs(const FileKey& other) const
{
    if (identity || other.identity)
        return identity == other.identity;
    return !resolved.empty() && resolved == other.resolved;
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

void removeStaleTemporaries(const std::vector<std::filesystem::path>& targets, const std::filesystem::path& keep)
{
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& target : targets) {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        if (std::find(folders.begin(), folders.end(), folder) != folders.end())
            continue;
        folders.push_back(folder);
        std::vector<std::string> names;
        for (const std::filesystem::path& other : targets)
            if ((other.has_parent_path() ? other.parent_path() : ".") == folder)
                names.push_back(other.filename().string());

        // Read with the system's calls: a folder of many projects is read
        // for every run, and building a path for each entry costs more than
        // reading it.
        DIR* const listing = ::opendir(folder.c_str());
        if (!listing)
            continue;
        while (const dirent* entry = ::readdir(listing)) {
            for (const std::string& name : names) {
                const std::optional<pid_t> writer = temporaryWriter(entry->d_name, name);
                if (!writer || isRunning(*writer))
                    continue;
                const std::filesystem::path path = folder / entry->d_name;
                if (!isSameFile(path, keep))
                    ::unlink(path.c_str());   // a folder of that name stays
            }
        }
        ::closedir(listing);
    }
}

}  // namespace truvex
