// The colouring of a source view: step lines (one step per line, in line
// order), function-call steps, inactive preprocessor regions from the
// directive table, mode 3, and lines coloured on demand.

#include "source/ColoringTestSupport.h"
#include "source/ScanCarry.h"

#include "platform/IProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace lumo {
namespace {

using test::ColorText;
using test::LanguageInput;
using Lines = std::vector<std::string>;

// The defaults are a checked step with nothing executed or marked, so tests name only the fields
// they change.
struct StepState {
    bool checked = true;
    bool executed = false;
    bool mark1 = false;
    bool mark2 = false;
};

// The line is 1-based, as the step tests use it.
CStepColorAttr Step(int32_t line, StepState state = {}, bool functionCall = false)
{
    CStepColorAttr attr;
    attr.line = line;
    attr.checked = state.checked;
    attr.executed = state.executed;
    attr.mark1 = state.mark1;
    attr.mark2 = state.mark2;
    attr.functionCall = functionCall;
    return attr;
}

SourceColorInput WithSteps(SourceLanguageKind kind, std::vector<CStepColorAttr> steps, bool analysed = false)
{
    SourceColorInput input = LanguageInput(kind);
    input.steps = std::move(steps);
    input.projectAnalysed = analysed;
    return input;
}

// The inactive-code switch is turned on here because regions are greyed only with it.
SourceColorInput WithDirectives(std::vector<bool> directives, SourceLanguageKind kind = kLanguageC)
{
    SourceColorInput input = LanguageInput(kind);
    input.directives = std::move(directives);
    input.inactiveCodeSwitch = true;
    return input;
}

// settings is declared before scheme, so it exists when scheme is built. The mode-3 test changes
// settings afterwards and scheme sees the change.
class SourceColorizerTest : public ::testing::Test {
protected:
    Lines Color(const std::string& text, const SourceColorInput& input) { return ColorText(text, input, scheme); }

    SyntaxColorSettings settings;
    CSyntaxEdit scheme{settings};
};

TEST_F(SourceColorizerTest, OneStepColoursOneLine)
{
    // Two steps on line 2: the second one colours line 3.
    EXPECT_EQ(Color("a;\nb;\nc;\nd;", WithSteps(kLanguageC, {Step(2), Step(2, {.checked = false})})),
              (Lines{"P{a;}", "S{b;}", "U{c;}", "P{d;}"}));
    // A step before the first line colours the first line; one past the end colours nothing.
    EXPECT_EQ(Color("a;\nb;", WithSteps(kLanguageC, {Step(0), Step(9)})), (Lines{"S{a;}", "P{b;}"}));
}

// Unchecked overrides every other state. Executed counts only when the project is analysed, and it
// wins over mark 1. Mark 2 colours a whole step line, but a call on that line takes the executed
// or plain step colour.
TEST_F(SourceColorizerTest, StepColoursByState)
{
    struct Case {
        StepState state;
        bool analysed;
        ColorType line;  // a step line
        ColorType call;  // the call on a function-call step line
    } const cases[] = {
        {{}, false, ColorType::Step, ColorType::Step},
        {{.checked = false, .executed = true, .mark1 = true, .mark2 = true}, true, ColorType::UncheckedStep,
         ColorType::UncheckedStep},
        {{.executed = true}, true, ColorType::ExecutedStep, ColorType::ExecutedStep},
        {{.executed = true}, false, ColorType::Step, ColorType::Step},  // not analysed: executed means nothing
        {{.mark1 = true}, false, ColorType::StepMark1, ColorType::StepMark1},
        {{.executed = true, .mark1 = true}, true, ColorType::ExecutedStep, ColorType::ExecutedStep},
        {{.mark2 = true}, false, ColorType::StepMark2, ColorType::Step},  // mark 2 only for whole lines
        {{.executed = true, .mark2 = true}, true, ColorType::StepMark2, ColorType::ExecutedStep},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepLineColor(Step(1, c.state), c.analysed), c.line);
        EXPECT_EQ(FunctionCallColor(Step(1, c.state), c.analysed), c.call);
    }
}

