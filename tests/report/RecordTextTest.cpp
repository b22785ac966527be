// Record texts: every column kind against the row kinds, with the texts
// worked out by hand from the records' bytes and the project.

#include "RecordTextTestSupport.h"

#include "report/CRepoColItem.h"
#include "project/CRAEventDefine.h"
#include "project/records/CAnalogConfigData.h"
#include "report/TimeText.h"

#include <cstdlib>

namespace lumo::test {
namespace {

using mxgen::FunctionBuilder;
using mxgen::GenStep;

// Source 1 "src\main.c" (key 0x80000010): main with FuncIn (step 1),
// a signed variable (2), a write-variable step (3) and a numbered FuncOut (4).
// Source 2 "src\util.c" (key 0x80000020): helper with FuncIn (1) and
// variables shown in hex (2), as float (3), as float with exponent (4),
// as characters (5).
mxgen::ProjectBuilder::Output WriteProject(const TempDir& dir)
{
    // The project is built in memory and written to the test folder. The step numbers, display
    // numbers and texts set here are what the expected cell texts below are worked out from.
    mxgen::ProjectBuilder builder;
    mxgen::EnvBuilder& env = builder.AddEnvironment("envA");
    mxgen::SourceBuilder& mainSource = env.AddSource("src\\main.c", "int main(void) {}\n");
    mxgen::SourceBuilder& utilSource = env.AddSource("src\\util.c", "void helper(void) {}\n");
    FunctionBuilder& main = mainSource.AddFunction("main", 3);
    FunctionBuilder& helper = utilSource.AddFunction("helper", 1);

    // The first two texts feed step-text columns 1 and 2; the empty third one shows nothing.
    GenStep& in = main.AddStep(0x0020, 1);
    in.displayNumber = 1;
    in.texts = {"enter main", "second text", ""};
    // extraText1 is the text the tracer's third-role column shows.
    in.extraText1 = "third by text";
    GenStep& var = main.AddStep(0x0200, 2);
    var.displayNumber = 2;
    var.dumpName = "level";
    var.variableName = "level";
    var.variableFlags = 0x04;  // signed
    GenStep& write = main.AddStep(0x2000, 3);
    write.displayNumber = 3;
    // The quotes around the dump name are dropped when shown, as in "3 [mode]" in the format 1
    // test.
    write.dumpName = "\"mode\"";
    // A dump size of 3 cuts a table text to three characters, so entry 1, "ONWARD", shows as
    // "ONW".
    write.dumpSize = 3;
    write.textTable = {"OFF", "ONWARD"};
    GenStep& out = main.AddStep(0x0040, 4);
    out.displayNumber = 4;
    // Test point 0 in a numbered record maps to this step, so record 5 shows step "4".
    out.testPointValue = 0;
    // textList then callList give the function-lists cell "alpha;beta;helper". The tracer's
    // relations cell also adds the owning module: "alpha;beta;app;helper".
    main.Data().textList = {"alpha", "beta"};
    main.Data().callList = {helper.Ref()};
    main.Data().callees = {helper.Ref()};
    // Role slot 0 points at FuncIn, so the entry-role cell names main.
    main.Data().roleSteps[0] = {main.RefOf(in)};

    GenStep& helperIn = helper.AddStep(0x0020, 1);
    helperIn.displayNumber = 7;
    // Format codes for steps 2..5 in turn. displayOption1 is 1 only for step 4, the exponent form.
    // displayOption2 of 3 gives the three decimals of "1.500".
    int32_t format[] = {1, 4, 4, 3};
    for (int i = 0; i < 4; ++i) {
        GenStep& v = helper.AddStep(0x0200, 2 + i);
        v.dumpName = "v";
        v.variableName = "v";
        v.displayFormat = format[i];
        v.displayOption1 = i == 2 ? 1 : -1;
        v.displayOption2 = 3;
    }

    mxgen::GenModule& app = env.AddModule("app");
    // Shown unchanged in the module-path column.
    app.path = "C:\\mods\\app";
    app.functions = {main.Ref()};
    return builder.Write(dir.Path());
}

class RecordTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Absolute times are formatted in local time, so TZ is pinned to UTC to keep the expected
        // clock texts fixed.
        setenv("TZ", "UTC", 1);
        tzset();
        m_project.Load(WriteProject(m_dir));
        // Event word 5 is the number record 4 carries, so its event-name cell shows "Tick".
        auto event = std::make_unique<CRAEventDefine>();
        event->name = "Tick";
        event->word = 5;
        m_project.report.Events().events.push_back(std::move(event));
        mxgen::DataHeaderOptions options;
        options.formatType = 4;
        // A multi-core header shows the core column; the single-core test below expects that
        // column empty.
        options.multiCore = true;
        options.startTime = 1700000000;  // 2023-11-14 22:13:20 UTC
        m_header = MakeHeader(m_dir, options);
        // Every test in this fixture renders these records unless it replaces them.
        m_source.records = Records();
    }

