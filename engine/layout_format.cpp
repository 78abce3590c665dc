#include "layout_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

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

// The lines in the making: fields are written straight into a block on the
// stack, which goes to the output string when it is full and when the lines
// are done, so that a field costs plain stores rather than the string's
// growth checks. The block is kept blank, so that a field writes only its
// characters. What is not finished (a layout error) is dropped.
class LineSink {
public:
    explicit LineSink(std::string& out) : out_(out) { block_.fill(' '); }
    LineSink(const LineSink&) = delete;
    LineSink& operator=(const LineSink&) = delete;

    // `count` blank places, to be filled (or left blank) before the next
    // call.
    char* take(std::size_t count)
    {
        if (count > kBlockSize - used_) {
            flush();
            if (count > kBlockSize) {
                const std::size_t start = out_.size();
                out_.resize(start + count, ' ');
                return out_.data() + start;
            }
        }
        char* const at = block_.data() + used_;
        used_ += count;
        return at;
    }

    void put(char c) { *take(1) = c; }
    void put(std::string_view text) { text.copy(take(text.size()), text.size()); }
    void blanks(std::size_t count) { take(count); }

    void finish() { out_.append(block_.data(), used_); }

private:
    static constexpr std::size_t kBlockSize = 256;

    void flush()
    {
        out_.append(block_.data(), used_);
        std::memset(block_.data(), ' ', used_);
        used_ = 0;
    }

    std::string& out_;
    std::array<char, kBlockSize> block_;
    std::size_t used_ = 0;
};

void putStars(LineSink& sink, int width)
{
    const auto columns = static_cast<std::size_t>(width);
    std::memset(sink.take(columns), '*', columns);
}

// `text` right-aligned in `width` columns, or w asterisks when it does not
// fit.
void putRightAligned(LineSink& sink, std::string_view text, int width)
{
    const std::size_t columns = static_cast<std::size_t>(width);
    if (text.size() > columns)
        return putStars(sink, width);
    text.copy(sink.take(columns) + (columns - text.size()), text.size());
}

void putNonFinite(LineSink& sink, double value, int width)
{
    putRightAligned(sink, std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity", width);
}

// Drops the optional zero before the point ("0.5" -> ".5") when the field
// is too narrow for it, as the notation allows; then aligns.
void putFitted(LineSink& sink, char* first, char* last, int width)
{
    if (last - first > width) {
        char* zero = *first == '-' ? first + 1 : first;
        if (last - zero >= 2 && zero[0] == '0' && zero[1] == '.') {
            std::copy(zero + 1, last, zero);
            --last;
        }
    }
    putRightAligned(sink, std::string_view(first, static_cast<std::size_t>(last - first)), width);
}

// Room for any field up to the widest allowed, and for the integer digits
// of the largest double in fixed notation.
using FieldBuffer = std::array<char, 2 * kMaxFieldWidth + 400>;

void putInteger(LineSink& sink, long long value, int width, int minDigits)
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
    putRightAligned(sink, std::string_view(first, static_cast<std::size_t>(last - first)), width);
}

