#include "free_format.h"

#include "run_stop.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace truvex {
namespace {

// The characters that end an item: blanks (blank, TAB, CR), the comma and
// the slash; one table look-up a character in the scanning loops.
constexpr unsigned char kBlank = 1;
constexpr unsigned char kSeparator = 2;
constexpr std::array<unsigned char, 256> kCharacterClass = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {' ', '\t', '\r'})
        classes[c] = kBlank;
    for (unsigned char c : {',', '/'})
        classes[c] = kSeparator;
    return classes;
}();

bool isBlank(char c) { return kCharacterClass[static_cast<unsigned char>(c)] == kBlank; }
bool endsItem(char c) { return kCharacterClass[static_cast<unsigned char>(c)] != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t afterSign(std::string_view text, std::size_t i)
{
    return i < text.size() && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

// At least one character from `i` on, and only digits.
bool digitsOnlyFrom(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!isDigit(text[i]))
            return false;
    return true;
}

// Digits with an optional sign: the only form an integer item may take.
bool isIntegerText(std::string_view text) { return digitsOnlyFrom(text, afterSign(text, 0)); }

constexpr std::size_t kNoExponent = std::string_view::npos;

// [sign] digits [. digits] [E|D [sign] digits], at least one mantissa digit:
// the place of the exponent letter (kNoExponent without one), or nothing
// when the text is not a number.
std::optional<std::size_t> realTextExponent(std::string_view text)
{
    std::size_t i = afterSign(text, 0);
    int mantissaDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++mantissaDigits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            ++mantissaDigits;
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i == text.size())
        return kNoExponent;
    const char marker = text[i];
    if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd')
        return std::nullopt;
    if (!digitsOnlyFrom(text, afterSign(text, i + 1)))
        return std::nullopt;
    return i;
}

}  // namespace

FreeFormatReader::FreeFormatReader(std::istream& in, std::string sourceName)
    : lines_(in), sourceName_(std::move(sourceName))
{
}

bool FreeFormatReader::loadLine(std::string& line)
{
    const LineRead read = lines_.next(line);
    if (read == LineRead::End)
        return false;
    ++lineNumber_;
    if (read == LineRead::TooLong)
        throw RunStop("     INPUT ERROR -- LINE " + std::to_string(lineNumber_) + " OF " + sourceName_ +
                      " IS LONGER THAN " + std::to_string(kLongestLine) + " CHARACTERS");
    return true;
}

std::optional<std::string> FreeFormatReader::tryReadLine()
{
    std::string line;
    if (!loadLine(line))
        return std::nullopt;
    return line;
}

std::string FreeFormatReader::readLine()
{
    std::optional<std::string> line = tryReadLine();
    if (!line)
        endedEarly();
    return *line;
}

void FreeFormatReader::endedEarly() const
{
    throw RunStop("     INPUT ERROR -- " + sourceName_ + " ENDS BEFORE ITS LAST RECORD (AFTER LINE " +
                  std::to_string(lineNumber_) + ")");
}

void FreeFormatReader::beginRecord()
{
    lineLoaded_ = false;
    slashSeen_ = false;
    afterValue_ = false;
    repeatLeft_ = 0;
    repeatItem_.reset();
}

void FreeFormatReader::endRecord()
{
    // The rest of the record's last line is skipped: the next read starts on
    // a new line.
    lineLoaded_ = false;
}

void FreeFormatReader::nextLineOfRecord()
{
    if (!loadLine(line_))
        endedEarly();
    pos_ = 0;
    lineLoaded_ = true;
}