    // In these expectations, stored times count 10 ns steps. Time 100000 shows as "1,000,000" ns,
    // and 100500 shows as "1,005,000", which is 5,000 ns after row 0.
    static std::vector<MXRecord> Records()
    {
        return {
            Rec4().Source(1).Step(1).Time(100000).Core(1).Byte(5, 0xA0).Byte(6, 255).Byte(7, 128),  // 0 FuncIn
            Rec4().Source(1).Step(2).Time(100500).Flags({5}),                                       // 1 variable
            Rec4().Dump({0x01, 0x02, 0xFF}, 3, 1, 0),                                               // 2 its value
            Rec4().Performance(1000, 0).Core(2),                                                    // 3 performance
            Rec4().Data(5).Time(101000).Flags({4}),                                                 // 4 event 5
            Rec4().Step(0).Time(102000).Flags({7}),                                                 // 5 test point 0
            Rec4().Source(1).Step(0x123).Time(103000),                                              // 6 no such step
            Rec4().Source(5).Step(2).Time(104000),                                                  // 7 no such source
            Rec4().Dump({'a', 'b', 0x7F, 0x80, 'e', 'f', 'g', 'h'}, 21, 3, 2),                      // 8 chunk tail
            Rec4().Source(1).Step(1).Time(105000).Flags({3}).Byte(6, 12),                           // 9 analog notify
        };
    }

    // Each call builds a fresh renderer on the shared project, header and source. Tests that
    // change m_source afterwards expect an existing renderer to see the change.
    CRecordText Renderer()
    {
        return CRecordText(m_project.report, *m_header, m_source);
    }

    // When the list is filtered, a row number maps to a record number through rowRecords;
    // otherwise the two are equal. The record's bytes are read, bound to the renderer, then turned
    // into the text of one column kind.
    std::string Cell(CRecordText& text, uint64_t row, int kind)
    {
        RecordRow r;
        r.row = RowNumber(row);
        r.record = RecordNumber(m_source.rowRecords.empty() ? row : m_source.rowRecords[row]);
        m_source.ReadRecord(r.record, r.bytes);
        return text.Text(kind, text.Bind(r));
    }

    TempDir m_dir;
    LoadedProject m_project;
    std::unique_ptr<CMXReportHeader> m_header;
    VectorSource m_source;
};

struct CellCase {
    uint64_t row;
    int kind;
    const char* text;
};

