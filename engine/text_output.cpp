#include "text_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace truvex {
namespace {

// A name for a temporary file beside `target`: the process, the output
// object and the clock make names that rarely meet; O_EXCL settles the rest.
std::filesystem::path candidateName(const std::filesystem::path& target, const void* owner, int attempt)
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto mixed = ticks ^ (reinterpret_cast<std::uintptr_t>(owner) << 16) ^ static_cast<std::uint64_t>(attempt);
    std::filesystem::path candidate = target;
    candidate += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(mixed);
    return candidate;
}

// Puts the finished temporary file in the target's place. An existing
// regular file is swapped with it and then removed: renaming over it would
// have the file system write the new file's data out at once (its guard for
// programs that replace files without syncing them), which costs more than
// the whole analysis. The swap keeps the replacement atomic: the target
// always holds either the old or the new text.
bool replaceTarget(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temporary.c_str());   // the old text, now under the temporary name
        return true;
    }
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

// Writes all of `size` bytes; false when the system refuses any of them.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The line buffers of finished outputs, kept for the next outputs: a run
// that allocated its blocks afresh would fault their pages in again, as the
// heap gives freed memory back to the system at the end of every run. A few
// buffers for each thread that runs the engine; the pool goes with the
// library when it is unloaded.
class BufferPool {
public:
    // Room for every buffer kept, so that keeping one (in a destructor)
    // never allocates.
    BufferPool() { kept_.reserve(kMostKept); }

    std::string take()
    {
        const std::lock_guard lock(mutex_);
        if (kept_.empty())
            return {};
        std::string buffer = std::move(kept_.back());
        kept_.pop_back();
        return buffer;
    }

    void keep(std::string buffer)
    {
        const std::lock_guard lock(mutex_);
        if (kept_.size() < kMostKept)
            kept_.push_back(std::move(buffer));
    }

private:
    static constexpr std::size_t kMostKept = 64;

    std::mutex mutex_;
    std::vector<std::string> kept_;
};

BufferPool& bufferPool()
{
    static BufferPool pool;
    return pool;
}

}  // namespace

// Room for a full block and the line that fills it.
TextOutput::TextOutput() : pending_(bufferPool().take()) { pending_.reserve(kBlockSize + 1024); }

TextOutput::~TextOutput()
{
    commit();
    pending_.clear();
    bufferPool().keep(std::move(pending_));
}

bool TextOutput::open(const std::filesystem::path& path)
{
    discard();
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::symlink)
        return false;
    // A file that may not be written stays as it is, as it would if it were
    // opened in place.
    if (type == std::filesystem::file_type::regular && ::access(path.c_str(), W_OK) != 0)
        return false;
    // A new file that no one else uses, with the permissions an ordinary new
    // file gets.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path candidate = candidateName(path, this, attempt);
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = std::move(candidate);
            target_ = path;
            failed_ = false;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return false;
}

bool TextOutput::commit()
{
    if (temporary_.empty())
        return false;
    writePending();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (failed_ || !closed || !replaceTarget(temporary_, target_)) {
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void TextOutput::writePending()
{
    // A file that lost a block stays failed: what follows it is not written
    // either.
    if (fd_ >= 0 && !failed_ && !writeAll(fd_, pending_.data(), pending_.size()))
        failed_ = true;
    pending_.clear();
}

void TextOutput::discard()
{
    pending_.clear();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        temporary_.clear();
    }
}

}  // namespace truvex
