#include "input_file.h"

#include "file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace truvex {
namespace {

std::optional<std::string> notRegular(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return "IT IS A DIRECTORY";
    if (!S_ISREG(status.st_mode))
        return "IT IS NOT A REGULAR FILE";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> InputFile::open(const std::filesystem::path& path)
{
    // Looked at before it is opened, as opening a device may act on it; and
    // again once open, as the name may have been given to another file in
    // between. O_NONBLOCK keeps even that open from waiting on a FIFO.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? kDoesNotExist : systemReason(errno);
    if (std::optional<std::string> problem = notRegular(status))
        return problem;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? kDoesNotExist : systemReason(errno);
    std::optional<std::string> problem = ::fstat(fd, &status) != 0 ? systemReason(errno) : notRegular(status);
    if (problem) {
        ::close(fd);
        return problem;
    }
    buffer_.attach(fd);
    stream_.clear();
    return std::nullopt;
}

InputFile::Buffer::~Buffer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void InputFile::Buffer::attach(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    setg(nullptr, nullptr, nullptr);
}

InputFile::Buffer::int_type InputFile::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (fd_ < 0)
        return traits_type::eof();
    ssize_t got = 0;
    do
        got = ::read(fd_, block_, kBlockSize);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return traits_type::eof();
    setg(block_, block_, block_ + got);
    return traits_type::to_int_type(*gptr());
}

}  // namespace truvex
