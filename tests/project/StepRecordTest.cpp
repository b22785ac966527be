// Step records at the versions where their layout changed, step texts, the
// expected-values text, and decision steps (condition texts, marking).

#include "mxgen/StepRecordWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepDecision.h"
#include "project/CRAStepDumpProp.h"
#include "project/FunctionRecordReader.h"
#include "support/HexFixture.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

ArchiveReader HexReader(const std::string& hex)
{
    return ArchiveReader(test::ParseHex(hex), "step fixture");
}

// Writes gen at version, reads it back into a new Step of the class under test at the same
// version, and flags any bytes left unread without stopping, so the caller's checks still run.
template <typename Step>
std::unique_ptr<Step> ReadWritten(const mxgen::GenStep& gen, int version)
{
    ArchiveWriter writer;
    mxgen::WriteStepRecord(writer, gen, version);
    ArchiveReader reader(writer.Bytes(), "written step");
    auto step = std::make_unique<Step>();
    step->ReadRecord(reader, version);
    EXPECT_TRUE(reader.AtEnd()) << "version " << version;
    return step;
}

TEST(StepRecord, Version105TakesTheDisplayNumberFromStoredValue1)
{
    // sv1 9 | step 1 | line offset 0 | one text "" | flags 0x0020 | legacy
    // bytes 1, 0 (pass kind 1) | state flag 2 | nothing else before 106.
    ArchiveReader ar = HexReader("09000000 0100 00000000 00 2000 01 00 00");
    CRAFuncProp function;
    // Off is set on the parent so the step's check state can be traced to it.
    function.SetCheckState(CheckState::Off, false);
    CRAStepSimple step;
    step.SetParent(&function);
    step.ReadRecord(ar, 105);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(step.DisplayNumber(), 9);
    EXPECT_EQ(step.PassKind(), 1);
    EXPECT_EQ(step.StoredValue(8), 2);
    EXPECT_EQ(step.GetCheckState(), CheckState::Off) << "before 109 the function's state";
    EXPECT_EQ(step.TestPointValue(), -1);
    EXPECT_EQ(step.StoredValue(2), -1);
}

TEST(StepRecord, Version122LegacyBytesGivePassKind2)
{
    // sv1 7 | step 3 | offset 2 | "" | 0x0020 | a 0, b 1 | state 0 |
    // display 5 | check state 1 (int32 from 111)
    ArchiveReader ar = HexReader("07000000 0300 02000000 00 2000 00 01 00 05000000 01000000");
    CRAStepSimple step;
    step.ReadRecord(ar, 122);
    EXPECT_TRUE(ar.AtEnd());
    // Against the 105 fixture, legacy bytes 0 then 1 instead of 1 then 0 turn pass kind 1 into 2.
    EXPECT_EQ(step.PassKind(), 2);
    EXPECT_EQ(step.StoredValue(8), 2);
    EXPECT_EQ(step.DisplayNumber(), 5);
    // The step number, 3, and the display number, 5, come from separate fields at 122.
    EXPECT_EQ(step.Number(), StepNumber(3));
    EXPECT_EQ(step.StoredValue(3), 1) << "stored values 3..7 keep their defaults up to 130";
}

TEST(StepRecord, EveryClassRoundTripsAcrossTheLayoutVersions)
{
    mxgen::GenStep var;
    var.flagWord = 0x0200;
    var.variableName = "v";
    var.expectedValues = "-5,10_20";
    var.variableFlags = 0x04;
    var.oldValueCount = 2;
    var.oldLo = 3;
    var.oldHi = 9;
    var.limit1 = 100;
    var.history = {{true, -1, 2}};
    var.displayFormat = 4;
    // The versions come in pairs around each layout change, such as 133 and 134 for the
    // expected-values text and 158 and 159 for the display format.
    for (int version : {104, 107, 114, 115, 133, 134, 158, 159, 172, 173, 229}) {
        auto step = ReadWritten<CRAStepVarProp>(var, version);
        // Before 134 the single range comes from the old low and high, 3 and 9; from 134 the text
        // is parsed, -5 alone giving {-5, -5}.
        if (version < 134) {
            ASSERT_EQ(step->ExpectedValues().size(), 1u) << version;
            EXPECT_EQ(step->ExpectedValues()[0], (ExpectedRange{3, 9})) << version;
        } else {
            EXPECT_EQ(step->ExpectedValues(), (std::vector<ExpectedRange>{{-5, -5}, {10, 20}})) << version;
        }
        EXPECT_TRUE(step->IsSigned()) << version;
        if (version <= 107) {
            // The written 0x04 gains 0x01 and 0x40, giving 0x45.
            EXPECT_EQ(step->VariableFlags(), 0x01 | 0x04 | 0x40) << "limit 1 set";
        }
        EXPECT_EQ(step->DisplayFormat(), version >= 159 ? 4 : -1) << version;
        EXPECT_EQ(step->DisplayOption2(), 3) << version;
        ASSERT_EQ(step->History().size(), 1u);
        EXPECT_EQ(step->History()[0].second, 2);
    }
}

