/*
 * Looks up the point size in a fixed 17-entry table after handling out-of-range indices.
 */
#include "source/FontSizes.h"

namespace lumo {

int FontPointsForIndex(int index)
{
    static constexpr int kPoints[kFontSizeCount] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    if (index < 0)
        return 0;
    if (index >= kFontSizeCount)
        return 16;
    return kPoints[index];
}

}  // namespace lumo
