#pragma once
// The map between the lines of a word-wrapping source display and the source
// lines they show. Whether the display wraps at all is checked once, at the
// first build; a display that does not wrap needs no map (display line and
// source line are the same).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

// What the map needs of a display: its lines as laid out, each with the line
// end it carries (a wrapped piece carries none).
class IDisplayLines {
public:
    virtual ~IDisplayLines() = default;
    virtual int32_t DisplayLineCount() const = 0;
    virtual std::u16string DisplayLineText(int32_t displayLine) const = 0;
};

// Progress of a check or build: 0 at the start, the percentage with a text
// every 100 lines, -1 at the end.
using LineMapProgress = std::function<void(int32_t progress, const std::string& text)>;

class CLineIndexMap {
public:
    // Without a progress function nothing is reported.
    void Build(const IDisplayLines& display, const LineMapProgress& progress = {});
    void Clear();

    // True when the display wraps lines and the map is in use.
    bool InUse() const { return m_wraps.value_or(false); }
    int32_t DisplayLineCount() const { return static_cast<int32_t>(m_sourceOfDisplay.size()); }
    int32_t SourceLineCount() const { return static_cast<int32_t>(m_lastDisplayOfSource.size()); }

    // The source line a display line shows; the display line itself when the
    // map is not in use. Throws InvalidArgumentException outside the map.
    int32_t SourceLineOf(int32_t displayLine) const;
    // The last display line of a source line, likewise.
    int32_t LastDisplayLineOf(int32_t sourceLine) const;

private:
    bool CheckWraps(const IDisplayLines& display, const LineMapProgress& progress) const;
    void BuildMap(const IDisplayLines& display, const LineMapProgress& progress);

    std::optional<bool> m_wraps;  // answered by the first build
    std::vector<int32_t> m_sourceOfDisplay;
    std::vector<int32_t> m_lastDisplayOfSource;
};

}  // namespace lumo
