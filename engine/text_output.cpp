#include "text_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

namespace truvex {
namespace {

// Writes all of `size` bytes; the errno value when the system refuses any
// of them, else 0.
int writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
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
    problem_.clear();
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
    if (type == std::filesystem::file_type::directory) {
        problem_ = "IT IS A DIRECTORY";
        return false;
    }
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::symlink) {
        problem_ = "IT IS NOT A REGULAR FILE";
        return false;
    }
    // A file that may not be written stays as it is, as it would if it were
    // opened in place.
    if (type == std::filesystem::file_type::regular && ::access(path.c_str(), W_OK) != 0) {
        problem_ = systemReason(errno);
        return false;
    }
    int createError = 0;
    TemporaryFile temporary = createTemporaryBeside(path, createError);
    if (temporary.fd < 0) {
        problem_ = systemReason(createError);
        return false;
    }
    fd_ = temporary.fd;
    temporary_ = std::move(temporary.path);
    path_ = path;
    target_ = Target::File;
    writeError_ = 0;
    return true;
}

std::optional<FinishedFile> TextOutput::finish()
{
    if (temporary_.empty())
        return std::nullopt;
    writePending();
    struct stat written {};
    if (writeError_ == 0 && ::fstat(fd_, &written) != 0)
        writeError_ = errno;
    if (::close(fd_) != 0 && writeError_ == 0)
        writeError_ = errno;
    fd_ = -1;
    if (writeError_ != 0) {
        problem_ = systemReason(writeError_);
        discard();
        return std::nullopt;
    }
    FinishedFile finished{std::move(temporary_), path_, FileIdentity{written.st_dev, written.st_ino}};
    temporary_.clear();
    return finished;
}

bool TextOutput::commit()
{
    const std::optional<FinishedFile> finished = finish();
    if (!finished)
        return false;
    if (!replaceFile(finished->temporary, finished->target)) {
        problem_ = systemReason(errno);
        ::unlink(finished->temporary.c_str());
        return false;
    }
    return true;
}

void TextOutput::writePending()
{
    // A file that lost a block stays failed: what follows it is not written
    // either.
    if (fd_ >= 0 && writeError_ == 0)
        writeError_ = writeAll(fd_, pending_.data(), pending_.size());
    pending_.clear();
}

void TextOutput::keepText()
{
    discard();
    target_ = Target::Memory;
}

std::string TextOutput::takeText()
{
    std::string text = std::move(pending_);
    pending_ = bufferPool().take();
    return text;
}

void TextOutput::discard()
{
    target_ = Target::Nothing;
    pending_.clear();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace truvex