TEST(StepRecord, FullStepSettingAndActiveFlagAcrossVersions)
{
    mxgen::GenStep prop;
    prop.flagWord = 0x0020;
    prop.activeFlag = true;
    prop.setting = {5, 50, -1, 7, -1};
    prop.extraText1 = "third";
    prop.storedValue2 = 9;
    // Paired versions again: 164 and 165 for the limit option, 132 and 133 for the third text, 160
    // and 161 and those above 192 for stored value 2.
    for (int version : {103, 132, 133, 160, 161, 164, 165, 175, 176, 229}) {
        auto step = ReadWritten<CRAStepProp>(prop, version);
        EXPECT_TRUE(step->ActiveFlag()) << version;
        EXPECT_EQ(step->Setting().upperLimit, 50) << version;
        EXPECT_EQ(step->Setting().excludedValue, 7) << version;
        EXPECT_EQ(step->Setting().limitOption, version < 165 ? 1 : -1) << version;
        EXPECT_EQ(step->ExtraText1(), version >= 133 ? "third" : "") << version;
        // Versions from 161 to 192 leave stored value 2 unchecked.
        if (version > 192) {
            EXPECT_EQ(step->StoredValue(2), 9);
        } else if (version < 161) {
            EXPECT_EQ(step->StoredValue(2), 0) << "function-entry steps of files before 161";
        }
    }
}

TEST(StepRecord, DumpStepsDropThePassKindFrom164)
{
    mxgen::GenStep dump;
    dump.flagWord = 0x1000;
    dump.passKind = 2;
    dump.dumpName = "\"buf\"";
    // Pass kind 2 survives up to 163 and reads 0 from 164; the quotes around the written name are
    // dropped from the shown name at every version.
    for (int version : {114, 128, 163, 164}) {
        auto step = ReadWritten<CRAStepDumpProp>(dump, version);
        EXPECT_EQ(step->PassKind(), version >= 164 ? 0 : 2) << version;
        EXPECT_EQ(step->ShownDumpName(), "buf");
    }
}

struct KindCase {
    uint16_t flags;
    const char* text;
};

TEST(StepTexts, KindTextFromTheFlagWord)
{
    // Combined flag words join their kind texts with " & ": 0x0060 is 0x0020 FuncIn with 0x0040
    // FuncOut, and 0x0051 is 0x0011 if with 0x0040; a word without kind bits gives an empty text.
    const KindCase cases[] = {
        {0x0060, "FuncIn & FuncOut"}, {0x0011, "if"},      {0x0051, "if & FuncOut"}, {0x001A, "free"},
        {0x0201, "Condition"},        {0x0200, "Var"},     {0x0800, "Arg"},          {0x0080, "KernelInfo"},
        {0x0100, "Idle"},             {0x1000, "EventTrigger"}, {0x2000, "Write"},   {0x0018, "FuncCall"},
        {0x0040, "FuncOut"},          {0x0000, ""},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(StepKindText(c.flags), c.text) << std::hex << c.flags;
}

TEST(StepTexts, DisplayText)
{
    CRAStepSimple numbered;
    numbered.SetDisplayNumber(7);
    numbered.SetFlagWord(0x0020);
    numbered.SetTestPointValue(3);
    numbered.SetLabel("init");
    // The display number is padded to two digits, the label is bracketed after the kind, and test
    // point value 3 adds "[Fast]" to the kind.
    EXPECT_EQ(numbered.DisplayText(), "07 FuncIn[Fast] [init]");

    CRAStepSimple preExit;
    preExit.SetDisplayNumber(1);
    // With the pre-exit mark set, flag 0x0010 reads as PreFuncOut and 0x0020 adds it after FuncIn,
    // while a flag word of 0 gives no text despite the number.
    preExit.SetPreExitMark(1);
    preExit.SetFlagWord(0x0010);
    EXPECT_EQ(preExit.DisplayText(), "01 PreFuncOut");
    preExit.SetFlagWord(0x0020);
    EXPECT_EQ(preExit.DisplayText(), "01 FuncIn & PreFuncOut");
    preExit.SetFlagWord(0x0000);
    EXPECT_EQ(preExit.DisplayText(), "");
}

TEST(ExpectedValues, FormatAndParse)
{
    // A range of one value prints as that value and a wider one as low_high, joined by commas; the
    // flag says whether values are signed.
    std::vector<ExpectedRange> ranges{{5, 5}, {10, 20}};
    EXPECT_EQ(FormatExpectedValues(ranges, false), "5,10_20");
    EXPECT_EQ(ParseExpectedValues("5,10_20", false), ranges);
    std::vector<ExpectedRange> negative{{-3, -1}, {-7, -7}};
    EXPECT_EQ(FormatExpectedValues(negative, true), "-3_-1,-7");
    EXPECT_EQ(ParseExpectedValues("-3_-1,-7", true), negative);
    // Unsigned, -1 prints as 2^64 - 1.
    EXPECT_EQ(FormatExpectedValues({{-1, -1}}, false), "18446744073709551615");
    EXPECT_TRUE(ParseExpectedValues("", true).empty());
}

TEST(StepClasses, TheFlagWordSelectsTheClass)
{
    // 0x0019 and 0x0059 make decision steps while 0x0011 makes a plain Prop step; 0x1000 and
    // 0x0400 both make dump steps.
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x0019)->Class(), StepClass::Decision);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x0059)->Class(), StepClass::Decision);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x0011)->Class(), StepClass::Prop);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x0100)->Class(), StepClass::Simple);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x0800)->Class(), StepClass::Var);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x2000)->Class(), StepClass::WriteVar);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x0080)->Class(), StepClass::KernelInfo);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x1000)->Class(), StepClass::Dump);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x0400)->Class(), StepClass::Dump);
    EXPECT_EQ(FunctionRecordReader::CreateStep(0x800F), nullptr) << "no kind bits ends the list";
}