std::optional<std::string_view> FreeFormatReader::nextItem()
{
    if (repeatLeft_ > 0) {
        --repeatLeft_;
        return repeatItem_;
    }
    if (slashSeen_)
        return std::nullopt;
    if (!lineLoaded_)
        nextLineOfRecord();
    for (;;) {
        // The scan runs on locals: stores to the members would make every
        // step reload the line.
        const std::string_view line = line_;
        std::size_t pos = pos_;
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos == line.size()) {
            nextLineOfRecord();
            continue;
        }
        if (line[pos] == ',') {
            pos_ = pos + 1;
            if (!afterValue_)
                return std::nullopt;   // two separating commas: a null value
            afterValue_ = false;
            continue;
        }
        if (line[pos] == '/') {
            pos_ = pos;
            slashSeen_ = true;
            return std::nullopt;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !endsItem(line[pos]))
            ++pos;
        pos_ = pos;
        afterValue_ = true;
        const std::string_view item = line.substr(start, pos - start);

        // "r*value" repeats the value r times; "r*" repeats a null value.
        const std::size_t star = item.find('*');
        if (star != std::string_view::npos && star > 0 && isIntegerText(item.substr(0, star)) && item[0] != '-' &&
            item[0] != '+') {
            int count = 0;
            std::from_chars(item.data(), item.data() + star, count);
            if (count > 0) {
                repeatItem_ = star + 1 < item.size() ? std::optional<std::string>(item.substr(star + 1)) : std::nullopt;
                repeatLeft_ = count - 1;
                return repeatItem_;
            }
        }
        return item;
    }
}

void FreeFormatReader::badItem(std::string_view item, std::string_view expected) const
{
    throw RunStop("     INPUT ERROR -- '" + shownText(item, kLongestShownItem) + "' ON LINE " + std::to_string(lineNumber_) + " OF " + sourceName_ +
                  " IS NOT " + std::string(expected));
}

void FreeFormatReader::readItem(long long& target)
{
    const std::optional<std::string_view> item = nextItem();
    if (!item)
        return;
    if (!isIntegerText(*item))
        badItem(*item, "A WHOLE NUMBER");
    const char* first = item->data() + (item->front() == '+' ? 1 : 0);
    long long value = 0;
    if (std::from_chars(first, item->data() + item->size(), value).ec != std::errc())
        badItem(*item, "A WHOLE NUMBER OF A USABLE SIZE");
    target = value;
}

void FreeFormatReader::readItem(int& target)
{
    long long value = target;
    readItem(value);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw RunStop("     INPUT ERROR -- THE WHOLE NUMBER " + std::to_string(value) + " ON LINE " +
                      std::to_string(lineNumber_) + " OF " + sourceName_ + " IS TOO LARGE");
    target = static_cast<int>(value);
}

void FreeFormatReader::readItem(double& target)
{
    const std::optional<std::string_view> item = nextItem();
    if (!item)
        return;
    // The usual item, digits with an E exponent or none, is read at once;
    // std::from_chars would also take "inf", "nan" and a second sign, which
    // the first character after a sign rules out.
    const std::size_t first = afterSign(*item, 0);
    if (first < item->size() && (isDigit((*item)[first]) || (*item)[first] == '.')) {
        const char* const begin = item->data() + (item->front() == '+' ? 1 : 0);
        const char* const end = item->data() + item->size();
        double value = 0;
        const auto read = std::from_chars(begin, end, value);
        if (read.ec == std::errc() && read.ptr == end) {
            if (std::fabs(value) > kLargestReadableMagnitude)
                badItem(*item, "A NUMBER OF A USABLE SIZE");
            target = value;
            return;
        }
    }
    const std::optional<std::size_t> exponent = realTextExponent(*item);
    if (!exponent)
        badItem(*item, "A NUMBER");
    std::string_view text = *item;
    // std::from_chars knows only E for the exponent; a D exponent is rare
    // enough to pay for a copy.
    std::string withExponentE;
    if (*exponent != kNoExponent && (text[*exponent] == 'D' || text[*exponent] == 'd')) {
        withExponentE = text;
        withExponentE[*exponent] = 'E';
        text = withExponentE;
    }
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || std::fabs(value) > kLargestReadableMagnitude)
        badItem(*item, "A NUMBER OF A USABLE SIZE");
    target = value;
}

}  // namespace truvex
