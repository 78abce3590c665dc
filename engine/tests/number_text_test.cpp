// The quick paths of number text: plain items read at once by the list
// reader, single exponent fields, and layouts found by the address of their
// text. Each must give what the general path gives, and refuse what it
// refuses.
#include "free_format.h"
#include "layout_format.h"
#include "run_stop.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace truvex {
namespace {

TEST(NumberText, PlainAndLetteredRealsReadAlike)
{
    std::istringstream text("5.e3 -0.25d-1 +1.5E+05 .5 1.0000000000000001E-02\n");
    FreeFormatReader in(text, "THE PROJECT FILE");
    double v[5] = {};
    in.read(v[0], v[1], v[2], v[3], v[4]);
    EXPECT_DOUBLE_EQ(v[0], 5000);
    EXPECT_DOUBLE_EQ(v[1], -0.025);
    EXPECT_DOUBLE_EQ(v[2], 150000);
    EXPECT_DOUBLE_EQ(v[3], 0.5);
    // Seventeen digits, as the curve file is written, read back to the bit.
    EXPECT_EQ(v[4], 1.0000000000000001E-02);
}

// The curve file is written with 1P,E24.16 and the engine takes its values
// from the generation rather than reading them back, which is sound only if
// the text gives back every value, to the bit, over the whole range of sizes
// the reader takes; a zero comes back without its sign.
TEST(NumberText, SeventeenDigitFieldsReadBackToTheBit)
{
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> decade(-90.0, std::log10(0.5 * kLargestReadableMagnitude));
    std::vector<double> values = {0.0, -0.0, 1.0E-90, 0.1, 0.3, 2.0 / 3.0, 9.9999999999999995E-01, 123456789.0,
                                  0.5 * kLargestReadableMagnitude};
    for (int i = 0; i < 20000; ++i) {
        double value = std::pow(10.0, decade(random));
        // The neighbouring doubles too, where a digit too few would show.
        if (i % 3 == 1)
            value = std::nextafter(value, 0.0);
        values.push_back(i % 2 == 0 ? value : -value);
    }
    std::string text;
    for (const double value : values)
        text += format("(1P, E24.16)", value);
    std::istringstream file(text);
    FreeFormatReader in(file, "THE P-Y CURVE FILE SOILDATA");
    for (const double value : values) {
        double read = 0;
        in.read(read);
        const double expected = value == 0.0 ? 0.0 : value;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected))
            << format("(1P, E24.16)", value);
    }
}

TEST(NumberText, WhatTheLibraryWouldTakeButTheFormDoesNotIsRefused)
{
    for (const std::string item : {"-inf", "infinity", "+-5", "1.5e", "-.", "0x10", "1e+"}) {
        std::istringstream text(item + "\n");
        FreeFormatReader in(text, "THE PROJECT FILE");
        double value = 0;
        try {
            in.read(value);
            ADD_FAILURE() << item << " was read as " << value;
        } catch (const RunStop& stop) {
            EXPECT_EQ(std::string(stop.what()),
                      "     INPUT ERROR -- '" + item + "' ON LINE 1 OF THE PROJECT FILE IS NOT A NUMBER");
        }
    }
}

TEST(NumberText, ExponentFieldOnItsOwnAsInALayout)
{
    std::string line = "x";
    appendExponentField(line, -1234.5678, 12, 4);
    appendExponentField(line, 0.0, 10, 3);
    EXPECT_EQ(line, "x -0.1235E+04 0.000E+00");
    EXPECT_EQ(format("(E12.4, E10.3)", -1234.5678, 0.0), " -0.1235E+04 0.000E+00\n");
    EXPECT_THROW(appendExponentField(line, 1.0, 0, 4), std::logic_error);
}

// The cache finds recent layouts by the address of their text: a buffer
// that holds one layout and then another must still get the second.
TEST(NumberText, ReusedLayoutBufferGetsItsNewLayout)
{
    LayoutCache cache;
    std::string layout = "(I4)";
    std::string out;
    cache.append(out, layout, 7);
    layout.replace(0, layout.size(), "(I2)");
    cache.append(out, layout, 7);
    cache.append(out, "(I4)", 7);
    EXPECT_EQ(out, "   7\n 7\n   7\n");
}

// Lines are built in a block of a few hundred characters: text longer than
// the block, and lines that fill it several times, come out whole.
TEST(NumberText, LinesLongerThanTheLineBlockComeOutWhole)
{
    const std::string longText(700, 'w');
    EXPECT_EQ(format("(A, I3)", longText, 5), longText + "  5\n");
    EXPECT_EQ(format("('" + std::string(300, 'q') + "', A)", std::string("end")), std::string(300, 'q') + "end\n");
    std::string manyFields;
    for (int i = 0; i < 60; ++i)
        manyFields += "    0.1000E+01";
    EXPECT_EQ(formatLayout("(60E14.4)", std::vector<LayoutValue>(60, 1.0)), manyFields + "\n");
}

}  // namespace
}  // namespace truvex
