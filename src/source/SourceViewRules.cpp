/*
 * Plain layout arithmetic for the source views: gutter digits, tab stops, the target line of "go
 * to line" and the scroll distance to reach it.
 */
#include "source/SourceViewRules.h"

#include "source/CLineIndexMap.h"

#include <algorithm>

namespace lumo {

int GutterZeroCount(int64_t lineCount)
{
    constexpr int kFewestDigits = 4;
    int digits = 1;
    // This counts the digits of the line count, with a negative count read as 0. For 123456 lines:
    // 6 digits, at least 4, plus 1 gives 7. For 0 lines: 1 digit, raised to 4, plus 1 gives 5.
    for (int64_t rest = std::max<int64_t>(lineCount, 0) / 10; rest > 0; rest /= 10)
        ++digits;
    return std::max(digits, kFewestDigits) + 1;
}

int TabStopDistance(int hashWidth, int32_t tabSize) { return hashWidth * std::max<int32_t>(tabSize, 1); }

int64_t GoToLineTarget(int64_t sourceLine, int64_t displayLineCount, const CLineIndexMap* map)
{
    int64_t line = sourceLine;
    // The map is used only when it is in use and holds the line. A line outside the map is checked
    // as it stands.
    if (map != nullptr && map->InUse() && line >= 0 && line < map->SourceLineCount())
        line = map->LastDisplayLineOf(static_cast<int32_t>(line));
    return line >= 0 && line < displayLineCount ? line : -1;
}

int64_t GoToLineScroll(int64_t line, int64_t firstVisible, int64_t lastVisible)
{
    const int64_t third = (lastVisible - firstVisible + 1) / 3;
    if (line < firstVisible)
        return line - third - firstVisible;
    if (line > lastVisible)
        return line + third - lastVisible;
    return 0;
}

}  // namespace lumo