void putFixed(LineSink& sink, double value, int width, int digits)
{
    if (!std::isfinite(value))
        return putNonFinite(sink, value, width);
    if (digits + 1 > width)   // not even ".ddd" fits
        return putStars(sink, width);
    FieldBuffer buffer;
    char* const first = buffer.data();
    char* end = std::to_chars(first, buffer.data() + buffer.size() - 1, value, std::chars_format::fixed, digits).ptr;
    if (digits == 0)
        *end++ = '.';
    // A value that rounds to zero prints without a sign.
    if (*first == '-' && std::find_if(first + 1, end, [](char c) { return c >= '1' && c <= '9'; }) == end)
        return putFitted(sink, first + 1, end, width);
    putFitted(sink, first, end, width);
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
inline Wide roundedShift(Wide numerator, int bits)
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

// A positive normal double as mantissa * 2^exponent, the mantissa of 53
// bits, read from its bits: cheaper than frexp and ldexp.
struct BinaryParts {
    std::uint64_t mantissa;
    int exponent;
};

BinaryParts binaryParts(double normal)
{
    const auto bits = std::bit_cast<std::uint64_t>(normal);
    constexpr std::uint64_t kImplicitBit = std::uint64_t(1) << 52;
    const int biasedExponent = static_cast<int>(bits >> 52) & 0x7FF;
    return {(bits & (kImplicitBit - 1)) | kImplicitBit, biasedExponent - 1075};
}

// A positive normal double, given by its parts, times 10^shift rounded to
// an integer, exactly, when the arithmetic fits in 128 bits; false
// otherwise.
inline bool scaledExactly(const BinaryParts& parts, int shift, Wide& result)
{
    const Wide mantissa = parts.mantissa;
    const int binaryExponent = parts.exponent;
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

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void writePair(char* at, std::uint32_t pair) { std::memcpy(at, kDigitPairs + 2 * pair, 2); }

// Exactly eight digits of a value below 10^8, in four independent pairs.
void writeEightDigits(char* at, std::uint32_t value)
{
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    writePair(at, high / 100);
    writePair(at + 2, high % 100);
    writePair(at + 4, low / 100);
    writePair(at + 6, low % 100);
}

// The `count` decimal digits of `value`, which has that many: eight at a
// time from the last, so that long values do not make one long chain of
// divisions, then two at a time.
void writeDigits(char* at, std::uint64_t value, int count)
{
    while (count > 8) {
        const std::uint64_t high = value / 100000000;
        count -= 8;
        writeEightDigits(at + count, static_cast<std::uint32_t>(value - high * 100000000));
        value = high;
    }
    auto rest = static_cast<std::uint32_t>(value);
    char* last = at + count;
    while (rest >= 100) {
        last -= 2;
        writePair(last, rest % 100);
        rest /= 100;
    }
    if (rest >= 10)
        writePair(last - 2, rest);
    else
        last[-1] = static_cast<char>('0' + rest);
}

// 10^-30 to 10^30 as doubles, near enough to refine an estimate of a
// decimal exponent that the exact scaling then checks. 10^0 to 10^22 are
// exact (each product of the table's making is), which the quick rounding
// relies on.
constexpr int kNearPowers = 30;
constexpr std::array<double, 2 * kNearPowers + 1> kNearPowersOfTen = [] {
    std::array<double, 2 * kNearPowers + 1> powers{};
    powers[kNearPowers] = 1;
    for (int i = 1; i <= kNearPowers; ++i) {
        powers[static_cast<std::size_t>(kNearPowers + i)] = powers[static_cast<std::size_t>(kNearPowers + i - 1)] * 10;
        powers[static_cast<std::size_t>(kNearPowers - i)] = powers[static_cast<std::size_t>(kNearPowers - i + 1)] / 10;
    }
    return powers;
}();

// The decimal exponent of a positive normal double: from the binary one
// (78913 / 2^18 is log10 2 rounded down) the true one or one below, which a
// comparison with the next power of ten settles where the table reaches.
// Near a power of ten the double nearest it can leave the result one off;
// the callers' range checks catch that.
int decimalExponent(double magnitude, const BinaryParts& parts)
{
    const int exponent = ((parts.exponent + 52) * 78913) >> 18;
    if (exponent + 1 >= -kNearPowers && exponent + 1 <= kNearPowers &&
        magnitude >= kNearPowersOfTen[static_cast<std::size_t>(exponent + 1 + kNearPowers)])
        return exponent + 1;
    return exponent;
}

// The most significant digits the quick rounding takes: the scaled value
// stays under 10^(kMostQuickDigits + 1) < 2^47 even with an exponent one
// too low.
constexpr int kMostQuickDigits = 13;

// The quick rounding, in double arithmetic, when its result is certain;
// false otherwise. 10^shift (|shift| <= 22) is exact and the one
// multiplication or division is correctly rounded, so below 2^47 the scaled
// value is within 2^-6 of the exact one: unless it lies within 2^-5 of a
// tie, it rounds to the integer the exact value rounds to. Adding 2^52
// rounds it to nearest, ties to even, and leaves that integer in the low
// bits. A result of exactly 10^significant is a carry into a new digit;
// exactly 10^(significant-1) is 1000... whether the exponent was right or
// one too high (the finer rounding then also carries), for these few
// digits.
bool quickDigits(double magnitude, int significant, char* digits, int& exponent)
{
    const BinaryParts parts = binaryParts(magnitude);
    const int estimate = decimalExponent(magnitude, parts);
    const int shift = significant - 1 - estimate;
    if (shift > 22 || shift < -22)
        return false;
    const double power = kNearPowersOfTen[static_cast<std::size_t>(kNearPowers + (shift >= 0 ? shift : -shift))];
    const double scaled = shift >= 0 ? magnitude * power : magnitude / power;
    constexpr double kRoundingShift = 0x1p52;
    const double shifted = scaled + kRoundingShift;
    if (!(scaled < 0x1p47) || std::fabs(scaled - (shifted - kRoundingShift)) >= 0.5 - 0x1p-5)
        return false;
    const std::uint64_t rounded = std::bit_cast<std::uint64_t>(shifted) & ((std::uint64_t(1) << 52) - 1);
    const auto lowest = static_cast<std::uint64_t>(powerOfTen(significant - 1));
    const std::uint64_t highest = lowest * 10;
    if (rounded < lowest || rounded > highest)
        return false;
    if (rounded == highest) {
        writeDigits(digits, lowest, significant);
        exponent = estimate + 1;
        return true;
    }
    writeDigits(digits, rounded, significant);
    exponent = estimate;
    return true;
}

// The first `significant` digits of `magnitude` (positive, finite), rounded
// to nearest as printf rounds them, written at `digits`; returns the decimal
// exponent of the first digit. Short fields of everyday values take the
// quick rounding where it is certain; the others, of up to 17 digits, an
// exact integer rounding, a fraction of the cost of std::to_chars with a
// precision, which stays for the rest.
int roundedDigits(double magnitude, int significant, char* digits)
{
    const bool normal = magnitude >= std::numeric_limits<double>::min();
    int exponent = 0;
    if (normal && significant <= kMostQuickDigits && quickDigits(magnitude, significant, digits, exponent))
        return exponent;
    if (normal && significant <= kMostExactDigits) {
        const Wide lowest = powerOfTen(significant - 1);
        const Wide highest = lowest * 10;
        const BinaryParts parts = binaryParts(magnitude);
        exponent = decimalExponent(magnitude, parts);
        // An exponent one off, and rounding that carries into a new digit
        // (9.9996 -> 10.00), the loop corrects.
        for (int attempt = 0; attempt < 4; ++attempt) {
            Wide scaled = 0;
            if (!scaledExactly(parts, significant - 1 - exponent, scaled))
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
                if (!scaledExactly(parts, significant - exponent, finer))
                    break;
                if (finer < highest) {
                    scaled = finer;
                    --exponent;
                }
            }
            // Below 10^17: the digits come from a 64-bit integer.
            writeDigits(digits, static_cast<std::uint64_t>(scaled), significant);
            return exponent;
        }
    }
    FieldBuffer text;
    char* const end = std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific,
                                    significant - 1)
                          .ptr;
    char* const e = std::find(text.data(), end, 'e');
    std::copy_if(text.data(), e, digits, [](char c) { return c != '.'; });
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    return exponent;
}