TEST(DecisionStep, Version218SplitsTheConditionText)
{
    // Lines are split on CRLF; a trailing CRLF adds no empty text and an empty string gives none.
    EXPECT_EQ(SplitConditionTexts("a>0\r\nb<1"), (std::vector<std::string>{"a>0", "b<1"}));
    EXPECT_EQ(SplitConditionTexts("a>0\r\nb<1\r\n"), (std::vector<std::string>{"a>0", "b<1"}));
    EXPECT_TRUE(SplitConditionTexts("").empty());

    mxgen::GenStep gen;
    gen.flagWord = 0x0019;
    gen.decision.conditionTexts = {"a>0", "b<1"};
    gen.decision.type = 3;
    auto step = ReadWritten<CRAStepDecision>(gen, 218);
    EXPECT_EQ(step->ConditionTexts(), (std::vector<std::string>{"a>0", "b<1"}));
    EXPECT_EQ(step->KindText(), "Decision");
}

// A decision with rows 0 (mask 0x3, flag bit 0) and 1 (mask 0x1), one pair
// (low row 0, high row 1) and routes of every kind in a function with four
// statements.
struct DecisionFixture {
    CRAFuncProp function;
    CRAStepDecision step;

    DecisionFixture()
    {
        step.SetParent(&function);
        // Four statement flags start at 0 so each mark the step sets can be seen.
        function.StatementFlags().assign(4, 0);
        CStepDecisionInfo& info = step.Info();
        info.masks = {0x3, 0x1};
        info.vectorFlags = {0x01, 0x00};
        info.pairs = {{{0x00010000}, {0}}};
        step.Routes() = {{1, {0}}, {2, {1}}, {3, {2, 9}}};
    }
    uint32_t Flag(size_t i) { return function.StatementFlags()[i]; }
};

TEST(DecisionStep, MarkingRowsPairsAndRoutes)
{
    DecisionFixture d;
    d.step.MarkReached(0x1);  // row 0: 0x1 AND 0x3 == 0x1; row 1 is not examined
    // Reaching row 0 adds 0x80 to its flag, 0x01 becoming 0x81, sets pair flag 1 and marks
    // statements 0 and 1 with the top bit, leaving statement 2 alone.
    EXPECT_EQ(d.step.Info().vectorFlags[0], 0x81);
    EXPECT_EQ(d.step.Info().vectorFlags[1], 0x00);
    EXPECT_EQ(d.step.Info().pairs[0].flags[0], 1);
    EXPECT_TRUE(d.step.Info().reachedWithFlag1);
    EXPECT_EQ(d.Flag(0), 0x80000000u);
    EXPECT_EQ(d.Flag(1), 0x80000000u);
    EXPECT_EQ(d.Flag(2), 0u);

    d.step.MarkReached(0x4);  // no row's mask covers it
    EXPECT_FALSE(d.step.Info().reachedWithoutFlag1);

    // Statement flags are cleared and row 0's mask becomes 0x2, so 0x1 now reaches only row 1 and
    // the pair flag goes from 1 to 3.
    d.function.StatementFlags().assign(4, 0);
    d.step.Info().masks = {0x2, 0x1};
    d.step.MarkReached(0x1);  // row 1 now
    EXPECT_EQ(d.step.Info().pairs[0].flags[0], 3) << "covered once both rows were reached";
    EXPECT_TRUE(d.step.Info().reachedWithoutFlag1);
    EXPECT_EQ(d.Flag(1), 0x80000000u) << "the mark of the earlier vector still counts";
    EXPECT_EQ(d.Flag(2), 0x80000000u);

    d.step.Reset();
    EXPECT_FALSE(d.step.Info().reachedWithFlag1);
    EXPECT_FALSE(d.step.Info().reachedWithoutFlag1);
    EXPECT_EQ(d.step.Info().pairs[0].flags[0], 0);
}

}  // namespace
}  // namespace lumo
