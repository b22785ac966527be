/*
 * Builds and answers the map between display lines and source lines. Build asks the display only
 * once whether any line is wrapped and keeps that answer until Clear. Only a wrapping display gets
 * the two tables, both filled in one pass; otherwise the lookups pass numbers through unchanged.
 */
#include "source/CLineIndexMap.h"

#include "platform/Exceptions.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace lumo {

namespace {

constexpr int32_t kProgressEvery = 100;

bool EndsSourceLine(const std::u16string& text)
{
    return !text.empty() && (text.back() == u'\r' || text.back() == u'\n');
}

void ReportStep(const LineMapProgress& progress, const char* what, int32_t line, int32_t count)
{
    if (progress && line % kProgressEvery == 0 && count > 0)
        progress(static_cast<int32_t>(int64_t(line) * 100 / count), FormatText(what, {line, count}));
}

}  // namespace

void CLineIndexMap::Clear()
{
    m_wraps.reset();
    m_sourceOfDisplay.clear();
    m_lastDisplayOfSource.clear();
}

void CLineIndexMap::Build(const IDisplayLines& display, const LineMapProgress& progress)
{
    if (!m_wraps)
        m_wraps = CheckWraps(display, progress);
    m_sourceOfDisplay.clear();
    m_lastDisplayOfSource.clear();
    if (*m_wraps)
        BuildMap(display, progress);
}

bool CLineIndexMap::CheckWraps(const IDisplayLines& display, const LineMapProgress& progress) const
{
    if (progress)
        progress(0, {});
    const int32_t count = display.DisplayLineCount();
    bool wraps = false;
    // The last display line is not checked, so a final source line without a line end does not
    // count as wrapped; e.g. lines "ab\n", "cd", "ef\n" wrap because of "cd".
    for (int32_t line = 0; line + 1 < count && !wraps; ++line) {
        ReportStep(progress, "Check LineIndexMap: (%d/%d)", line, count);
        wraps = !EndsSourceLine(display.DisplayLineText(line));
    }
    if (progress)
        progress(-1, {});
    return wraps;
}

void CLineIndexMap::BuildMap(const IDisplayLines& display, const LineMapProgress& progress)
{
    if (progress)
        progress(0, {});
    const int32_t count = display.DisplayLineCount();
    m_sourceOfDisplay.reserve(static_cast<size_t>(std::max(count, 0)));
    int32_t source = 0;
    for (int32_t line = 0; line < count; ++line) {
        ReportStep(progress, "Update LineIndexMap: (%d/%d)", line, count);
        // For "ab\n", "cd", "ef\n" this gives source lines [0, 1, 1] and last display lines [0,
        // 2]. The source number rises only after a display line that ends in a line end.
        m_sourceOfDisplay.push_back(source);
        // The first piece of a source line appends its entry; each later piece overwrites it,
        // leaving the last.
        if (static_cast<int32_t>(m_lastDisplayOfSource.size()) <= source)
            m_lastDisplayOfSource.push_back(line);
        else
            m_lastDisplayOfSource[static_cast<size_t>(source)] = line;
        if (EndsSourceLine(display.DisplayLineText(line)))
            ++source;
    }
    if (progress)
        progress(-1, {});
}

int32_t CLineIndexMap::SourceLineOf(int32_t displayLine) const
{
    // Without a map the number passes through unchecked.
    if (!InUse())
        return displayLine;
    if (displayLine < 0 || displayLine >= DisplayLineCount())
        throw InvalidArgumentException("display line " + std::to_string(displayLine) + " is outside the line map");
    return m_sourceOfDisplay[static_cast<size_t>(displayLine)];
}

int32_t CLineIndexMap::LastDisplayLineOf(int32_t sourceLine) const
{
    if (!InUse())
        return sourceLine;
    if (sourceLine < 0 || sourceLine >= SourceLineCount())
        throw InvalidArgumentException("source line " + std::to_string(sourceLine) + " is outside the line map");
    return m_lastDisplayOfSource[static_cast<size_t>(sourceLine)];
}

}  // namespace lumo