// The plain list with its default options.
const CellCase kPlainCells[] = {
    // Row number.
    {0, kColRowNumber, "1 (1)"},
    {8, kColRowNumber, "9 (9)"},
    // Test-point row: FuncIn of main.
    {0, kColSourceFile, "main.c"},
    {0, kColFunction, "main"},
    {0, kColStep, "1"},
    {0, kColData, ""},
    {0, kColDataText, ""},
    {0, kColTime, "1,000,000"},
    {0, kColTimeDifference, "0"},
    {0, kColModule, "app"},
    {0, kColModulePath, "C:\\mods\\app"},
    {0, kColInput1, ""},  // inputs are off
    {0, kColAnalog1, ""},
    {0, kColFunctionLists, "alpha;beta;helper"},
    {0, kColStepText1, "enter main"},
    {0, kColStepText2, "second text"},
    {0, kColCore, "1"},
    {0, kColSourceFolder, "src\\"},
    {0, kColCurrentEvent, ""},  // step tracers only
    {0, kColMarkType, ""},
    {0, kColFunctionOwner, ""},
    {0, kColFunctionRelations, ""},
    {0, kColEntryRole, ""},
    {0, 11, ""},  // a kind without a text
    // Variable record: other row, value from the dump chunk after it.
    {1, kColSourceFile, "main.c"},
    {1, kColFunction, "main"},
    {1, kColStep, "2"},
    {1, kColData, ""},
    {1, kColDataText, "-65023"},
    {1, kColTime, "1,005,000"},
    {1, kColTimeDifference, "5,000"},
    {1, kColModule, "app"},
    // Dump record.
    {2, kColSourceFile, ""},
    {2, kColFunction, " ***** Dump memory *****"},
    {2, kColStep, ""},
    {2, kColData, "01 02 ff"},
    {2, kColDataText, "..."},
    {2, kColTime, ""},
    {2, kColTimeDifference, ""},
    {2, kColModule, ""},
    {2, kColCore, "0"},
    // Performance record: period 1000, idle count 0, scale 100.
    {3, kColSourceFile, " ***** CPU Performance *****"},
    {3, kColFunction, ""},
    {3, kColStep, "100 %"},
    {3, kColData, ""},
    {3, kColDataText, ""},
    {3, kColTime, "0"},
    {3, kColTimeDifference, "10,000"},
    {3, kColModule, ""},
    {3, kColStepText1, ""},
    {3, kColCore, "2"},
    {3, kColSourceFolder, ""},
    // Event record of format 4: a test-point row without a step.
    {4, kColSourceFile, "0x80000000"},
    {4, kColFunction, " ***** Event Trigger *****"},
    {4, kColStep, "0x0000"},
    {4, kColData, ""},
    {4, kColDataText, ""},
    {4, kColTime, "1,010,000"},
    {4, kColTimeDifference, "5,000"},  // back over the performance and dump rows
    {4, kColEventName, "Tick"},
    // Numbered record: test point 0 is main's FuncOut.
    {5, kColSourceFile, "main.c"},
    {5, kColFunction, "main"},
    {5, kColStep, "4"},
    {5, kColTimeDifference, "10,000"},
    // Unknown step and unknown source.
    {6, kColSourceFile, "main.c"},
    {6, kColFunction, ""},
    {6, kColStep, "0x0123"},
    {6, kColStepText1, ""},
    {7, kColSourceFile, "0x80000050"},
    {7, kColStep, "0x0002"},
    {7, kColSourceFolder, ""},
    // Last record of a chunk with count byte 21: five bytes.
    {8, kColData, "61 62 7f 80 65"},
    // Analog notify record.
    {9, kColSourceFile, ""},
    {9, kColFunction, " ***** AnalogBoxData(Notify) *****"},
    {9, kColStep, ""},
    {9, kColTime, ""},
};

// One renderer walks the whole plain table in table order. Time differences reach back to the
// previous row with a time stamp. Row 4 skips rows 3 and 2 to reach row 1: 101000 - 100500 = 500
// steps, or 5,000 ns.
TEST_F(RecordTextTest, ColumnKindsByRowKind)
{
    CRecordText text = Renderer();
    for (const CellCase& c : kPlainCells)
        EXPECT_EQ(Cell(text, c.row, c.kind), c.text) << "row " << c.row << " kind " << c.kind;
}

TEST_F(RecordTextTest, DataTextOfByteFiveIsPrintableUpTo7F)
{
    // 0x7F counts as printable, 0x80 not: "ab" 0x7F "e" shows "ab\x7F" then '.'.
    CRecordText text = Renderer();
    // Count byte 21 over three records leaves 21 - 8 - 8 = 5 bytes for this last record, so 'f',
    // 'g' and 'h' are not shown.
    EXPECT_EQ(Cell(text, 8, kColDataText), std::string("ab\x7F.e"));
}

// Dump, variable, chunk and analog-notify records paint as Other. Events, numbered records, and
// records with an unknown step or source paint as test points.
TEST_F(RecordTextTest, PaintersOfTheRecordKinds)
{
    CRecordText text = Renderer();
    const RowPainter expected[] = {RowPainter::TestPoint, RowPainter::Other,     RowPainter::Other,
                                   RowPainter::Performance, RowPainter::TestPoint, RowPainter::TestPoint,
                                   RowPainter::TestPoint, RowPainter::TestPoint, RowPainter::Other,
                                   RowPainter::Other};
    for (size_t i = 0; i < m_source.records.size(); ++i)
        EXPECT_EQ(text.PainterOf(m_source.records[i]), expected[i]) << "record " << i;
}

