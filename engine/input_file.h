// An input file of the engine (the hand-off file, the project file, the
// scratch files), read only when it is a regular file: a FIFO would block
// the run for ever, a device could feed it without end or act on being
// opened, and a directory holds no lines.
#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>

namespace truvex {

inline constexpr const char* kDoesNotExist = "IT DOES NOT EXIST";

class InputFile {
public:
    InputFile() : stream_(&buffer_) {}
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Nothing when the file is open; otherwise why it cannot be read: "IT
    // DOES NOT EXIST", "IT IS A DIRECTORY", "IT IS NOT A REGULAR FILE" or the
    // system's reason.
    std::optional<std::string> open(const std::filesystem::path& path);

    // The file's text; empty while the file is not open.
    std::istream& stream() { return stream_; }

private:
    // Reads the file descriptor in blocks. A read error ends the text as
    // its end would: the readers then report the missing records.
    class Buffer : public std::streambuf {
    public:
        Buffer() = default;
        ~Buffer() override;
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;

        // Reads `fd` from now on, and closes it in the end.
        void attach(int fd);

    protected:
        int_type underflow() override;

    private:
        static constexpr std::size_t kBlockSize = 16 * 1024;
        int fd_ = -1;
        char block_[kBlockSize];
    };

    Buffer buffer_;
    std::istream stream_;
};

}  // namespace truvex
