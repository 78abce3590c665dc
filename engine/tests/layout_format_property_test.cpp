// The layout fields against a reference built on printf, the way the report
// writers first formatted them: over many values, widths and digit counts
// the text must agree to the last character, so that no report changes.
#include "layout_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace truvex {
namespace {

// ---- The printf reference ------------------------------------------------

std::string stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

// Pads on the left with spaces up to the field width. Text exactly as wide as the field fits, and
// longer text becomes a field of stars: "12345" in width 3 gives "***".
std::string rightAligned(const std::string& text, int width)
{
    if (static_cast<int>(text.size()) > width)
        return stars(width);
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Non-finite values print as words and overflow like any text: "Infinity" has 8 characters, so a
// width-5 field gives "*****".
std::string nonFinite(double value, int width)
{
    return rightAligned(std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity", width);
}

// Only text that overflows loses the zero before the point, and a leading minus is kept. For
// example, "-0.50" in width 4 becomes "-.50" and fits; if the text is still too long, rightAligned
// turns it into stars.
std::string fitOptionalZero(std::string text, int width)
{
    if (static_cast<int>(text.size()) > width) {
        // Index of the first character after an optional minus sign.
        const std::size_t zero = text[0] == '-' ? 1 : 0;
        if (text.compare(zero, 2, "0.") == 0)
            text.erase(zero, 1);
    }
    return rightAligned(text, width);
}

// The magnitude is taken as unsigned 0 - value, so the smallest long long gives
// 9223372036854775808 without overflow. The sign goes on after the zero padding, so -5 with
// minDigits 3 gives "-005". A minDigits of 0 or below means no padding.
std::string referenceInteger(long long value, int width, int minDigits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llu",
                  value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value));
    std::string digits = buffer;
    if (minDigits > 0 && static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return rightAligned(value < 0 ? "-" + digits : digits, width);
}

std::string referenceFixed(double value, int width, int digits)
{
    if (!std::isfinite(value))
        return nonFinite(value, width);
    // %f writes every integer digit, and the largest double has 309 of them, so the buffer grows
    // with the digit count on top of that.
    std::vector<char> buffer(400 + static_cast<std::size_t>(digits));
    std::snprintf(buffer.data(), buffer.size(), "%.*f", digits, value);
    std::string text = buffer.data();
    // A negative value that rounds to all zeros prints unsigned: -0.0004 with 3 digits gives
    // "-0.000", then "0.000". The same happens to -0.0.
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    // With no decimals %f writes no point, but the field always shows one: 1.0 gives "1.".
    if (digits == 0)
        text += '.';
    return fitOptionalZero(text, width);
}

// With scale 0 the mantissa is 0.ddd with digits significant digits, and the exponent is one above
// printf's. With scale 1 it is d.ddd with digits+1 significant digits. Trace of -1234.5678 in
// E12.4: %.3e gives "1.235e+03", the mantissa is "1235", the exponent 3+1=4, giving "
// -0.1235E+04".
std::string referenceExponent(double value, int width, int digits, int scale)
{
    if (!std::isfinite(value))
        return nonFinite(value, width);
    const int significant = scale >= 1 ? digits + 1 : digits;
    std::string mantissa;
    int exponent = 0;
    // Zero, including -0.0 (whose value < 0 is false), prints as zeros with exponent +00 and no
    // sign.
    if (value == 0.0) {
        mantissa.assign(static_cast<std::size_t>(significant), '0');
    } else {
        char buffer[128];
        // Formats the magnitude; the sign is added separately.
        std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
        const char* e = std::strchr(buffer, 'e');
        // Keeps the digits before the 'e' and drops the point.
        for (const char* c = buffer; c != e; ++c)
            if (*c != '.')
                mantissa += *c;
        exponent = std::atoi(e + 1) + (scale >= 1 ? 0 : 1);
    }
    // The exponent has room for only two digits. So 1e100 (exponent 101 at scale 0) fills the
    // field with stars, while 9.99e-100 gives -99 at scale 0 and fits.
    if (std::abs(exponent) > 99)
        return stars(width);
    std::string text = value < 0 ? "-" : "";
    text += scale >= 1 ? mantissa.substr(0, 1) + "." + mantissa.substr(1) : "0." + mantissa;
    char exponentText[8];
    // A zero exponent takes '+'.
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return fitOptionalZero(text + exponentText, width);
}

// ---- Values worth trying -------------------------------------------------

// Values near the places where rounding decides: decimal half-way points
// (0.125 is exact in binary, 0.15 is not), runs of nines that carry into
// a new digit, powers of ten, the ends of the double range.
std::vector<double> edgeValues()
{
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 0.125, 0.375, 2.5, 0.15, 0.25, 1.5, 9.5, 0.05,
                                  9.9996, 9.9995, 9.99949, 99.995, 0.99995, 0.0004, -0.0004, 0.00049999,
                                  1234.5678, -1234.5678, 12.3, 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0,
                                  1.0e-5, 1.0e-7, 9.999e99, 1.0e99, 9.9999e98, 1.0e-99, 9.99e-100, 1.0e-100,
                                  1.0e120, 1.0e-120, 1.0e300, -1.0e300, 1.0e-300, 4.9e-324,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::epsilon(),
                                  9007199254740993.0, 123456789012345678.0};
    // Mantissas that sit on or near a rounding point, from 1e-20 to 1e20, each in both signs.
    for (int exponent = -20; exponent <= 20; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (double m : {1.0, 5.0, 9.5, 9.95, 9.995, 9.9995, 9.99995, 1.05, 1.005, 1.0005, 1.25, 1.125})
            for (double sign : {1.0, -1.0}) {
                values.push_back(sign * m * power);
                // The neighbour toward zero, then the neighbour away from zero, catch rounding
                // that is off by one bit.
                values.push_back(std::nextafter(sign * m * power, 0.0));
                values.push_back(std::nextafter(sign * m * power, sign * 1.0e308));
            }
    }
    return values;
}

// Random values of every magnitude: raw bit patterns, and decimals of a few
// digits as engineering data holds them.
std::vector<double> randomValues(int count)
{
    // A fixed seed makes every run try the same values, so a failure repeats.
    std::mt19937_64 random(20260317);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        // Raw 64-bit patterns reach every exponent; NaN and infinity patterns are skipped.
        const double bits = std::bit_cast<double>(random());
        if (std::isfinite(bits))
            values.push_back(bits);
        // An integer in [-1000000, 1000000], then divided by 10^0 to 10^11.
        const double digits = static_cast<double>(static_cast<long long>(random() % 2000001) - 1000000);
        values.push_back(digits / std::pow(10.0, static_cast<int>(random() % 12)));
        // Up to 999999 scaled by 2^-60 to 2^19: binary fractions that are held exactly.
        values.push_back(std::ldexp(static_cast<double>(random() % 1000000), static_cast<int>(random() % 80) - 60));
    }
    return values;
}