// A second renderer paints the rows from last to first. Matching texts mean a time difference does
// not depend on which row was painted just before it.
TEST_F(RecordTextTest, TimeDifferencesAgreeInAnyPaintingOrder)
{
    std::vector<std::string> forward;
    CRecordText inOrder = Renderer();
    for (uint64_t row = 0; row < m_source.records.size(); ++row)
        forward.push_back(Cell(inOrder, row, kColTimeDifference));
    CRecordText reversed = Renderer();
    for (uint64_t row = m_source.records.size(); row-- > 0;)
        EXPECT_EQ(Cell(reversed, row, kColTimeDifference), forward[row]) << "row " << row;
}

TEST_F(RecordTextTest, FilteredRowsNumberRowsAndRecordsApart)
{
    // A filtered list shows records 0, 4 and 7 as rows 0, 1 and 2.
    m_source.rowRecords = {0, 4, 7};
    CRecordText text = Renderer();
    // Row 2 is record 7; "3 (8)" shows both numbers, each counted from one.
    EXPECT_EQ(Cell(text, 2, kColRowNumber), "3 (8)");
    // Differences follow the shown rows. Record 4 against record 0 is 1000 steps, or 10,000 ns.
    // Record 7 against record 4 is 3000 steps, or 30,000 ns.
    EXPECT_EQ(Cell(text, 1, kColTimeDifference), "10,000");
    EXPECT_EQ(Cell(text, 2, kColTimeDifference), "30,000");
    RecordDisplayOptions options;
    options.recordNumberMode = true;
    text.SetOptions(options);
    // In record-number mode only the record number is shown.
    EXPECT_EQ(Cell(text, 2, kColRowNumber), "8");
}

TEST_F(RecordTextTest, DisplayOptions)
{
    CRecordText text = Renderer();
    RecordDisplayOptions options;
    options.stepTextMode = true;
    options.showInputs = true;
    options.timeUnit = kTimeUnitUs;
    text.SetOptions(options);
    // With step texts on, the display number is written with two digits, followed by the step
    // kind.
    EXPECT_EQ(Cell(text, 0, kColStep), "01 FuncIn");
    EXPECT_EQ(Cell(text, 5, kColStep), "04 FuncOut[Fast]");
    // In microseconds the same times read a thousand times smaller: 1,000,000 ns becomes "1,000"
    // and 5,000 ns becomes "5".
    EXPECT_EQ(Cell(text, 0, kColTime), "1,000");
    EXPECT_EQ(Cell(text, 1, kColTimeDifference), "5");
    // Byte 5 = 0xA0: entries 8 and 10 set; kind 27 shows entry 11.
    EXPECT_EQ(Cell(text, 0, kColInput1), "0");
    EXPECT_EQ(Cell(text, 0, kColInput2), "1");
    EXPECT_EQ(Cell(text, 0, kColInput3), "0");
    EXPECT_EQ(Cell(text, 0, kColInput4), "1");
    EXPECT_EQ(Cell(text, 3, kColInput1), "");  // performance rows have none
    EXPECT_EQ(Cell(text, 2, kColInput4), "0");  // other rows show theirs

    // Analog 255 on range 0 is 200 mV; 128 on range 5 is 12047 mV.
    m_project.report.AnalogConfig().groups[0].values[0] = 0;
    m_project.report.AnalogConfig().groups[1].values[0] = 5;
    // Values are truncated when shown, so 12047.0588 mV is "12047".
    EXPECT_EQ(Cell(text, 0, kColAnalog1), "200");
    EXPECT_EQ(Cell(text, 0, kColAnalog2), "12047");
    options.analogVolts = {true, false};
    text.SetOptions(options);
    // In volts, 200 mV reads "  0.200", padded to seven characters. Analog 2 stays in millivolts
    // because its flag is false.
    EXPECT_EQ(Cell(text, 0, kColAnalog1), "  0.200");
    EXPECT_EQ(Cell(text, 0, kColAnalog2), "12047");
    // A range code outside 0..5 gives 0; a custom calibration divides by a x b / 1000.
    m_project.report.AnalogConfig().groups[1].values[0] = 9;
    EXPECT_EQ(Cell(text, 0, kColAnalog2), "0");
    m_project.report.AnalogConfig().groups[1] = {1, {5, 5, 2, 1000}};
    // 6023 is 12047.0588 halved and truncated.
    EXPECT_EQ(Cell(text, 0, kColAnalog2), "6023");
}

