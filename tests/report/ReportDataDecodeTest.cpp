// Record decoding: the fields of every record kind in every format, bound
// to the steps of the project.

#include "ReportDataTestSupport.h"

#include "mxgen/ProjectBuilder.h"
#include "project/CRAFuncProp.h"
#include "project/CRASourceProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepSimple.h"
#include "report/CMXReportData.h"

#include <map>

namespace lumo {
namespace {

using test::TempDir;

class ReportDataDecode : public ::testing::TestWithParam<int> {};

// Decodes every record of a generated report of 60000 records in the format under test and checks
// each kind's fields and binding; 226 then requires at least one record of each listed kind, so
// the report has to hold all of them.
TEST_P(ReportDataDecode, EveryRecordOfAScaleReportDecodesAndBinds)
{
    mxgen::ScaleOptions options;
    options.records = 60000;  // enough for performance records
    options.formatType = GetParam();
    test::ScaleFixture fixture(options);
    CMXReportDataMgr mgr;
    ReportOpenOptions open;
    // The manager is handed the fixture's own directory as indexTempFolder.
    open.indexTempFolder = fixture.dir.Path();
    ASSERT_TRUE(mgr.Open(fixture.Report(), &fixture.project, open));
    CMXReportDataEx& data = mgr.Data();
    // Confirms the generated report really carries the format chosen by the parameter, so each
    // instantiation checks a different format.
    ASSERT_EQ(data.FormatType(), GetParam());

    std::map<RecordKind, int> kinds;
    // Despite its name this holds the largest time stamp of any timed record, and 229 requires it
    // to be nonzero.
    uint64_t previousTime = 0;
    for (uint64_t n = 0; n < data.TotalRecords(); ++n) {
        DecodedRecord record;
        ASSERT_TRUE(data.DecodeRecord(RecordNumber(n), record));
        ASSERT_EQ(record.number, RecordNumber(n));
        ++kinds[record.kind];
        const CRAStepSimple* step = record.binding.step;
        switch (record.kind) {
        // These kinds bind to a step: the step's number equals the record's step field, its
        // function's name starts with "func_" (rfind from position 0 is a prefix test), its source
        // has the function's key, and StepOfRecord agrees with the decoded binding.
        case RecordKind::TestPoint:
        case RecordKind::Variable:
        case RecordKind::WriteVariable:
        case RecordKind::AnalogNotify:
            ASSERT_NE(step, nullptr) << n;
            EXPECT_EQ(step->Number(), record.stepField);
            ASSERT_NE(record.binding.function, nullptr);
            EXPECT_EQ(record.binding.function->Name().rfind("func_", 0), 0u);
            ASSERT_NE(record.binding.source, nullptr);
            EXPECT_EQ(record.binding.source->Key(), record.binding.function->Key());
            EXPECT_EQ(data.StepOfRecord(RecordNumber(n)), step);
            // The generated project gives variable steps flag word 0x0200 and write-variable steps
            // 0x2000.
            if (record.kind == RecordKind::Variable) {
                EXPECT_EQ(step->FlagWord(), 0x0200);
            } else if (record.kind == RecordKind::WriteVariable) {
                EXPECT_EQ(step->FlagWord(), 0x2000);
            }
            break;
        case RecordKind::Event:
            EXPECT_GE(record.eventNumber, 1);
            EXPECT_LE(record.eventNumber, 4);
            break;
        // Performance and dump records carry no time and bind to no step; the generator writes a
        // period of 100000 and four valid bytes in chunks of one.
        case RecordKind::Performance:
            EXPECT_FALSE(record.timed);
            EXPECT_EQ(record.period, 100000u);
            EXPECT_GE(record.loadPercent, 0.0);
            EXPECT_LE(record.loadPercent, 100.0);
            EXPECT_EQ(record.binding.step, nullptr);
            break;
        case RecordKind::Dump:
            EXPECT_FALSE(record.timed);
            EXPECT_EQ(record.dump.chunkSize, 1);
            EXPECT_EQ(record.dump.countByte, 4);
            EXPECT_EQ(record.dump.validBytes, 4);
            EXPECT_EQ(record.binding.step, nullptr);
            break;
        // Any kind not listed above, numbered records included, fails the test.
        default:
            ADD_FAILURE() << "unexpected kind at " << n;
        }
        // Only timed records have a core and a time stamp; this generated report uses cores 0 and
        // 1.
        if (record.timed) {
            EXPECT_LE(record.core, 1);
            previousTime = std::max(previousTime, record.timeStamp);
        }
    }
    for (RecordKind kind : {RecordKind::TestPoint, RecordKind::Variable, RecordKind::Dump, RecordKind::Event,
                            RecordKind::Performance})
        EXPECT_GT(kinds[kind], 0) << static_cast<int>(kind);
    EXPECT_GT(previousTime, 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportDataDecode, ::testing::Values(1, 2, 3, 4, 5), ::testing::PrintToStringParamName());

// Numbered records name their step by test point number: the binding gives
// that step, its function's source key and the step key of the step itself.
TEST(ReportDataDecodeNumbered, NumberedRecordsBindByTestPointInEveryFormat)
{
    TempDir dir;
    mxgen::ProjectBuilder builder;
    mxgen::EnvBuilder& env = builder.AddEnvironment("env");
    mxgen::SourceBuilder& source = env.AddSource("src\\a.c", "int a;\n");
    mxgen::FunctionBuilder& f = source.AddFunction("alpha");
    // The function gets three steps, the last two with testPointValue 0; record 0 is expected to
    // bind to step 3 with test point 1.
    f.AddStep(0x0020);
    f.AddStep(0x0100).testPointValue = 0;
    f.AddStep(0x0040).testPointValue = 0;
    env.AddReport("R", 1700000000);
    mxgen::ProjectBuilder::Output out = builder.Write(dir.Path());

    // Each format rereads the project into fresh objects so that no binding carries over from the
    // previous format.
    for (int format = 1; format <= 5; ++format) {
        SCOPED_TRACE(format);
        CRAProject startup, project;
        ReadProjectFile(out.projectFile, startup);
        ASSERT_TRUE(LoadReportProject(startup, out.environmentFolders[0], "env", project).Ok());
        std::string folder = dir.File("R" + std::to_string(format));
        // One data file of four records: record 0 names an existing test point, record 1 an
        // unknown one, record 2 an existing step directly and record 3 an unknown source.
        test::WriteCountedReport(folder, {4}, format, [](const mxgen::RecordEncoder& e, uint64_t n) {
            return n == 0   ? e.Numbered(1, 100)
                   : n == 1 ? e.Numbered(7, 200)  // no such test point
                   : n == 2 ? e.TestPoint(1, 2, 300)
                            : e.TestPoint(2, 2, 400);  // no such source
        });
        CMXReportDataMgr mgr;
        ASSERT_TRUE(mgr.Open(folder, &project));
        DecodedRecord record;
        ASSERT_TRUE(mgr.Data().DecodeRecord(RecordNumber(0), record));
        EXPECT_TRUE(record.numbered);
        ASSERT_NE(record.binding.step, nullptr);
        EXPECT_EQ(record.binding.step->Number(), StepNumber(3));
        EXPECT_EQ(record.binding.testPoint, TestPointNumber(1));
        EXPECT_EQ(record.binding.sourceKey, SourceKey(0x80000010));
        // The record's step key is the one the field builds from the bound source key and step
        // number 3.
        EXPECT_EQ(record.stepKey, mgr.Data().Field().StepKey(0x80000010, 3));
        EXPECT_EQ(record.timeStamp, 100u);

        ASSERT_TRUE(mgr.Data().DecodeRecord(RecordNumber(1), record));
        // An unknown test point leaves the step unbound, yet the binding keeps the number it asked
        // for.
        EXPECT_EQ(record.binding.step, nullptr);
        EXPECT_EQ(record.binding.testPoint, TestPointNumber(7));

        ASSERT_TRUE(mgr.Data().DecodeRecord(RecordNumber(2), record));
        // A plain test point record is not numbered and binds by its step field, here step 2 of
        // "alpha".
        EXPECT_FALSE(record.numbered);
        ASSERT_NE(record.binding.step, nullptr);
        EXPECT_EQ(record.binding.step->Number(), StepNumber(2));
        EXPECT_EQ(record.binding.function->Name(), "alpha");

        ASSERT_TRUE(mgr.Data().DecodeRecord(RecordNumber(3), record));
        // For an unknown source neither source nor step binds, but the source key read from the
        // record is kept.
        EXPECT_EQ(record.binding.step, nullptr);
        EXPECT_EQ(record.binding.source, nullptr);
        EXPECT_EQ(record.binding.sourceKey, SourceKey(0x80000020));
    }
}

}  // namespace
}  // namespace lumo
