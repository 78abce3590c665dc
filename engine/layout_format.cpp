#include "layout_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace truvex {
namespace {

using Item = LineLayout::Item;
using ItemKind = LineLayout::ItemKind;

// No line of a text file comes near this; wider fields are typing errors,
// and the limit keeps every field's digits within a fixed buffer.
constexpr int kMaxFieldWidth = 255;

[[noreturn]] void malformed(std::string_view layout, std::string_view why)
{
    throw std::logic_error("bad line layout " + std::string(layout) + ": " + std::string(why));
}

// Parses a layout into a flat list of items, groups and repeat counts
// expanded.
class LayoutParser {
public:
    explicit LayoutParser(std::string_view layout) : layout_(layout) {}

    std::vector<Item> parse()
    {
        skipBlanks();
        if (!accept('('))
            malformed(layout_, "must start with '('");
        std::vector<Item> items = parseList();
        skipBlanks();
        if (pos_ != layout_.size())
            malformed(layout_, "text after the closing ')'");
        return items;
    }

private:
    std::vector<Item> parseList()
    {
        std::vector<Item> items;
        for (;;) {
            skipBlanks();
            if (accept(')'))
                return items;
            if (pos_ >= layout_.size())
                malformed(layout_, "missing ')'");
            if (accept(',') )
                continue;
            if (accept('/')) {
                items.push_back({ItemKind::NewLine, 0, -1, {}});
                continue;
            }
            int count = number(1);
            skipBlanks();
            std::vector<Item> unit = parseUnit(count);
            for (int i = 0; i < count; ++i)
                items.insert(items.end(), unit.begin(), unit.end());
        }
    }

    // One item after its optional repeat count; `count` is the number read,
    // which for X and P is the item's own value rather than a repeat.
    std::vector<Item> parseUnit(int& count)
    {
        char c = peekUpper();
        if (c == '(') {
            ++pos_;
            return parseList();
        }
        if (c == '\'') {
            ++pos_;
            return {{ItemKind::Text, 0, -1, quoted()}};
        }
        ++pos_;
        switch (c) {
        case 'X': {
            int blanks = count;
            count = 1;
            return {{ItemKind::Blanks, blanks, -1, {}}};
        }
        case 'P': {
            int factor = count;
            count = 1;
            return {{ItemKind::Scale, factor, -1, {}}};
        }
        case 'I': {
            int width = number(-1);
            int minDigits = accept('.') ? number(-1) : -1;
            requireWidth(width);
            return {{ItemKind::Integer, width, minDigits, {}}};
        }
        case 'F':
        case 'E': {
            int width = number(-1);
            if (!accept('.'))
                malformed(layout_, "real field without '.d'");
            int digits = number(-1);
            requireWidth(width);
            if (digits < 0 || (c == 'E' && digits < 1))
                malformed(layout_, "bad digit count");
            return {{c == 'F' ? ItemKind::Fixed : ItemKind::Exponent, width, digits, {}}};
        }
        case 'A':
            return {{ItemKind::Chars, number(0), -1, {}}};
        default:
            malformed(layout_, std::string("unknown field '") + c + "'");
        }
    }

    std::string quoted()
    {
        std::string text;
        for (;;) {
            if (pos_ >= layout_.size())
                malformed(layout_, "unterminated text");
            char c = layout_[pos_++];
            if (c != '\'') {
                text += c;
                continue;
            }
            if (pos_ < layout_.size() && layout_[pos_] == '\'') {   // '' is one apostrophe
                text += '\'';
                ++pos_;
                continue;
            }
            return text;
        }
    }

    int number(int absent)
    {
        skipBlanks();
        if (pos_ >= layout_.size() || !std::isdigit(static_cast<unsigned char>(layout_[pos_])))
            return absent;
        int value = 0;
        while (pos_ < layout_.size() && std::isdigit(static_cast<unsigned char>(layout_[pos_])))
            value = value * 10 + (layout_[pos_++] - '0');
        return value;
    }