TEST_F(SourceColorizerTest, StepLineInsideBlockCommentKeepsTheCommentColour)
{
    // The steps of lines 2 and 3 are used up inside the comment; line 4 stays plain.
    EXPECT_EQ(Color("/* a\nstep\n*/\nx;", WithSteps(kLanguageC, {Step(2), Step(3)})),
              (Lines{"C{/* a}", "C{step}", "C{*/}", "P{x;}"}));
}

// Only the call names are coloured, never the dot or the arguments. The name must match the
// language, and in C case is ignored. The scan goes on after the call, so a comment opened on that
// line carries into the next one.
TEST_F(SourceColorizerTest, FunctionCallStepsColourOnlyTheCall)
{
    const StepState executed{.executed = true};
    struct Case {
        const char* what;
        SourceLanguageKind language;
        StepState state;
        const char* text;
        Lines expected;
    } const cases[] = {
        {"Java: both halves, the dot stays plain", kLanguageJava, executed,
         "  MxTestPointDriver.MxTestPointMethodCall(1); // c",
         {"P{  }E{MxTestPointDriver}P{.}E{MxTestPointMethodCall}P{(1); }C{// c}"}},
        {"C# likewise", kLanguageCSharp, {}, "MxTestPointDriver.MxTestPointMethodCall(2);",
         {"S{MxTestPointDriver}P{.}S{MxTestPointMethodCall}P{(2);}"}},
        {"C: the call, and the scan's state carries on", kLanguageC, executed,
         "__MxTestPointFuncCall(3); /* open\nx */ y", {"E{__MxTestPointFuncCall}P{(3); }C{/* open}", "C{x */}P{ y}"}},
        {"C: case is ignored", kLanguageC, {.checked = false}, "__mxtestpointfunccall(4);",
         {"U{__mxtestpointfunccall}P{(4);}"}},
        {"C: the Java names are plain", kLanguageC, {}, "MxTestPointDriver.MxTestPointMethodCall(5);",
         {"P{MxTestPointDriver.MxTestPointMethodCall(5);}"}},
        {"Java: the C name is plain", kLanguageJava, {}, "__MxTestPointFuncCall(6);",
         {"P{__MxTestPointFuncCall(6);}"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color(c.text, WithSteps(c.language, {Step(1, c.state, true)}, true)), c.expected) << c.what;
}

// Entries of the table go to the directives in text order. A true entry greys the lines after its
// directive, and the next false entry that is reached ends the region. Directives inside a comment
// take no entry, so in that case the first entry belongs to "#if Y". A region opened on a line
// that then starts a comment greys from the line after the comment. Nested directives inside a
// region take entries but stay grey. With a table too short for the text, the region never ends.
TEST_F(SourceColorizerTest, DirectiveTableMarksInactiveRegions)
{
    struct Case {
        const char* what;
        SourceColorInput input;
        const char* text;
        Lines expected;
    } const cases[] = {
        {"true greys what follows, false ends it", WithDirectives({true, false, false}),
         "int a;\n#if X\nint b;\n/* c\n#else\nint d;\n#endif",
         {"K{int}P{ a;}", "K{#if}P{ X}", "I{int b;}", "I{/* c}", "K{#else}", "K{int}P{ d;}", "K{#endif}"}},
        {"nested: only the first directive starts the region", WithDirectives({true, true, true, false}),
         "#if A\n#if B\nx\n#endif\n#endif\ny", {"K{#if}P{ A}", "I{#if B}", "I{x}", "I{#endif}", "K{#endif}", "P{y}"}},
        {"directives found through blanks and comments", WithDirectives({true, false}),
         "  # ifdef X // c\nx\n/* c */ #  endif\ny",
         {"P{  # ifdef X }C{// c}", "I{x}", "C{/* c */}P{ #  endif}", "P{y}"}},
        {"a directive inside a comment is none", WithDirectives({true, false}),
         "/*\n#if X\n*/\nx\n#if Y\nz\n#endif",
         {"C{/*}", "C{#if X}", "C{*/}", "P{x}", "K{#if}P{ Y}", "I{z}", "K{#endif}"}},
        {"a region opened inside a comment", WithDirectives({true, false}), "#if A /* c\nd */\ne\n#endif\nf",
         {"K{#if}P{ A }C{/* c}", "C{d */}", "I{e}", "K{#endif}", "P{f}"}},
        {"switch off", [] { auto i = WithDirectives({true, false}); i.inactiveCodeSwitch = false; return i; }(),
         "#if X\nx\n#endif", {"K{#if}P{ X}", "P{x}", "K{#endif}"}},
        {"C# has no regions", WithDirectives({true, false}, kLanguageCSharp), "#if X\nx\n#endif",
         {"K{#if}P{ X}", "P{x}", "K{#endif}"}},
        {"Java has none", WithDirectives({true, false}, kLanguageJava), "#if X\nx", {"P{#if X}", "P{x}"}},
        {"C++ has them", WithDirectives({true, false}, kLanguageCpp), "#if X\nx", {"K{#if}P{ X}", "I{x}"}},
        {"a table shorter than the text's directives", WithDirectives({true}), "#if X\nx\n#endif\ny",
         {"K{#if}P{ X}", "I{x}", "I{#endif}", "I{y}"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color(c.text, c.input), c.expected) << c.what;
}

// The inactive line uses up one of the two line-2 steps, so the other one falls on the #endif line
// and colours it as a step.
TEST_F(SourceColorizerTest, StepsInsideAnInactiveRegionAreUsedUp)
{
    // The inactive line uses up one of its two steps; the other colours the next line.
    SourceColorInput input = WithDirectives({true, false});
    input.steps = {Step(2), Step(2)};
    EXPECT_EQ(Color("#if 0\nstep\n#endif\nx;", input), (Lines{"K{#if}P{ 0}", "I{step}", "S{#endif}", "P{x;}"}));
}

// A directive on the line where a multi-line comment or string ends stops the region colouring.
// DirectiveWarningLine gives that 0-based line, and the #if there greys nothing after it. A region
// already open ends at that line. A text without such a directive gives no warning line.
TEST_F(SourceColorizerTest, DirectiveAfterAMultiLineCommentStopsTheRegions)
{
    const struct Case {
        const char* what;
        std::vector<bool> table;
        const char* text;
        int64_t warningLine;
        Lines expected;
    } cases[] = {
        {"comment", {true, false}, "/* a\n*/ #if X\nb;\n#endif", 1, {"C{/* a}", "C{*/}P{ }K{#if}P{ X}", "P{b;}", "K{#endif}"}},
        {"string", {true, false}, "s = \"a\nb\" #if X\nc;", 1, {"P{s = }L{\"a}", "L{b\"}P{ }K{#if}P{ X}", "P{c;}"}},
        // The region open at the warning ends with it, or the rest would be grey.
        {"inside a region", {true, false}, "#if A /* c\n*/ #else\nint x;", 1,
         {"K{#if}P{ A }C{/* c}", "C{*/}P{ }K{#else}", "K{int}P{ x;}"}},
    };
    for (const Case& c : cases) {
        const SourceText text(Utf8ToUtf16(c.text));
        SourceColorizer colorizer(text, scheme, WithDirectives(c.table));
        EXPECT_EQ(colorizer.Prepare(), SourceColorizer::PassResult::Colored);
        EXPECT_EQ(colorizer.DirectiveWarningLine(), c.warningLine) << c.what;
        EXPECT_EQ(Color(c.text, WithDirectives(c.table)), c.expected) << c.what;
    }
    const SourceText clean(u"#if X\nx\n#endif");
    SourceColorizer colorizer(clean, scheme, WithDirectives({true, false}));
    colorizer.Prepare();
    EXPECT_FALSE(colorizer.DirectiveWarningLine());
}

// In mode 3, Prepare returns Plain even with steps, directives and an analysed project, and every
// line is one plain run.
TEST_F(SourceColorizerTest, ModeThreeColoursNothing)
{
    scheme.SetMode(3);
    SourceColorInput input = WithDirectives({true, false});
    input.steps = {Step(1), Step(3, {.executed = true}, true)};
    input.projectAnalysed = true;
    const SourceText text(u"int a; // c\n#if X\n__MxTestPointFuncCall(1); \"s\n#endif");
    SourceColorizer colorizer(text, scheme, input);
    EXPECT_EQ(colorizer.Prepare(), SourceColorizer::PassResult::Plain);
    EXPECT_FALSE(colorizer.IsColored());
    Lines lines;
    colorizer.ColorLines(0, text.LineCount(), [&](int64_t line, const ColorRuns& runs) {
        lines.push_back(test::ShowRuns(text.LineContent(line), runs));
    });
    EXPECT_EQ(lines, (Lines{"P{int a; // c}", "P{#if X}", "P{__MxTestPointFuncCall(1); \"s}", "P{#endif}"}));
    // Whatever a view asks for, it gets the text colour on the background.
    settings.text = Rgb(1, 2, 3);
    settings.background = Rgb(4, 5, 6);
    EXPECT_EQ(scheme.ColorOf(ColorType::PlainText), Rgb(1, 2, 3));
    EXPECT_EQ(scheme.ColorOf(ColorType::Background), Rgb(4, 5, 6));
}

// A text of many lines with comments, literals, directives, steps and long
// lines that reach over the colouring's checkpoints.
std::u16string MixedText(int lines, std::vector<bool>& directives, std::vector<CStepColorAttr>& steps)
{
    // A fixed seed makes the same text, table and steps on every run.
    std::mt19937 random(7);
    std::u16string text;
    int depth = 0;
    for (int line = 1; line <= lines; ++line) {
        // Cases 9 to 11 all give the return line. Comments and strings open and close across
        // lines, so the scan state carries over line ends.
        switch (random() % 12) {
        case 0: text += u"/* a comment that goes on"; break;
        case 1: text += u" still */ int x = 1;"; break;
        case 2: text += u"s = \"open string"; break;
        case 3: text += u"closed\"; // done \\"; break;
        case 4:
            text += u"#if COND";
            directives.push_back(random() % 2 == 0);
            ++depth;
            break;
        case 5:
            // The #endif is written only while an #if is open, so the nesting never goes below
            // zero. Its table entry is still random.
            if (depth > 0) {
                text += u"#endif";
                directives.push_back(random() % 3 == 0);
                --depth;
            }
            break;
        case 6: text += u"__MxTestPointFuncCall(7); /*"; break;
        case 7: text += u"#else"; directives.push_back(random() % 2 == 0); break;
        // Most of these lines are empty. A quarter get a 20000-character open string, which makes
        // the colouring add checkpoints sooner.
        case 8:
            if (random() % 4 == 0)  // long lines: checkpoints come sooner
                text += u"s = \"" + std::u16string(20000, u'y');
            break;
        default: text += u"return value + 'c';"; break;
        }
        // About a quarter of the lines get a step; roughly a fifth of those are unchecked, half
        // executed and a third function calls.
        if (random() % 4 == 0)
            steps.push_back(Step(line, {.checked = random() % 5 != 0, .executed = random() % 2 == 0},
                                 random() % 3 == 0));
        // Every fifth line ends in CRLF and the rest in LF, so both line ends occur.
        text += line % 5 == 0 ? u"\r\n" : u"\n";
    }
    return text;
}

// A single pass gives the expected runs. A second colourizer then colours single lines in shuffled
// order, and 40-line windows, and each must equal the single pass.
TEST_F(SourceColorizerTest, LinesColouredOnDemandMatchOnePass)
{
    SourceColorInput input = LanguageInput(kLanguageC);
    const SourceText text(MixedText(3000, input.directives, input.steps));
    input.inactiveCodeSwitch = true;
    input.projectAnalysed = true;

    SourceColorizer whole(text, scheme, input);
    ASSERT_EQ(whole.Prepare(), SourceColorizer::PassResult::Colored);
    // One every 256 lines, and more for the long lines.
    EXPECT_GT(whole.CheckpointCount(), static_cast<size_t>(text.LineCount() / 256 + 1));
    std::vector<ColorRuns> expected;
    whole.ColorLines(0, text.LineCount(), [&](int64_t, const ColorRuns& runs) { expected.push_back(runs); });
    ASSERT_EQ(static_cast<int64_t>(expected.size()), text.LineCount());

    SourceColorizer onDemand(text, scheme, input);
    onDemand.Prepare();
    std::vector<int64_t> order(static_cast<size_t>(text.LineCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int64_t>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    for (int64_t line : order)
        ASSERT_EQ(onDemand.ColorLine(line), expected[static_cast<size_t>(line)]) << "line " << line;
    // Windows as a scrolling view asks for them, across checkpoints.
    for (int64_t first : {int64_t{250}, int64_t{200}, int64_t{2990}, int64_t{0}, int64_t{511}}) {
        onDemand.ColorLines(first, 40, [&](int64_t line, const ColorRuns& runs) {
            EXPECT_EQ(runs, expected[static_cast<size_t>(line)]) << "line " << line;
        });
    }
    // Every kind of line occurs.
    std::string letters;
    for (const ColorRuns& runs : expected)
        for (const ColorRun& run : runs)
            if (letters.find(test::ColorLetter(run.type)) == std::string::npos)
                letters += test::ColorLetter(run.type);
    std::sort(letters.begin(), letters.end());
    // No marks are set, so mark 1 and mark 2 never occur, and neither do line numbers or
    // background.
    EXPECT_EQ(letters, "CEIKLPSU");
}

// Report returns false, which cancels, once the percent reaches cancelAt. The default of 101 never
// cancels, since percents stop at 100.
class RecordingProgress : public IProgress {
public:
    explicit RecordingProgress(int cancelAt = 101) : m_cancelAt(cancelAt) {}
    void SetTitle(const std::string&) override {}
    void SetText(const std::string& text) override { texts.push_back(text); }
    bool Report(int percent) override
    {
        percents.push_back(percent);
        return percent < m_cancelAt;
    }
    std::vector<std::string> texts;
    std::vector<int> percents;

private:
    int m_cancelAt;
};

// count lines of "x;". pop_back removes the last "\n", so the text does not end in an empty line.
std::u16string NumberedLines(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += u"x;\n";
    text.pop_back();
    return text;
}

// Below 100 lines, every line is reported: 99 reports, the first text at 1/99 and the last at 100
// percent. With 1000 lines, every tenth line is reported: 100 reports, the first at 10/1000 with 1
// percent.
TEST_F(SourceColorizerTest, ProgressAtMostEveryHundredthLine)
{
    const SourceText few(NumberedLines(99));
    RecordingProgress everyLine;
    SourceColorizer(few, scheme, {}).Prepare(&everyLine, "main.c");
    EXPECT_EQ(everyLine.percents.size(), 99u);
    EXPECT_EQ(everyLine.texts.front(), "ChangeTextColor: main.c(1/99)");
    EXPECT_EQ(everyLine.percents.back(), 100);

    const SourceText many(NumberedLines(1000));
    RecordingProgress hundred;
    SourceColorizer(many, scheme, {}).Prepare(&hundred, "big.c");
    EXPECT_EQ(hundred.percents.size(), 100u);
    EXPECT_EQ(hundred.texts.front(), "ChangeTextColor: big.c(10/1000)");
    EXPECT_EQ(hundred.percents.front(), 1);
}

TEST_F(SourceColorizerTest, CancelledPassLeavesThePlainText)
{
    const SourceText text(u"int a;\n" + NumberedLines(500));
    RecordingProgress cancel(50);
    SourceColorizer colorizer(text, scheme, {});
    EXPECT_EQ(colorizer.Prepare(&cancel), SourceColorizer::PassResult::Cancelled);
    EXPECT_FALSE(colorizer.IsColored());
    EXPECT_EQ(test::ShowRuns(text.LineContent(0), colorizer.ColorLine(0)), "P{int a;}");
    EXPECT_EQ(colorizer.Prepare(), SourceColorizer::PassResult::Colored);
    EXPECT_EQ(test::ShowRuns(text.LineContent(0), colorizer.ColorLine(0)), "K{int}P{ a;}");
}

TEST_F(SourceColorizerTest, RunsLeaveOutTheLineEnd)
{
    const SourceText text(u"a /* b\r\n\r\nc */\rd");
    SourceColorizer colorizer(text, scheme, {});
    colorizer.Prepare();
    const std::vector<ColorRuns> expected = {
        {{0, 2, ColorType::PlainText}, {2, 4, ColorType::Comment}},
        {},
        {{0, 4, ColorType::Comment}},
        {{0, 1, ColorType::PlainText}},
    };
    for (int64_t line = 0; line < text.LineCount(); ++line)
        EXPECT_EQ(colorizer.ColorLine(line), expected[static_cast<size_t>(line)]) << "line " << line;
    EXPECT_TRUE(colorizer.ColorLine(99).empty());
}

}  // namespace
}  // namespace lumo
