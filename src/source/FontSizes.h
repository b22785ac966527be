#pragma once
// The point sizes of the source views' font, chosen by the font size index of
// the environment settings.

namespace lumo {

inline constexpr int kFontSizeCount = 17;

// 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72 for the
// indices 0 to 16. An index above 16 gives 16 points (not the last size) and a
// negative index 0 points: the host treats the index the same way, and every
// use of it must agree.
int FontPointsForIndex(int index);

}  // namespace lumo
