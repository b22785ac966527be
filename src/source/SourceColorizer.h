#pragma once
// The colouring of a source view: which colour type every character of every
// line has. Step lines take their step's state colour (one step per line, in
// line order), code that the preprocessor left out is greyed by the source's
// conditional directive table, and the rest is coloured by the syntax
// scanner. A scheme in mode 3 colours nothing.
//
// The colours of a line depend on the state the lines before it left: the
// open comment or literal, the next step, the place in the directive table.
// Prepare() walks the text once and keeps that state every 256 lines (or
// sooner, after 64 Ki characters of long lines), so any line is coloured on
// demand from the checkpoint before it, never rescanning more than that: a
// few bytes per 256 lines, and a view colours only the lines it shows.

#include "source/SourceLanguageKind.h"
#include "source/CStepColorAttr.h"
#include "source/ColorRun.h"
#include "source/ISourceLines.h"
#include "source/KeywordGroup.h"
#include "source/SourceLineScanner.h"
#include "source/UserKeywordMatcher.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class CSyntaxEdit;
class IProgress;

// Resource texts of the source views.
inline constexpr int kTextNoSuchLine = 20472;       // go to a line the text does not have
inline constexpr int kTextDirectiveWarning = 20536;  // a directive right after a multi-line comment or string
inline constexpr const char* kFileOpenErrorText = "File open error!";

// What the colouring needs to know of the shown source besides its text.
struct SourceColorInput {
    SourceLanguageKind languageKind = kLanguageOther;
    std::vector<CStepColorAttr> steps;  // in ascending line order
    std::vector<bool> directives;       // the source's conditional directive table
    bool inactiveCodeSwitch = false;    // the source's (or its profile's) switch
    bool projectAnalysed = false;       // executed steps count only then
};

class SourceColorizer {
public:
    static constexpr int64_t kCheckpointLines = 256;
    static constexpr size_t kCheckpointUnits = 65536;

    // The scheme's mode and keyword sets are taken now; the text must outlive
    // the colourizer.
    SourceColorizer(const ISourceLines& lines, const CSyntaxEdit& scheme, SourceColorInput input);

    enum class PassResult { Colored, Plain, Cancelled };
    // Walks the text once. Plain: the scheme colours nothing (mode 3).
    // Cancelled: progress asked to stop; the text stays plain. Progress texts
    // name the document title.
    PassResult Prepare(IProgress* progress = nullptr, const std::string& title = {});

    // True once Prepare() coloured the text.
    bool IsColored() const { return m_colored; }
    // The 0-based line of a conditional directive that follows the end of a
    // multi-line comment or string: the directive table cannot be trusted, so
    // the pass went on without inactive regions. The caller shows text 20536
    // and empties the source's table so that later passes do without it too.
    std::optional<int64_t> DirectiveWarningLine() const { return m_warningLine; }
    // The states kept by Prepare(): what the colouring holds besides its input.
    size_t CheckpointCount() const { return m_checkpoints.size(); }

    // The runs of lines [first, first + count) (within the text), each
    // without its line end. Before Prepare(), in mode 3 or after a cancel,
    // every line is one plain-text run. Lines asked for in order continue
    // from the last one; the colourizer keeps that place, so one thread at a
    // time may ask.
    using LineVisitor = std::function<void(int64_t line, const ColorRuns& runs)>;
    void ColorLines(int64_t first, int64_t count, const LineVisitor& visit);
    ColorRuns ColorLine(int64_t line);

private:
    // The state at a line's start.
    struct PassState {
        uint32_t carry = 0;
        uint32_t nextStep = 0;
        uint32_t nextDirective = 0;
        bool inactive = false;
        bool tracking = false;
    };

    // Colours one line (runs may be null) and moves the state past it.
    void ColorOneLine(int64_t index, std::u16string_view line, PassState& state, ColorRuns* runs);
    void TrackDirective(int64_t index, std::u16string_view line, PassState& state, bool& startsInactiveRun);
    void ColorStepLine(const CStepColorAttr& attr, std::u16string_view line, PassState& state, ColorRuns* runs);
    PassState StateAt(int64_t line);

    const ISourceLines& m_lines;
    bool m_colorsNothing;
    SourceColorInput m_input;
    bool m_tracksDirectives;
    ScanLanguage m_language;
    UserKeywordMatcher m_keywords;
    SourceLineScanner m_scanner;
    std::array<KeywordGroup, kColorTypeCount> m_callGroups;  // by colour type

    bool m_colored = false;
    std::optional<int64_t> m_warningLine;
    struct Checkpoint {
        int64_t line;
        PassState state;  // at the line's start
    };
    std::vector<Checkpoint> m_checkpoints;  // in line order, the first at line 0
    int64_t m_cursorLine = -1;             // the state just after the last coloured line
    PassState m_cursorState;
};

}  // namespace lumo
