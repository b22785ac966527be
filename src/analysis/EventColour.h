#pragma once
// Colours of event definitions: a hue-luminance-saturation triple on the
// 0..240 scales the host's colour dialogs use, turned into a 0x00BBGGRR colour.

#include <cstdint>

namespace lumo {

// A definition without a colour holds this value.
inline constexpr uint32_t kNoEventColour = 0xFFFFFF;
// New event colours: the hue steps on, luminance and saturation stay.
inline constexpr int kEventLuminance = 224;
inline constexpr int kEventSaturation = 208;

uint32_t ColourFromHls(int hue, int luminance, int saturation);

}  // namespace lumo