// Per the table: mode 0 gives only date and clock, mode 1 the relative time with the clock, and
// mode 2 the relative time with date and clock. The clock's fraction has 9, 6, 3 or no digits for
// ns, us, ms and s.
TEST_F(RecordTextTest, AbsoluteTimeModes)
{
    CRecordText text = Renderer();
    RecordDisplayOptions options;
    options.showAbsoluteTime = true;
    struct {
        int unit;
        int mode;
        const char* text;
    } cases[] = {
        {kTimeUnitNs, 0, "23-11-14 22:13:20.001000000"},
        {kTimeUnitNs, 1, "1,000,000 [22:13:20.001000000]"},
        {kTimeUnitNs, 2, "1,000,000 [23-11-14 22:13:20.001000000]"},
        {kTimeUnitUs, 0, "23-11-14 22:13:20.001000"},
        {kTimeUnitMs, 1, "1 [22:13:20.001]"},
        {kTimeUnitS, 2, "0 [23-11-14 22:13:20]"},
    };
    // Row 0 is 1,000,000 ns after the start time, so the clock reads 22:13:20.001. In seconds the
    // relative part rounds down to "0".
    for (const auto& c : cases) {
        options.timeUnit = c.unit;
        options.absoluteTimeMode = c.mode;
        text.SetOptions(options);
        EXPECT_EQ(Cell(text, 0, kColTime), c.text) << "unit " << c.unit << " mode " << c.mode;
    }
    EXPECT_EQ(Cell(text, 3, kColTime), "0");  // the idle count stays
}

TEST_F(RecordTextTest, StepTracerColumns)
{
    // In the tracer list, mark option 2 shows as "Type 3" and option 0 as "Type 1". Row 2 has no
    // option and shows nothing.
    m_source.marks[0] = "start";
    m_source.markOptions[0] = 2;
    m_source.markOptions[1] = 0;
    m_source.hasCurrentEvents = true;
    m_source.currentEvent = 5;
    CRecordText text = Renderer();
    EXPECT_EQ(Cell(text, 0, kColMark), "start");  // marks show in every list
    text.SetStepTracerList(true);
    EXPECT_EQ(Cell(text, 0, kColMarkType), "Type 3");
    EXPECT_EQ(Cell(text, 1, kColMarkType), "Type 1");
    EXPECT_EQ(Cell(text, 2, kColMarkType), "");
    EXPECT_EQ(Cell(text, 0, kColCurrentEvent), "5");
    EXPECT_EQ(Cell(text, 6, kColEventName), "Tick");  // the tracer's event
    // The reset changes the source the renderer already holds, and the cell turns to "-".
    m_source.currentEvent.reset();
    EXPECT_EQ(Cell(text, 0, kColCurrentEvent), "-");
    EXPECT_EQ(Cell(text, 0, kColFunctionOwner), "app");
    EXPECT_EQ(Cell(text, 0, kColFunctionRelations), "alpha;beta;app;helper");
    // Entry role comes from role slot 0; exit and fourth role have nothing set, so they stay
    // empty.
    EXPECT_EQ(Cell(text, 0, kColEntryRole), "main");
    EXPECT_EQ(Cell(text, 0, kColExitRole), "");
    EXPECT_EQ(Cell(text, 0, kColThirdRole), "third by text");
    EXPECT_EQ(Cell(text, 0, kColFourthRole), "");
    EXPECT_EQ(Cell(text, 3, kColFunctionOwner), "");
    EXPECT_EQ(Cell(text, 6, kColEntryRole), "");  // no step
}

