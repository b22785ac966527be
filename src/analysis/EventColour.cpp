#include "analysis/EventColour.h"

namespace lumo {
namespace {

constexpr int kScale = 240;  // hue, luminance and saturation run 0..240
constexpr int kRgbMax = 255;

// One colour channel from the two magnitudes and a hue that may lie a third
// of the circle off either side.
int HueToChannel(int low, int high, int hue)
{
    if (hue < 0)
        hue += kScale;
    if (hue > kScale)
        hue -= kScale;
    if (hue < kScale / 6)
        return low + ((high - low) * hue + kScale / 12) / (kScale / 6);
    if (hue < kScale / 2)
        return high;
    if (hue < kScale * 2 / 3)
        return low + ((high - low) * (kScale * 2 / 3 - hue) + kScale / 12) / (kScale / 6);
    return low;
}

int ToRgb(int channel) { return (channel * kRgbMax + kScale / 2) / kScale; }

}  // namespace

uint32_t ColourFromHls(int hue, int luminance, int saturation)
{
    int r, g, b;
    if (saturation == 0) {
        r = g = b = luminance * kRgbMax / kScale;
    } else {
        int high = luminance <= kScale / 2
                       ? (luminance * (kScale + saturation) + kScale / 2) / kScale
                       : luminance + saturation - (luminance * saturation + kScale / 2) / kScale;
        int low = 2 * luminance - high;
        r = ToRgb(HueToChannel(low, high, hue + kScale / 3));
        g = ToRgb(HueToChannel(low, high, hue));
        b = ToRgb(HueToChannel(low, high, hue - kScale / 3));
    }
    auto clamp = [](int v) { return uint32_t(v < 0 ? 0 : v > kRgbMax ? kRgbMax : v); };
    return clamp(r) | clamp(g) << 8 | clamp(b) << 16;
}

}  // namespace lumo
