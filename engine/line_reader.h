// Lines of a text file read in blocks: the engine's input files (the
// project file, the hand-off file and the scratch files) are read line by
// line, and a block read with a search for the line end costs a fraction of
// taking one character at a time.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <memory>

namespace truvex {

// The longest line any input file of the engine can sensibly hold; a longer
// one is an input error rather than an unbounded read.
inline constexpr std::size_t kLongestLine = 64 * 1024;

enum class LineRead { Line, End, TooLong };

// Takes the stream's characters ahead of the lines it hands out: nothing
// else reads the stream while the reader is in use.
class LineReader {
public:
    explicit LineReader(std::istream& in);

    // One line without its end. A line ends in LF, CR LF or a lone CR, so
    // files with any of the three conventions read alike. A line longer
    // than kLongestLine gives TooLong with its first kLongestLine
    // characters; the reading goes on after the character that made it too
    // long.
    LineRead next(std::string& line);

private:
    // False at the end of the stream.
    bool refill();

    // The first LF or CR in [first, last) of the block, or last. Two library
    // searches, which take many characters a step; the block's next LF is
    // remembered, so that lines ended by CR alone are not each searched to
    // it.
    const char* lineEnd(const char* first, const char* last);

    std::istream& in_;
    std::unique_ptr<char[]> block_;   // kBlockSize characters
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    const char* newline_ = nullptr;   // the block's next LF at or after the current line, or its end
};

}  // namespace truvex
