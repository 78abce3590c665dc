#include "line_reader.h"

#include <cstring>

namespace truvex {
namespace {

// Small enough to stay in the heap between runs: larger blocks went back to
// the system at the end of every run and were faulted in again by the next.
constexpr std::size_t kBlockSize = 16 * 1024;

}  // namespace

LineReader::LineReader(std::istream& in) : in_(in), block_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

bool LineReader::refill()
{
    std::streambuf* const buffer = in_.rdbuf();
    const std::streamsize got = buffer ? buffer->sgetn(block_.get(), static_cast<std::streamsize>(kBlockSize)) : 0;
    pos_ = 0;
    newline_ = nullptr;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    return end_ > 0;
}

const char* LineReader::lineEnd(const char* first, const char* last)
{
    if (newline_ == nullptr || newline_ < first) {
        const void* const found = std::memchr(first, '\n', static_cast<std::size_t>(last - first));
        newline_ = found ? static_cast<const char*>(found) : last;
    }
    const void* const carriageReturn = std::memchr(first, '\r', static_cast<std::size_t>(newline_ - first));
    return carriageReturn ? static_cast<const char*>(carriageReturn) : newline_;
}

LineRead LineReader::next(std::string& line)
{
    line.clear();
    if (pos_ == end_ && !refill()) {
        in_.setstate(std::ios::eofbit | std::ios::failbit);
        return LineRead::End;
    }
    for (;;) {
        const char* const first = block_.get() + pos_;
        const char* const last = block_.get() + end_;
        const char* const stop = lineEnd(first, last);
        const auto length = static_cast<std::size_t>(stop - first);
        if (line.size() + length > kLongestLine) {
            const std::size_t room = kLongestLine - line.size();
            line.append(first, room);
            pos_ += room + 1;   // the character that did not fit is taken too
            return LineRead::TooLong;
        }
        line.append(first, length);
        pos_ += length;
        if (stop != last) {
            ++pos_;
            if (*stop == '\r' && (pos_ < end_ || refill()) && block_[pos_] == '\n')
                ++pos_;
            return LineRead::Line;
        }
        if (!refill())
            return LineRead::Line;
    }
}

}  // namespace truvex
