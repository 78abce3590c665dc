#include "text_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace truvex {
namespace {

// A new file beside `target` that no one else uses, created with the
// permissions an ordinary new file gets; empty when none can be made.
std::filesystem::path createTemporaryBeside(const std::filesystem::path& target)
{
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path candidate = target;
        candidate += ".part-" + std::to_string(random());
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

}  // namespace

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
    temporary_ = createTemporaryBeside(path);
    if (temporary_.empty())
        return false;
    // The lines come in blocks already gathered: the stream passes them on
    // without a buffer of its own.
    stream_.rdbuf()->pubsetbuf(nullptr, 0);
    stream_.open(temporary_, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!stream_.is_open()) {
        discard();
        return false;
    }
    target_ = path;
    return true;
}

bool TextOutput::commit()
{
    if (temporary_.empty())
        return false;
    writePending();
    stream_.close();
    if (stream_.fail() || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void TextOutput::writePending()
{
    // A stream that failed stays failed: what follows a lost block is not
    // written either.
    if (stream_.is_open() && stream_.good())
        stream_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

void TextOutput::discard()
{
    pending_.clear();
    if (stream_.is_open())
        stream_.close();
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        temporary_.clear();
    }
}

}  // namespace truvex