    void requireWidth(int width)
    {
        if (width <= 0)
            malformed(layout_, "field without a width");
        if (width > kMaxFieldWidth)
            malformed(layout_, "field wider than a line");
    }

    bool accept(char c)
    {
        skipBlanks();
        if (pos_ < layout_.size() && layout_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    char peekUpper() const
    {
        return pos_ < layout_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(layout_[pos_]))) : '\0';
    }

    void skipBlanks()
    {
        while (pos_ < layout_.size() && layout_[pos_] == ' ')
            ++pos_;
    }

    std::string_view layout_;
    std::size_t pos_ = 0;
};

void appendStars(std::string& out, int width) { out.append(static_cast<std::size_t>(width), '*'); }

// Appends `text` right-aligned in `width` columns, or w asterisks when it
// does not fit.
void appendRightAligned(std::string& out, std::string_view text, int width)
{
    const std::size_t columns = static_cast<std::size_t>(width);
    if (text.size() > columns)
        return appendStars(out, width);
    out.append(columns - text.size(), ' ');
    out += text;
}

void appendNonFinite(std::string& out, double value, int width)
{
    appendRightAligned(out, std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity", width);
}

// Drops the optional zero before the point ("0.5" -> ".5") when the field
// is too narrow for it, as the notation allows; then aligns.
void appendFitted(std::string& out, char* first, char* last, int width)
{
    if (last - first > width) {
        char* zero = *first == '-' ? first + 1 : first;
        if (last - zero >= 2 && zero[0] == '0' && zero[1] == '.') {
            std::copy(zero + 1, last, zero);
            --last;
        }
    }
    appendRightAligned(out, std::string_view(first, static_cast<std::size_t>(last - first)), width);
}

// Room for any field up to the widest allowed, and for the integer digits
// of the largest double in fixed notation.
using FieldBuffer = std::array<char, 2 * kMaxFieldWidth + 400>;

void appendInteger(std::string& out, long long value, int width, int minDigits)
{
    FieldBuffer buffer;
    char* first = buffer.data() + kMaxFieldWidth;   // room for leading zeros and the sign
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char* last = std::to_chars(first, buffer.data() + buffer.size(), magnitude).ptr;
    while (last - first < minDigits)
        *--first = '0';
    if (value < 0)
        *--first = '-';
    appendRightAligned(out, std::string_view(first, static_cast<std::size_t>(last - first)), width);
}

void appendFixed(std::string& out, double value, int width, int digits)
{
    if (!std::isfinite(value))
        return appendNonFinite(out, value, width);
    if (digits + 1 > width)   // not even ".ddd" fits
        return appendStars(out, width);
    FieldBuffer buffer;
    char* const first = buffer.data();
    char* end = std::to_chars(first, buffer.data() + buffer.size() - 1, value, std::chars_format::fixed, digits).ptr;
    if (digits == 0)
        *end++ = '.';
    // A value that rounds to zero prints without a sign.
    if (*first == '-' && std::find_if(first + 1, end, [](char c) { return c >= '1' && c <= '9'; }) == end)
        return appendFitted(out, first + 1, end, width);
    appendFitted(out, first, end, width);
}

using Wide = unsigned __int128;

// 10^0 to 10^38, all that 128 bits hold.
constexpr std::array<Wide, 39> kPowersOfTen = [] {
    std::array<Wide, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

Wide powerOfTen(int n) { return kPowersOfTen[static_cast<std::size_t>(n)]; }

// numerator / denominator rounded to the nearest integer, ties to even, as
// printf rounds the exact value of a double.
Wide roundedQuotient(Wide numerator, Wide denominator)
{
    const Wide quotient = numerator / denominator;
    const Wide twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

// The same for a denominator 2^bits (bits at least 1), by shifts.
Wide roundedShift(Wide numerator, int bits)
{
    const Wide quotient = numerator >> bits;
    const Wide remainder = numerator & ((Wide(1) << bits) - 1);
    const Wide half = Wide(1) << (bits - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

// The most digits the integer rounding handles: 10^17 times the largest
// mantissa stays far inside 128 bits.
constexpr int kMostExactDigits = 17;

// magnitude * 10^shift rounded to an integer, exactly, when the arithmetic
// fits in 128 bits; false otherwise.
bool scaledExactly(double magnitude, int shift, Wide& result)
{
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    const Wide mantissa = static_cast<Wide>(std::ldexp(fraction, 53));   // exact: 53 bits
    binaryExponent -= 53;                                                  // magnitude = mantissa * 2^binaryExponent
    if (shift >= 0) {
        if (shift > 22 || binaryExponent > 0)   // 10^22 * 2^53 < 2^127
            return false;
        if (binaryExponent < -126)
            return false;
        result = binaryExponent == 0 ? mantissa * powerOfTen(shift)
                                     : roundedShift(mantissa * powerOfTen(shift), -binaryExponent);
        return true;
    }
    if (-shift > 20 || binaryExponent > 60 || binaryExponent < -60)
        return false;
    const Wide divisor = powerOfTen(-shift);
    result = binaryExponent >= 0 ? roundedQuotient(mantissa << binaryExponent, divisor)
                                 : roundedQuotient(mantissa, divisor << -binaryExponent);
    return true;
}

// The first `significant` digits of `magnitude` (positive, finite), rounded
// to nearest as printf rounds them, stored at `digits`; returns the decimal
// exponent of the first digit. Values of everyday size take an exact integer
// rounding, a fraction of the cost of std::to_chars with a precision, which
// stays for the others.
int roundedDigits(double magnitude, int significant, char* digits)
{
    if (significant <= kMostExactDigits && magnitude >= std::numeric_limits<double>::min()) {
        const Wide lowest = powerOfTen(significant - 1);
        const Wide highest = lowest * 10;
        // The decimal exponent from the binary one (78913 / 2^18 is log10 2
        // rounded down): the true one or one below. That, and rounding that
        // carries into a new digit (9.9996 -> 10.00), the loop corrects.
        int binaryExponent = 0;
        std::frexp(magnitude, &binaryExponent);
        int exponent = ((binaryExponent - 1) * 78913) >> 18;
        for (int attempt = 0; attempt < 4; ++attempt) {
            Wide scaled = 0;
            if (!scaledExactly(magnitude, significant - 1 - exponent, scaled))
                break;
            if (scaled >= highest) {
                ++exponent;
                continue;
            }
            if (scaled < lowest) {
                --exponent;
                continue;
            }
            // Exactly 1000...: a carry into a new digit, or an exponent one
            // too high whose rounding happened to land there.
            Wide finer = 0;
            if (scaled == lowest) {
                if (!scaledExactly(magnitude, significant - exponent, finer))
                    break;
                if (finer < highest) {
                    scaled = finer;
                    --exponent;
                }
            }
            // Below 10^17: the digits come from a 64-bit integer.
            std::to_chars(digits, digits + significant, static_cast<std::uint64_t>(scaled));
            return exponent;
        }
    }
    FieldBuffer text;
    char* const end = std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific,
                                    significant - 1)
                          .ptr;
    char* const e = std::find(text.data(), end, 'e');
    std::copy_if(text.data(), e, digits, [](char c) { return c != '.'; });
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    return exponent;
}

// Ew.d: "0.ddd" and a two-digit signed exponent; with scale factor 1 the
// mantissa has one non-zero digit before the point.
void appendExponent(std::string& out, double value, int width, int digits, int scale)
{
    if (!std::isfinite(value))
        return appendNonFinite(out, value, width);
    const int significant = scale >= 1 ? digits + 1 : digits;
    if (significant + 4 > width)   // not even ".dddE+00" fits
        return appendStars(out, width);

    // The significant digits, rounded as the C library rounds them.
    std::array<char, kMaxFieldWidth> mantissa;
    int exponent = 0;
    if (value == 0.0)
        std::fill_n(mantissa.begin(), significant, '0');
    else
        exponent = roundedDigits(std::fabs(value), significant, mantissa.data()) + (scale >= 1 ? 0 : 1);
    if (std::abs(exponent) > 99)
        return appendStars(out, width);

    FieldBuffer text;
    char* last = text.data();
    if (value < 0)
        *last++ = '-';
    if (scale >= 1) {
        *last++ = mantissa[0];
        *last++ = '.';
        last = std::copy_n(mantissa.begin() + 1, significant - 1, last);
    } else {
        *last++ = '0';
        *last++ = '.';
        last = std::copy_n(mantissa.begin(), significant, last);
    }
    const int magnitude = std::abs(exponent);
    *last++ = 'E';
    *last++ = exponent < 0 ? '-' : '+';
    *last++ = static_cast<char>('0' + magnitude / 10);
    *last++ = static_cast<char>('0' + magnitude % 10);
    appendFitted(out, text.data(), last, width);
}

void appendChars(std::string& out, std::string_view text, int width)
{
    if (width <= 0) {
        out += text;
        return;
    }
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::string_view field = text.substr(0, columns);
    out += field;
    out.append(columns - field.size(), ' ');
}

[[noreturn]] void wrongKind(std::string_view layout)
{
    throw std::logic_error("value of the wrong kind for its field in " + std::string(layout));
}

double realValue(const LayoutArgument& value, std::string_view layout)
{
    switch (value.kind()) {
    case LayoutArgument::Kind::Real:
        return value.real();
    case LayoutArgument::Kind::Integer:
        return static_cast<double>(value.integer());
    case LayoutArgument::Kind::Text:
        break;
    }
    wrongKind(layout);
}

bool takesValue(ItemKind kind)
{
    return kind == ItemKind::Integer || kind == ItemKind::Fixed || kind == ItemKind::Exponent ||
           kind == ItemKind::Chars;
}

}  // namespace

LayoutArgument::LayoutArgument(const LayoutValue& value)
    : LayoutArgument(std::visit([](const auto& held) { return toLayoutArgument(held); }, value))
{
}

LineLayout::LineLayout(std::string_view layout) : layout_(layout), items_(LayoutParser(layout).parse()) {}

void LineLayout::append(std::string& out, std::span<const LayoutArgument> values) const
{
    std::size_t next = 0;
    int scale = 0;
    for (;;) {
        bool consumed = false;
        for (const Item& item : items_) {
            if (takesValue(item.kind) && next == values.size()) {
                out += '\n';
                return;
            }
            switch (item.kind) {
            case ItemKind::Blanks:
                out.append(static_cast<std::size_t>(item.width), ' ');
                break;
            case ItemKind::Text:
                out += item.text;
                break;
            case ItemKind::NewLine:
                out += '\n';
                break;
            case ItemKind::Scale:
                scale = item.width;
                break;
            case ItemKind::Integer:
                if (values[next].kind() != LayoutArgument::Kind::Integer)
                    wrongKind(layout_);
                appendInteger(out, values[next].integer(), item.width, item.digits);
                break;
            case ItemKind::Fixed:
                appendFixed(out, realValue(values[next], layout_), item.width, item.digits);
                break;
            case ItemKind::Exponent:
                appendExponent(out, realValue(values[next], layout_), item.width, item.digits, scale);
                break;
            case ItemKind::Chars:
                if (values[next].kind() != LayoutArgument::Kind::Text)
                    wrongKind(layout_);
                appendChars(out, values[next].text(), item.width);
                break;
            }
            if (takesValue(item.kind)) {
                ++next;
                consumed = true;
            }
        }
        out += '\n';
        if (next == values.size())
            return;
        if (!consumed)
            throw std::logic_error("layout without fields given values: " + layout_);
    }
}

const LineLayout& LayoutCache::layout(std::string_view text)
{
    auto found = layouts_.find(text);
    if (found == layouts_.end())
        found = layouts_.emplace(std::string(text), LineLayout(text)).first;
    return found->second;
}

std::string formatLayout(std::string_view layout, const std::vector<LayoutValue>& values)
{
    const std::vector<LayoutArgument> arguments(values.begin(), values.end());
    std::string out;
    LineLayout(layout).append(out, arguments);
    return out;
}

}  // namespace truvex
