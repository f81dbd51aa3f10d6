/*
 * Converts between 0x00BBGGRR colours and hue, saturation and luminosity on the 0-240 scale, in
 * doubles and in rounded bytes. HSLtoRGB builds each channel from two levels through HueToRGB,
 * with red and blue offset a third of a turn either side of the hue.
 */
#include "ui/ColorHsl.h"

#include <algorithm>

void RGBtoHSL(uint32_t colour, double& h, double& s, double& l)
{
    const double r = ColorrefRed(colour) / 255.0;
    const double g = ColorrefGreen(colour) / 255.0;
    const double b = ColorrefBlue(colour) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double lum = (max + min) / 2;
    double hue = 0;
    double sat = 0;
    if (max != min) {
        const double d = max - min;
        // Example: green 0x00FF00 has max 1 and min 0, so lum is 0.5, sat 1 and hue (0 - 0) / 1 +
        // 2 = 2, a third of a turn: 80, 240, 120 on the 240 scale.
        sat = lum >= 0.5 ? d / (2 - max - min) : d / (max + min);
        if (r == max)
            hue = (g - b) / d;
        else if (g == max)
            hue = (b - r) / d + 2;
        else
            hue = (r - g) / d + 4;
        hue /= 6;
        // A red with more blue than green gives a negative hue, which is moved into 0-1 here.
        if (hue < 0)
            hue += 1;
    }
    h = hue * kHslMax;
    s = sat * kHslMax;
    l = lum * kHslMax;
}

void RGBtoHSLBytes(uint32_t colour, uint8_t& h, uint8_t& s, uint8_t& l)
{
    double hue = 0;
    double sat = 0;
    double lum = 0;
    RGBtoHSL(colour, hue, sat, lum);
    // A hue just under a full turn, such as 239.8, rounds to 240 and is held at 239.
    h = static_cast<uint8_t>(std::min(static_cast<int>(hue + 0.5), kHueByteMax));
    s = static_cast<uint8_t>(std::min(static_cast<int>(sat + 0.5), kHslMax));
    l = static_cast<uint8_t>(std::min(static_cast<int>(lum + 0.5), kHslMax));
}

double HueToRGB(double m1, double m2, double h)
{
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    if (6 * h < 1)
        return m1 + (m2 - m1) * h * 6;
    if (2 * h < 1)
        return m2;
    if (3 * h < 2)
        return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
    return m1;
}

namespace {

// Values are truncated: 0.5 gives 127, so the grey of luminosity 120 is 0x7F7F7F.
int ChannelByte(double value) { return std::clamp(static_cast<int>(value * 255), 0, 255); }

} // namespace

uint32_t HSLtoRGB(double h, double s, double l)
{
    const double sat = s / kHslMax;
    const double lum = l / kHslMax;
    double red = lum;
    double green = lum;
    double blue = lum;
    if (sat != 0) {
        // Example: hue 0, saturation 240 and luminosity 120 give m2 = 1 and m1 = 0. Red reads hue
        // 1/3, where 2h < 1 returns m2, while green and blue give 0, so the colour is 0x0000FF.
        const double m2 = lum > 0.5 ? lum + sat - lum * sat : lum * (1 + sat);
        const double m1 = 2 * lum - m2;
        const double hue = h / kHslMax;
        red = HueToRGB(m1, m2, hue + 1.0 / 3.0);
        green = HueToRGB(m1, m2, hue);
        blue = HueToRGB(m1, m2, hue - 1.0 / 3.0);
    }
    return RgbToColorref(ChannelByte(red), ChannelByte(green), ChannelByte(blue));
}
