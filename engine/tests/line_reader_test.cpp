#include "line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace truvex {
namespace {

// What the reader hands out for a text: each line, or "<TOO LONG>" with the
// length it kept, until the end.
std::vector<std::string> linesOf(const std::string& text)
{
    std::istringstream in(text);
    LineReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    for (LineRead read; (read = reader.next(line)) != LineRead::End;)
        lines.push_back(read == LineRead::TooLong ? "<TOO LONG " + std::to_string(line.size()) + ">" : line);
    return lines;
}

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// Lengths around 64 KiB (a whole number of the reader's blocks) and the
// longest line, where a line end or a CR LF pair falls across two blocks.
const std::string kFull(kLongestLine, 'x');
const std::string kBlockLess1(64 * 1024 - 1, 'y');

std::vector<LineCase> lineCases()
{
    return {
        {"Empty", "", {}},
        {"LfCrLfAndLoneCr", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"BlankLines", "\n\r\n\r\n", {"", "", ""}},
        {"CrLfAcrossBlocks", kBlockLess1 + "\r\nz\n", {kBlockLess1, "z"}},
        {"LoneCrEndsTheLastBlock", kBlockLess1 + "\r", {kBlockLess1}},
        {"LineAcrossBlocks", kFull.substr(0, 1000) + "\n" + kBlockLess1.substr(0, 65000) + "\nq",
         {kFull.substr(0, 1000), kBlockLess1.substr(0, 65000), "q"}},
        {"LongestLineFits", kFull + "\nq", {kFull, "q"}},
        {"LongestLineAtTheEnd", kFull, {kFull}},
        {"OneCharacterTooMany", "a\n" + kFull + "zw\nq", {"a", "<TOO LONG 65536>", "w", "q"}},
        {"TooLongAfterABlock", "abc\n" + kFull + kFull, {"abc", "<TOO LONG 65536>", kFull.substr(1)}},
    };
}

class LineReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, ReadsLinesAsTheyEnd)
{
    EXPECT_EQ(linesOf(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, LineReaderTest, testing::ValuesIn(lineCases()),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

}  // namespace
}  // namespace truvex