// Ew.d: "0.ddd" and a two-digit signed exponent; with scale factor 1 the
// mantissa has one non-zero digit before the point. The length of the text
// is known before its digits, which are written in their place.
void putExponent(LineSink& sink, double value, int width, int digits, int scale)
{
    if (!std::isfinite(value))
        return putNonFinite(sink, value, width);
    const bool pointAfterFirst = scale >= 1;
    const int significant = pointAfterFirst ? digits + 1 : digits;
    const int digitsAfterPoint = pointAfterFirst ? significant - 1 : significant;
    const bool negative = value < 0;
    // "-" "0." digits "E+00", or "-" "d." digits "E+00"; a zero before the
    // point is dropped when the field is too narrow for it.
    int length = (negative ? 1 : 0) + 2 + digitsAfterPoint + 4;
    const bool zeroFirst = !pointAfterFirst || value == 0.0;
    const bool withZero = !zeroFirst || length <= width;
    if (!withZero)
        --length;
    if (length > width)
        return putStars(sink, width);

    char* const field = sink.take(static_cast<std::size_t>(width));
    char* next = field + (width - length);
    if (negative)
        *next++ = '-';
    int exponent = 0;
    if (zeroFirst) {
        if (withZero)
            *next++ = '0';
        *next++ = '.';
        if (value != 0.0)
            exponent = roundedDigits(std::fabs(value), significant, next) + 1;
        else
            std::memset(next, '0', static_cast<std::size_t>(digitsAfterPoint));
        next += digitsAfterPoint;
    } else {
        // The digits one place on; the first then moves before the point.
        exponent = roundedDigits(std::fabs(value), significant, next + 1);
        next[0] = next[1];
        next[1] = '.';
        next += 1 + significant;
    }
    if (exponent > 99 || exponent < -99) {
        std::memset(field, '*', static_cast<std::size_t>(width));
        return;
    }
    const int magnitude = exponent < 0 ? -exponent : exponent;
    next[0] = 'E';
    next[1] = exponent < 0 ? '-' : '+';
    next[2] = static_cast<char>('0' + magnitude / 10);
    next[3] = static_cast<char>('0' + magnitude % 10);
}