// Variables of helper (source 2) followed by their chunks.
TEST_F(RecordTextTest, VariableValueFormats)
{
    // The same four bytes serve both float steps; only the display options of steps 3 and 4
    // differ.
    const uint8_t floatBytes[] = {0x00, 0x00, 0xC0, 0x3F};  // 1.5f
    m_source.records = {
        Rec4().Source(2).Step(2).Time(10).Flags({5}),  // hex
        Rec4().Dump({0x01, 0x02, 0xFF}, 3, 1, 0),
        Rec4().Source(2).Step(3).Time(20).Flags({5}),  // float
        Rec4().Dump({floatBytes[0], floatBytes[1], floatBytes[2], floatBytes[3]}, 4, 1, 0),
        Rec4().Source(2).Step(4).Time(30).Flags({5}),  // float with exponent
        Rec4().Dump({floatBytes[0], floatBytes[1], floatBytes[2], floatBytes[3]}, 4, 1, 0),
        Rec4().Source(2).Step(5).Time(40).Flags({5}),  // characters over two records, a performance record between
        Rec4().Dump({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, 10, 2, 0),
        Rec4().Performance(1000, 0),
        Rec4().Dump({0x01, 'Z'}, 10, 2, 1),
        Rec4().Source(2).Step(2).Time(50).Flags({5}),  // hex, but ten bytes: listed
        Rec4().Dump({1, 2, 3, 4, 5, 6, 7, 8}, 10, 2, 0),
        Rec4().Dump({9, 10}, 10, 2, 1),
        Rec4().Source(1).Step(1).Time(60).Flags({5}),  // FuncIn is no variable step
        Rec4().Source(1).Step(2).Time(70).Flags({5}),  // its chunk is missing
    };
    // Unlike CVarReportData, where a test point ends a chunk, a performance record between the two
    // character records leaves the value whole. The text is bytes A..H, then 0x01 shown as '.',
    // then 'Z', each followed by a space.
    CRecordText text = Renderer();
    EXPECT_EQ(Cell(text, 0, kColDataText), "0xff0201");
    EXPECT_EQ(Cell(text, 2, kColDataText), "1.500");
    EXPECT_EQ(Cell(text, 4, kColDataText), "1.500e+00");
    EXPECT_EQ(Cell(text, 6, kColDataText), "A B C D E F G H . Z ");
    // Ten bytes are too many for one number, so even the hex step lists them byte by byte.
    EXPECT_EQ(Cell(text, 10, kColDataText), "01 02 03 04 05 06 07 08 09 0A ");
    // Row 13 is FuncIn, not a variable step, and row 14 has no chunk after it; both show "error".
    EXPECT_EQ(Cell(text, 13, kColDataText), "error");
    EXPECT_EQ(Cell(text, 14, kColDataText), "error");
}

TEST_F(RecordTextTest, PerformanceLoad)
{
    // x = 100 * 1e6 / 10005; an idle count of x is no load, above it too.
    EXPECT_DOUBLE_EQ(PerformanceLoad(1000, 0, 100), 100.0);
    const double x = 100.0 * 1000000.0 / 10005.0;
    EXPECT_DOUBLE_EQ(PerformanceLoad(1000, uint32_t(x) + 1, 100), 0.0);
    EXPECT_NEAR(PerformanceLoad(1000, uint32_t(x / 2), 100), 50.0, 0.01);
    EXPECT_DOUBLE_EQ(PerformanceLoad(0, 0, 100), 0.0);

    m_source.records = {Rec4().Performance(1000, 4999)};
    CRecordText text = Renderer();
    // An idle count of 4999 lies near x / 2 ≈ 4997.5, so the load shows as "50 %".
    EXPECT_EQ(Cell(text, 0, kColStep), "50 %");
}

TEST_F(RecordTextTest, PeriodOverrideAndSingleCoreHeader)
{
    mxgen::DataHeaderOptions options;
    options.formatType = 4;
    options.multiCore = false;
    options.performancePeriod = 1000;
    m_header = MakeHeader(m_dir, options);
    // The header's performance period is used when the record's own period is 0. A single-core
    // header blanks the core column even for a record marked with core 3.
    m_source.records = {Rec4().Performance(0, 0).Core(3)};  // the record's own period is 0
    CRecordText text = Renderer();
    EXPECT_EQ(Cell(text, 0, kColStep), "100 %");
    EXPECT_EQ(Cell(text, 0, kColCore), "");
}

TEST(RecordColumnTitleTest, TimeColumnsNameTheUnit)
{
    // Only the time columns get the unit appended in brackets.
    EXPECT_EQ(RecordColumnTitle(kColTime, "Time", kTimeUnitUs), "Time [us]");
    EXPECT_EQ(RecordColumnTitle(kColTimeDifference, "Time difference", kTimeUnitNs), "Time difference [ns]");
    EXPECT_EQ(RecordColumnTitle(kColStep, "Step", kTimeUnitNs), "Step");
}

TEST(MatchCellColorsTest, TheMatchTextEqualsTheCellWithCase)
{
    CRepoWndColorCol column;
    column.textColor = 0x0000FF;
    column.backColor = 0x00FFFF;
    // An empty match text yields no colours. Matching is exact, so a different case or a trailing
    // space fails.
    EXPECT_FALSE(MatchCellColors(column, ""));  // no match text, no colour
    column.matchText = "main";
    EXPECT_FALSE(MatchCellColors(column, "Main"));
    EXPECT_FALSE(MatchCellColors(column, "main "));
    std::optional<CellColors> colors = MatchCellColors(column, "main");
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->text, 0x0000FF);
    EXPECT_EQ(colors->back, 0x00FFFF);
}

