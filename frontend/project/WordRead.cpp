/*
 * Cuts text into lines and lines into blank-separated items, and parses items as numbers, for
 * TWordReader, which hands out a file's items in order. Each Line keeps its raw text, its items
 * and the count of items on earlier lines. current_ indexes the current line and taken_ counts the
 * items taken from it, so ReadLine, the typed reads and RemainingItems all move through the same
 * position. Reading past the end or onto an empty line throws EInOutError. A malformed number
 * throws a message built by LocatedMessage that names the line and the item.
 */
#include "WordRead.h"

#include "TextFile.h"

#include <charconv>
#include <cmath>

namespace truvex {

namespace {

// Every byte up to the space counts, including TAB, CR and NUL; the unsigned cast keeps bytes of
// 128 and above, which are negative as char, from counting as blank.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> SplitItems(const std::string& line)
{
    std::vector<std::string> items;
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isBlankOrControl(line[begin]))
        ++begin;
    // Control characters are trimmed only at the ends; inside the line only blanks and TABs cut.
    // Example: "  1\t 2 \r" gives "1" and "2", while "a\x01b" stays one item.
    while (end > begin && isBlankOrControl(line[end - 1]))
        --end;
    while (begin < end) {
        std::size_t cut = begin;
        while (cut < end && line[cut] != ' ' && line[cut] != '\t')
            ++cut;
        items.push_back(line.substr(begin, cut - begin));
        begin = cut;
        // A whole run of separators is skipped, so no item is ever empty.
        while (begin < end && isBlankOrControl(line[begin]))
            ++begin;
    }
    return items;
}

bool ParseReal(const std::string& text, long double& value)
{
    // Check the shape first: from_chars alone would take "inf", "nan" and
    // hexadecimal forms, and no leading "+".
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    // Digits on either side of the point count together, so ".5" and "5." pass but "." and "-" do
    // not.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < n && isDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    // Trailing text such as "1.5x" or "1e5e" is rejected.
    if (i != n)
        return false;
    long double parsed = 0;
    const auto result = std::from_chars(text.data() + numberStart, text.data() + n, parsed);
    // A value beyond the range of long double, such as "1e99999", sets an error code, and the
    // whole call returns false.
    if (result.ec != std::errc() || result.ptr != text.data() + n || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

// The whole file is read at once; open and read errors from ReadFileContent pass through
// unchanged.
TWordReader::TWordReader(const std::string& fileName) { AddLines(SplitLines(ReadFileContent(fileName))); }

TWordReader TWordReader::OfText(const std::string& content)
{
    TWordReader reader;
    reader.AddLines(SplitLines(content));
    return reader;
}

// The running total makes RemainingItems a constant-time subtraction. Example: lines with 3, 0 and
// 2 items get itemsBefore 0, 3 and 3, and totalItems_ ends at 5.
void TWordReader::AddLines(std::vector<std::string> texts)
{
    for (std::string& text : texts) {
        Line line;
        line.items = SplitItems(text);
        line.text = std::move(text);
        line.itemsBefore = totalItems_;
        totalItems_ += line.items.size();
        lines_.push_back(std::move(line));
    }
}

std::string TWordReader::LocatedMessage(int line, int item, const std::string& sentence)
{
    return "Error on Line " + std::to_string(line) + " Item " + std::to_string(item) + "\r" + sentence;
}

std::string TWordReader::ReadLine()
{
    if (AtEnd())
        throw EInOutError(IncompleteFileMessage);
    // The full line is returned however many of its items were taken, and the item count restarts
    // on the next line.
    std::string text = lines_[current_].text;
    ++current_;
    taken_ = 0;
    return text;
}

const std::string& TWordReader::nextItem()
{
    if (AtEnd())
        throw EInOutError(IncompleteFileMessage);
    // A used-up line is left only when the next item is asked for. Example: on "1 2", after two
    // reads taken_ is 2; a third read moves on and takes the first item of the next line, and
    // ItemNumber then reports 1.
    if (taken_ >= lines_[current_].items.size() && !lines_[current_].items.empty()) {
        ++current_;
        taken_ = 0;
        if (AtEnd())
            throw EInOutError(IncompleteFileMessage);
    }
    // An empty line where a value belongs ends the reading like a missing
    // value does, but names the line.
    if (lines_[current_].items.empty())
        throw EInOutError(LocatedMessage(LineNumber(), 1, IncompleteFileMessage));
    // The reference stays valid as long as lines_ is unchanged.
    return lines_[current_].items[taken_++];
}

void TWordReader::failAtCurrentItem(const char* sentence) const
{
    throw EInOutError(LocatedMessage(LineNumber(), ItemNumber(), sentence));
}

int TWordReader::ReadInteger()
{
    long double value = 0;
    // The item is parsed as a real number, so "3.0" and "1e3" give 3 and 1000, while "2.5" and
    // "2147483648" fail. The error names the item just taken, because nextItem has already counted
    // it.
    if (!ParseReal(nextItem(), value) || value != std::floor(value) || value < -2147483648.0L
        || value > 2147483647.0L)
        failAtCurrentItem(IntegerExpectedMessage);
    return static_cast<int>(value);
}

long double TWordReader::ReadFloat()
{
    long double value = 0;
    if (!ParseReal(nextItem(), value))
        failAtCurrentItem(FloatExpectedMessage);
    return value;
}

// Any item is accepted as text.
std::string TWordReader::ReadString() { return nextItem(); }

int TWordReader::ItemCount() const
{
    // Counts all items of the line, including those already taken.
    return AtEnd() ? 0 : static_cast<int>(lines_[current_].items.size());
}

bool TWordReader::AtEnd() const { return current_ >= lines_.size(); }

std::size_t TWordReader::RemainingItems() const
{
    // Example: with lines of 3, 0 and 2 items, on the first line with one item taken, 5 - 0 - 1
    // gives 4.
    return AtEnd() ? 0 : totalItems_ - lines_[current_].itemsBefore - taken_;
}

}  // namespace truvex