std::vector<double> allValues()
{
    std::vector<double> values = edgeValues();
    const std::vector<double> random = randomValues(1500);
    values.insert(values.end(), random.begin(), random.end());
    return values;
}

// ---- The properties ------------------------------------------------------

struct FieldShape {
    int width;
    int digits;
};

// Builds 11 widths times 10 digit counts, keeping only counts of at least minDigits: 110 shapes
// for F and 99 for E.
std::vector<FieldShape> shapes(int minDigits)
{
    std::vector<FieldShape> result;
    for (int width : {1, 3, 5, 8, 9, 10, 12, 13, 16, 24, 30})
        for (int digits : {0, 1, 2, 3, 4, 6, 10, 15, 16, 20})
            if (digits >= minDigits)
                result.push_back({width, digits});
    return result;
}

// For example, ("1P, ", 'E', {12, 4}) gives "(1P, E12.4)".
std::string fieldLayout(const char* prefix, char kind, FieldShape shape)
{
    return std::string("(") + prefix + kind + std::to_string(shape.width) + "." + std::to_string(shape.digits) + ")";
}

// Each layout ends its line, so the reference gets a "\n". The assertion stops at the first
// mismatch and prints the value in hexfloat, so the exact bits show.
TEST(LayoutFormatProperty, FixedFieldsMatchPrintf)
{
    const std::vector<double> values = allValues();
    for (FieldShape shape : shapes(0)) {
        const std::string layout = fieldLayout("", 'F', shape);
        for (double value : values)
            ASSERT_EQ(format(layout, value), referenceFixed(value, shape.width, shape.digits) + "\n")
                << layout << " of " << std::hexfloat << value;
    }
}

TEST(LayoutFormatProperty, ExponentFieldsMatchPrintf)
{
    const std::vector<double> values = allValues();
    for (int scale : {0, 1})
        for (FieldShape shape : shapes(1)) {
            // "1P, " before the field selects the d.ddd mantissa.
            const std::string layout = fieldLayout(scale == 1 ? "1P, " : "", 'E', shape);
            for (double value : values)
                ASSERT_EQ(format(layout, value), referenceExponent(value, shape.width, shape.digits, scale) + "\n")
                    << layout << " of " << std::hexfloat << value;
        }
}

TEST(LayoutFormatProperty, IntegerFieldsMatchPrintf)
{
    std::mt19937_64 random(7);
    std::vector<long long> values = {0, 1, -1, 9, 10, -10, 99, 100, 12345, -12345, std::numeric_limits<long long>::max(),
                                     std::numeric_limits<long long>::min()};
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<long long>(random()) >> (random() % 63));
    for (int width : {1, 2, 4, 6, 10, 20, 25})
        for (int minDigits : {-1, 1, 2, 5, 12}) {
            const std::string layout =
                "(I" + std::to_string(width) + (minDigits > 0 ? "." + std::to_string(minDigits) : "") + ")";
            for (long long value : values)
                ASSERT_EQ(format(layout, value), referenceInteger(value, width, minDigits) + "\n")
                    << layout << " of " << value;
        }
}

// A field wider than any line is a typing error in a layout, and would not
// fit the formatter's fixed buffer.
TEST(LayoutFormatProperty, FieldsWiderThanALineAreRejected)
{
    // 255 characters plus the newline make 256; one more character of width is refused.
    EXPECT_EQ(format("(F255.2)", 1.0).size(), 256u);
    EXPECT_THROW(format("(F256.2)", 1.0), std::logic_error);
    EXPECT_THROW(format("(1P, E999.3)", 1.0), std::logic_error);
}

}  // namespace
}  // namespace truvex