TEST(AnalogMillivoltsTest, FullScalesRoundedToFourDecimals)
{
    // Raw 255 is full scale, so range 0 gives 200 mV. Range codes outside 0..5, such as 6 and -1,
    // give 0.
    EXPECT_DOUBLE_EQ(AnalogMillivolts(0, 255), 200.0);
    EXPECT_DOUBLE_EQ(AnalogMillivolts(1, 1), 1.9608);
    EXPECT_DOUBLE_EQ(AnalogMillivolts(5, 128), 12047.0588);
    EXPECT_DOUBLE_EQ(AnalogMillivolts(6, 128), 0.0);
    EXPECT_DOUBLE_EQ(AnalogMillivolts(-1, 128), 0.0);
}

}  // namespace
}  // namespace lumo::test

namespace lumo::test {
namespace {

// Format 1 keeps its flags scattered: entry 4 is byte 0 bit 3, entry 6 byte 3
// bit 2, entry 7 byte 2 bit 7, entry 1 byte 7 bit 1, entry 2 byte 7 bit 0;
// byte 2 bit 6 marks a kernel record; a dump record's data bytes are 0..3
// and 8..11, its count, chunk size and chunk index bytes 4, 5 and 12.
struct Rec1 {
    MXRecord r;
    // ORs into the byte, so several calls on one byte add up their bits.
    Rec1& Byte(int index, uint8_t value)
    {
        r.bytes[size_t(index)] |= value;
        return *this;
    }
    // Writes little-endian into bytes 8..11, the same bytes Dump uses for its data bytes 4..7.
    Rec1& Time(uint32_t t)
    {
        for (int i = 0; i < 4; ++i)
            r.bytes[size_t(8 + i)] = uint8_t(t >> (8 * i));
        return *this;
    }
    Rec1& Dump(std::vector<uint8_t> data, uint8_t count, uint8_t size, uint8_t index)
    {
        const int positions[] = {0, 1, 2, 3, 8, 9, 10, 11};
        for (size_t i = 0; i < data.size() && i < 8; ++i)
            r.bytes[size_t(positions[i])] = data[i];
        r.bytes[4] = count;
        r.bytes[5] = size;
        r.bytes[12] = index;
        // Every dump record here carries byte 7 bit 0, which is entry 2.
        return Byte(7, 0x01);
    }
    // Lets a builder chain go straight into the record list.
    operator MXRecord() const { return r; }
};

// TZ is not set here; none of these tests reads an absolute time.
class RecordTextFormatTest : public ::testing::Test {
protected:
    void SetUp() override { m_project.Load(WriteProject(m_dir)); }

    // Only the format changes; the header is rebuilt with its other options at their defaults.
    void UseFormat(int format)
    {
        mxgen::DataHeaderOptions options;
        options.formatType = uint32_t(format);
        m_header = MakeHeader(m_dir, options);
    }

    // Builds a fresh renderer per call with the given options. Row and record numbers are equal
    // because nothing is filtered.
    std::string Cell(uint64_t row, int kind, RecordDisplayOptions options = {})
    {
        CRecordText text(m_project.report, *m_header, m_source);
        text.SetOptions(options);
        RecordRow r{RowNumber(row), RecordNumber(row), m_source.records[row]};
        return text.Text(kind, text.Bind(r));
    }