void putChars(LineSink& sink, std::string_view text, int width)
{
    if (width <= 0)
        return sink.put(text);
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::string_view field = text.substr(0, columns);
    sink.put(field);
    sink.blanks(columns - field.size());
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
    LineSink sink(out);
    std::size_t next = 0;
    int scale = 0;
    for (;;) {
        bool consumed = false;
        for (const Item& item : items_) {
            if (takesValue(item.kind) && next == values.size()) {
                sink.put('\n');
                return sink.finish();
            }
            switch (item.kind) {
            case ItemKind::Blanks:
                sink.blanks(static_cast<std::size_t>(item.width));
                break;
            case ItemKind::Text:
                sink.put(item.text);
                break;
            case ItemKind::NewLine:
                sink.put('\n');
                break;
            case ItemKind::Scale:
                scale = item.width;
                break;
            case ItemKind::Integer:
                if (values[next].kind() != LayoutArgument::Kind::Integer)
                    wrongKind(layout_);
                putInteger(sink, values[next].integer(), item.width, item.digits);
                break;
            case ItemKind::Fixed:
                putFixed(sink, realValue(values[next], layout_), item.width, item.digits);
                break;
            case ItemKind::Exponent:
                putExponent(sink, realValue(values[next], layout_), item.width, item.digits, scale);
                break;
            case ItemKind::Chars:
                if (values[next].kind() != LayoutArgument::Kind::Text)
                    wrongKind(layout_);
                putChars(sink, values[next].text(), item.width);
                break;
            }
            if (takesValue(item.kind)) {
                ++next;
                consumed = true;
            }
        }
        sink.put('\n');
        if (next == values.size())
            return sink.finish();
        if (!consumed)
            throw std::logic_error("layout without fields given values: " + layout_);
    }
}

namespace {

// Every layout parsed so far, for the whole program. Entries are never
// removed, so the references handed out stay valid until the library is
// unloaded.
class SharedLayouts {
public:
    const LineLayout& layout(std::string_view text)
    {
        const std::lock_guard lock(mutex_);
        auto found = layouts_.find(text);
        if (found == layouts_.end())
            found = layouts_.emplace(std::string(text), LineLayout(text)).first;
        return found->second;
    }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    std::mutex mutex_;
    std::unordered_map<std::string, LineLayout, TextHash, std::equal_to<>> layouts_;
};

SharedLayouts& sharedLayouts()
{
    static SharedLayouts layouts;
    return layouts;
}

}  // namespace

const LineLayout& LayoutCache::layout(std::string_view text)
{
    Recent& recent = recent_[(reinterpret_cast<std::uintptr_t>(text.data()) >> 3) % kRecent];
    if (recent.asked == text.data() && recent.layout->text() == text)
        return *recent.layout;
    const LineLayout& found = sharedLayouts().layout(text);
    recent = {text.data(), &found};
    return found;
}

void appendExponentField(std::string& out, double value, int width, int digits)
{
    if (width <= 0 || width > kMaxFieldWidth || digits < 1)
        throw std::logic_error("bad exponent field width " + std::to_string(width) + " and digits " + std::to_string(digits));
    LineSink sink(out);
    putExponent(sink, value, width, digits, 0);
    sink.finish();
}

std::string formatLayout(std::string_view layout, const std::vector<LayoutValue>& values)
{
    const std::vector<LayoutArgument> arguments(values.begin(), values.end());
    std::string out;
    LineLayout(layout).append(out, arguments);
    return out;
}

std::string trimmedLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace truvex
