#include "source/SourceColorizer.h"

#include "platform/IProgress.h"
#include "platform/TextFormat.h"
#include "source/CSyntaxEdit.h"
#include "source/DirectiveLine.h"

#include <algorithm>

namespace lumo {

namespace {

constexpr int32_t kPlainMode = 3;  // the scheme shows the text without colours

void PaintLine(ColorRuns* runs, std::u16string_view line, ColorType type)
{
    if (runs != nullptr)
        AppendColorRun(*runs, 0, static_cast<uint32_t>(line.size()), type);
}

bool TracksDirectives(const SourceColorInput& input)
{
    // Inactive code is greyed only for C and C++ kinds that have a non-empty table and the switch
    // on. Otherwise state.inactive never becomes true.
    const bool cFamily = input.languageKind == kLanguageC || input.languageKind == kLanguageCpp;
    return cFamily && !input.directives.empty() && input.inactiveCodeSwitch;
}

}  // namespace

SourceColorizer::SourceColorizer(const ISourceLines& lines, const CSyntaxEdit& scheme, SourceColorInput input)
    : m_lines(lines),
      m_colorsNothing(scheme.Mode() == kPlainMode),
      m_input(std::move(input)),
      m_tracksDirectives(TracksDirectives(m_input)),
      m_language(ScanLanguageOfKind(m_input.languageKind)),
      m_keywords(scheme.Settings()),
      m_scanner(m_language, m_keywords)
{
    // Groups are built only for these four colours. ColorStepLine indexes m_callGroups by the
    // colour that FunctionCallColor returns.
    for (ColorType color : {ColorType::ExecutedStep, ColorType::Step, ColorType::StepMark1, ColorType::UncheckedStep})
        m_callGroups[static_cast<size_t>(color)] = FunctionCallGroup(m_language, color);
}

SourceColorizer::PassResult SourceColorizer::Prepare(IProgress* progress, const std::string& title)
{
    // Resetting first means that a plain or cancelled result leaves ColorLines on its plain path.
    m_colored = false;
    m_warningLine.reset();
    m_checkpoints.clear();
    m_cursorLine = -1;
    if (m_colorsNothing)
        return PassResult::Plain;
    const int64_t count = m_lines.LineCount();
    m_checkpoints.reserve(static_cast<size_t>(count / kCheckpointLines + 1));
    // At most 100 progress reports, one every hundredth of the lines.
    const int64_t progressStep = std::max<int64_t>(count / 100, 1);
    int64_t progressMark = progressStep;
    PassState state;
    state.tracking = m_tracksDirectives;
    size_t unitsSinceCheckpoint = 0;
    for (int64_t index = 0; index < count; ++index) {
        // The checkpoint is stored before the line is coloured, so it holds the state at that
        // line's start. Index 0 always gets a checkpoint, so StateAt always finds one at or before
        // its line.
        if (index == 0 || index - m_checkpoints.back().line >= kCheckpointLines ||
            unitsSinceCheckpoint >= kCheckpointUnits) {
            m_checkpoints.push_back({index, state});
            unitsSinceCheckpoint = 0;
        }
        const std::u16string_view line = m_lines.Line(index);
        unitsSinceCheckpoint += line.size();
        ColorOneLine(index, line, state, nullptr);
        const int64_t number = index + 1;
        if (progress == nullptr || number < progressMark)
            continue;
        progressMark += progressStep;
        progress->SetText(FormatText("ChangeTextColor: %s(%d/%d)", {title, number, count}));
        if (!progress->Report(static_cast<int>(number * 100 / count))) {
            // m_colored stays false after a cancel, so ColorLines never calls StateAt on the
            // emptied list.
            m_checkpoints.clear();
            return PassResult::Cancelled;
        }
    }
    m_colored = true;
    return PassResult::Colored;
}

void SourceColorizer::ColorOneLine(int64_t index, std::u16string_view line, PassState& state, ColorRuns* runs)
{
    bool startsInactiveRun = false;
    // The nextDirective bound stops table reads once every entry has been used.
    if (state.tracking && state.nextDirective < m_input.directives.size() && MayHoldDirective(line))
        TrackDirective(index, line, state, startsInactiveRun);
    const std::vector<CStepColorAttr>& steps = m_input.steps;
    // A step whose line has come colours at most this one line; a second step
    // on the same line waits for the next line that can take it.
    const bool stepDue = state.nextStep < steps.size() && index + 1 >= steps[state.nextStep].line;
    // A line that starts inside a comment or literal is still scanned, so the carry stays right.
    // The directive that opens an inactive run is also scanned normally.
    if (state.inactive && state.carry == 0 && !startsInactiveRun) {
        PaintLine(runs, line, ColorType::InactiveCode);
        // A due step is used up here without being coloured.
        state.nextStep += stepDue;
        return;
    }
    if (stepDue && state.carry == 0) {
        ColorStepLine(steps[state.nextStep++], line, state, runs);
        return;
    }
    // Inside a multi-line comment or literal a step keeps the text's colour.
    state.nextStep += stepDue;
    state.carry = m_scanner.ScanLine(line, state.carry, nullptr, runs);
}

void SourceColorizer::TrackDirective(int64_t index, std::u16string_view line, PassState& state,
                                     bool& startsInactiveRun)
{
    // The carry tells the normaliser whether the line starts inside a comment or string.
    const NormalisedDirective directive = NormaliseDirectiveLine(line, state.carry);
    if (!IsConditionalDirective(directive.code))
        return;
    if (directive.carriedEnded) {
        // The table was made without the comment or string that ends here, so
        // its entries from here on are out of step. Leaving an inactive
        // region open would grey the rest of the text: close it too.
        if (!m_warningLine)
            m_warningLine = index;
        state.tracking = false;
        state.inactive = false;
        return;
    }
    // Each conditional directive uses one table entry, in order. True opens or continues an
    // inactive region, and false ends it. startsInactiveRun is set only when the state goes from
    // active to inactive.
    if (m_input.directives[state.nextDirective++]) {
        startsInactiveRun = !state.inactive;
        state.inactive = true;
    } else {
        state.inactive = false;
    }
}

void SourceColorizer::ColorStepLine(const CStepColorAttr& attr, std::u16string_view line, PassState& state,
                                    ColorRuns* runs)
{
    if (!attr.functionCall) {
        // The line is painted, not scanned, so state.carry stays 0 from the check in ColorOneLine.
        PaintLine(runs, line, StepLineColor(attr, m_input.projectAnalysed));
        return;
    }
    // Only the test point call takes the step's colour; the rest of the line
    // is scanned as usual.
    const KeywordGroup& group = m_callGroups[static_cast<size_t>(FunctionCallColor(attr, m_input.projectAnalysed))];
    // The scan starts from carry 0, because a step line is chosen only when the carry is 0.
    state.carry = m_scanner.ScanLine(line, 0, &group, runs);
}

SourceColorizer::PassState SourceColorizer::StateAt(int64_t line)
{
    const auto after = std::upper_bound(m_checkpoints.begin(), m_checkpoints.end(), line,
                                        [](int64_t l, const Checkpoint& c) { return l < c.line; });
    int64_t from = std::prev(after)->line;
    PassState state = std::prev(after)->state;
    // The cursor is used only when it lies between that checkpoint and the target, so calls made
    // in order replay nothing.
    if (m_cursorLine > from && m_cursorLine <= line) {
        from = m_cursorLine;
        state = m_cursorState;
    }
    for (int64_t index = from; index < line; ++index)
        ColorOneLine(index, m_lines.Line(index), state, nullptr);
    return state;
}

void SourceColorizer::ColorLines(int64_t first, int64_t count, const LineVisitor& visit)
{
    const int64_t total = m_lines.LineCount();
    first = std::clamp<int64_t>(first, 0, total);
    // A negative count counts as 0, and the range is cut at the text's end.
    const int64_t end = std::clamp<int64_t>(first + std::max<int64_t>(count, 0), first, total);
    ColorRuns runs;
    if (!m_colored) {
        for (int64_t index = first; index < end; ++index) {
            runs.clear();
            AppendColorRun(runs, 0, static_cast<uint32_t>(LineContentLength(m_lines.Line(index))),
                           ColorType::PlainText);
            visit(index, runs);
        }
        return;
    }
    if (first == end)
        return;
    PassState state = StateAt(first);
    for (int64_t index = first; index < end; ++index) {
        const std::u16string_view line = m_lines.Line(index);
        const uint32_t contentLength = static_cast<uint32_t>(LineContentLength(line));
        runs.clear();
        ColorOneLine(index, line, state, &runs);
        // Clipping to the content length keeps the line end out of the runs.
        ClipColorRuns(runs, contentLength);
        visit(index, runs);
    }
    // A following call that starts at end continues from this state without a replay.
    m_cursorLine = end;
    m_cursorState = state;
}

ColorRuns SourceColorizer::ColorLine(int64_t line)
{
    ColorRuns result;
    // For a line outside the text, visit is never called and the result stays empty.
    ColorLines(line, 1, [&](int64_t, const ColorRuns& runs) { result = runs; });
    return result;
}

}  // namespace lumo
