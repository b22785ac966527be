#pragma once
// Puts copied rows on the clipboard as Unicode text, replacing what it held.

#include <QString>

namespace lumo::ui {

// 0 when the clipboard took the text, else the resource text number of the
// failure (20189 no clipboard, 20190 the clipboard did not take the data).
int PutTextOnClipboard(const QString& text);

}  // namespace lumo::ui
