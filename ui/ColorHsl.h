#pragma once
// Hue, saturation and luminosity on the 0-240 scale of the colour chooser, with the
// chooser's own rounding: bytes round to the nearest, colours truncate toward zero. No
// widgets here, so the arithmetic is tested as a table.
//
// Colours are 0x00BBGGRR: red in the low byte.

#include <cstdint>

constexpr uint32_t RgbToColorref(int red, int green, int blue)
{
    return static_cast<uint32_t>(red & 0xFF) | (static_cast<uint32_t>(green & 0xFF) << 8)
        | (static_cast<uint32_t>(blue & 0xFF) << 16);
}
constexpr int ColorrefRed(uint32_t colour) { return static_cast<int>(colour & 0xFF); }
constexpr int ColorrefGreen(uint32_t colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int ColorrefBlue(uint32_t colour) { return static_cast<int>((colour >> 16) & 0xFF); }

// The largest value of each scale.
constexpr int kHslMax = 240;
// 240 would be red again: the hue in bytes stops one short.
constexpr int kHueByteMax = 239;

void RGBtoHSL(uint32_t colour, double& h, double& s, double& l);
void RGBtoHSLBytes(uint32_t colour, uint8_t& h, uint8_t& s, uint8_t& l);
uint32_t HSLtoRGB(double h, double s, double l);
// One channel from the two levels and a hue offset on the 0-1 scale.
double HueToRGB(double m1, double m2, double h);
