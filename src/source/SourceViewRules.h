#pragma once
// The layout rules of the source views that are not drawing: the width of
// the line-number gutter, the text's left margin, tab stops, and how far
// "go to line" scrolls.

#include <cstdint>

namespace lumo {

class CLineIndexMap;

// The gutter holds as many "0" characters as the line count has digits plus
// one, and never fewer than five: 123 lines take five, 123456 lines seven.
int GutterZeroCount(int64_t lineCount);
// The gutter's width from the width of those "0" characters in the view font.
inline int GutterWidth(int zeroTextWidth) { return zeroTextWidth + 2; }
// Where the text starts: 10 pixels from the left, right of the gutter when
// line numbers are on.
inline int TextLeftMargin(bool lineNumbers, int gutterWidth) { return lineNumbers ? gutterWidth + 10 : 10; }

// The distance between tab stops: tab size times the width of "#" in the view
// font. A tab size below 1 counts as 1, so that a tab still moves the text on.
int TabStopDistance(int hashWidth, int32_t tabSize);

// The display line that "go to line" moves to: the last display line of the
// source line when the display wraps (the map is in use and holds the line),
// else the line itself; -1 when the display has no such line.
int64_t GoToLineTarget(int64_t sourceLine, int64_t displayLineCount, const CLineIndexMap* map);

// Lines to scroll (negative: up) so that the line becomes visible: a line
// above the first visible one ends a third of the visible lines below the
// top, a line below the last visible one a third above the bottom; a visible
// line does not move.
int64_t GoToLineScroll(int64_t line, int64_t firstVisible, int64_t lastVisible);

}  // namespace lumo
