// The chooser's 0-240 HSL arithmetic: its rounding of bytes and truncation of colours.

#include "ui/ColorHsl.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct CHslCase
{
    int r, g, b;    // the colour
    int h, s, l;    // RGBtoHSLBytes
    int r2, g2, b2; // HSLtoRGB of those bytes
};

// Pins where truncation loses a step and where the hue byte stops at 239.
const CHslCase kHslCases[] = {
    {255, 255, 255, 0, 0, 240, 255, 255, 255}, // white
    {0, 0, 0, 0, 0, 0, 0, 0, 0},               // black
    {255, 0, 0, 0, 240, 120, 255, 0, 0},       // red
    {0, 255, 0, 80, 240, 120, 0, 255, 0},      // green
    {0, 0, 255, 160, 240, 120, 0, 0, 255},     // blue
    {255, 255, 0, 40, 240, 120, 254, 255, 0},  // yellow: 2/3 of 255 truncates
    {0, 255, 255, 120, 240, 120, 0, 254, 255}, // cyan
    {255, 0, 255, 200, 240, 120, 255, 0, 254}, // magenta
    {128, 128, 128, 0, 0, 120, 127, 127, 127}, // grey: luminosity 120 is 127.5, truncated
    {255, 0, 1, 239, 240, 120, 255, 0, 6},     // hue 239.8 rounds to 240, given as 239
    {200, 100, 50, 13, 144, 118, 200, 99, 50},
    {12, 34, 56, 140, 155, 32, 12, 33, 55},
};

} // namespace

TEST(ColorHsl, BytesAndBackFollowTheTable)
{
    for (const CHslCase& c : kHslCases) {
        SCOPED_TRACE(testing::Message() << c.r << ',' << c.g << ',' << c.b);
        uint8_t h = 0;
        uint8_t s = 0;
        uint8_t l = 0;
        RGBtoHSLBytes(RgbToColorref(c.r, c.g, c.b), h, s, l);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(l, c.l);
        EXPECT_EQ(HSLtoRGB(h, s, l), RgbToColorref(c.r2, c.g2, c.b2));
    }
}

TEST(ColorHsl, GreyAndRedFromHslTruncate)
{
    EXPECT_EQ(HSLtoRGB(0, 0, 120), RgbToColorref(127, 127, 127));
    EXPECT_EQ(HSLtoRGB(0, 240, 120), RgbToColorref(255, 0, 0));
    EXPECT_EQ(HSLtoRGB(0, 0, 240), RgbToColorref(255, 255, 255));
    // Values past the scale stay colours instead of wrapping round a byte.
    EXPECT_EQ(HSLtoRGB(0, 0, 480), RgbToColorref(255, 255, 255));
}

// Through the unrounded form, every colour comes back within the one step truncation takes.
TEST(ColorHsl, RoundTripLosesAtMostOneStep)
{
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                double h = 0;
                double s = 0;
                double l = 0;
                RGBtoHSL(RgbToColorref(r, g, b), h, s, l);
                ASSERT_GE(h, 0);
                ASSERT_LT(h, 240);
                const uint32_t back = HSLtoRGB(h, s, l);
                ASSERT_LE(std::abs(ColorrefRed(back) - r), 1) << r << ',' << g << ',' << b;
                ASSERT_LE(std::abs(ColorrefGreen(back) - g), 1) << r << ',' << g << ',' << b;
                ASSERT_LE(std::abs(ColorrefBlue(back) - b), 1) << r << ',' << g << ',' << b;
            }
}

TEST(ColorHsl, HueToRgbWrapsTheHue)
{
    EXPECT_DOUBLE_EQ(HueToRGB(0, 1, -0.5), HueToRGB(0, 1, 0.5));
    EXPECT_DOUBLE_EQ(HueToRGB(0, 1, 1.5), HueToRGB(0, 1, 0.5));
    EXPECT_DOUBLE_EQ(HueToRGB(0.2, 0.8, 0.1), 0.2 + 0.6 * 0.1 * 6);
    EXPECT_DOUBLE_EQ(HueToRGB(0.2, 0.8, 0.4), 0.8);
    EXPECT_DOUBLE_EQ(HueToRGB(0.2, 0.8, 0.9), 0.2);
}