    TempDir m_dir;
    LoadedProject m_project;
    std::unique_ptr<CMXReportHeader> m_header;
    VectorSource m_source;
};

TEST_F(RecordTextFormatTest, Format1WriteVariableEventAndKernel)
{
    UseFormat(1);
    m_source.records = {
        Rec1().Byte(0, 0x11).Byte(3, 0x04).Byte(4, 3).Time(1000),  // write-variable, index 1, source 1 step 3
        Rec1().Byte(0, 0x08).Byte(2, 0x80 | 0x10).Byte(4, 0x70).Time(1500),  // numbered event 7 on core 1
        Rec1().Byte(2, 0x40).Time(2000),                            // kernel record
        Rec1().Byte(7, 0x02).Byte(11, 0x03),                        // performance record between, core 3
        Rec1().Dump({0x4D, 0, 0, 0, 0xD2, 0x04, 0, 0}, 11, 2, 0),  // thread 77, process 1234
        Rec1().Dump({'s', 'h', 0}, 11, 2, 1),                       // command name
        Rec1().Byte(2, 0x40).Time(3000),                            // kernel record without a printable name
        Rec1().Dump({0x4D, 0, 0, 0, 0xD2, 0x04, 0, 0}, 11, 2, 0),
        Rec1().Dump({0x01, 0x02, 0}, 11, 2, 1),
    };
    EXPECT_EQ(Cell(0, kColStep), "3 [mode]");
    EXPECT_EQ(Cell(0, kColDataText), "ONW");  // "ONWARD" cut to the dump size
    EXPECT_EQ(Cell(0, kColTime), "");
    EXPECT_EQ(Cell(0, kColCore), "0");
    EXPECT_EQ(Cell(1, kColStep), "[Fast]");
    EXPECT_EQ(Cell(1, kColData), "7");
    EXPECT_EQ(Cell(1, kColFunction), " ***** Event Trigger *****");
    // 1500 steps of 10 ns show as "15,000".
    EXPECT_EQ(Cell(1, kColTime), "15,000");
    EXPECT_EQ(Cell(1, kColCore), "1");
    EXPECT_EQ(Cell(3, kColCore), "3");
    EXPECT_EQ(Cell(4, kColCore), "0");
    // The kernel record's chunk (count 11 = 8 + 3) comes after a performance record. Bytes 4D 00
    // 00 00 give TID 77, D2 04 00 00 give PID 1234, and "sh" runs up to its zero byte.
    EXPECT_EQ(Cell(2, kColDataText), "PID:1234, TID:77, Cmd:sh");
    RecordDisplayOptions hex;
    hex.radix = 1;
    // Radix 1 shows the ids as four-digit hex.
    EXPECT_EQ(Cell(2, kColDataText, hex), "PID:0x04d2, TID:0x004d, Cmd:sh");
    // Name bytes 01 02 are not printable, so the command falls back to the PID.
    EXPECT_EQ(Cell(6, kColDataText), "PID:1234, TID:77, Cmd:(PID:1234)");
}

TEST_F(RecordTextFormatTest, Format2KernelTakesTheThreadFromItsDataWord)
{
    UseFormat(2);
    m_source.records = {
        Rec4().Data(153).Time(100).Flags({4, 5}),
        Rec4().Dump({42, 0, 0, 0, 'i', 'n', 'i', 't'}, 9, 2, 0),
        Rec4().Dump({'d'}, 9, 2, 1),
        Rec4().Data(153).Time(200).Flags({4, 5}),  // its chunk never comes
        Rec4().Source(1).Step(1).Time(300),
    };
    // Format 2 takes TID 153 from the record's data word. The chunk's first four bytes give PID
    // 42, and the remaining five of its nine bytes spell the command.
    EXPECT_EQ(Cell(0, kColDataText), "PID:42, TID:153, Cmd:initd");
    // Record 3 is followed by a test point, not a chunk, so PID reads 0 and the command falls back
    // to "(PID:0)".
    EXPECT_EQ(Cell(3, kColDataText), "PID:0, TID:153, Cmd:(PID:0)");
}

TEST_F(RecordTextFormatTest, Format3EventWithoutNumber)
{
    UseFormat(3);
    // In format 3, 0xFFF is the numberless event, the -1 of the event-data test; 0x12 is an
    // ordinary event.
    m_source.records = {Rec4().Data(0xFFF).Time(100).Flags({4}), Rec4().Data(0x12).Time(200).Flags({4})};
    EXPECT_EQ(Cell(0, kColData), "");  // a test-point row in format 3
    EXPECT_EQ(Cell(0, kColEventName), "");
    m_project.report.Events().events.push_back(std::make_unique<CRAEventDefine>());
    m_project.report.Events().events.back()->name = "none";
    m_project.report.Events().events.back()->word = 0xFFFF;
    EXPECT_EQ(Cell(0, kColEventName), "none");  // 0xFFF stands for -1, shown as 65535
}

}  // namespace
}  // namespace lumo::test
