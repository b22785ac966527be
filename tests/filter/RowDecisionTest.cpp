// The rows of a report opened through its environment's view filter: the
// loader hands the ordinary records to the filter's hook and decides the
// performance, event and dump records itself. Checked on generated scale
// reports against the reference record test and against the conditions
// themselves.

#include "project/CRAFilterMgr.h"
#include "filter/FilterRecordCheck.h"
#include "filter/ViewFilterHook.h"
#include "mxgen/ScaleWorkspace.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportDataMgr.h"
#include "report/CMXReportField.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace lumo {
namespace {

// The hook that decides each candidate with the reference record test.
class ReferenceHook : public IRecordFilterHook {
public:
    // m_switches is a ViewFilterHook built on the same filter and marks, used only for Switches().
    // The loader therefore sees the same switches from both hooks, and only the record decisions
    // come from the reference check.
    ReferenceHook(const CRARepViewFilter& filter, const CMarkData* marks)
        : m_filter(filter), m_switches(filter, marks), m_marks(marks)
    {
    }
    FilterSwitches Switches() const override { return m_switches.Switches(); }
    // BeginPass must come before TestRecords and the context queries, because m_test is empty
    // until then. Each pass builds a fresh check from that pass's settings and the marks.
    void BeginPass(const FilterPassSettings& settings) override
    {
        FilterCheckInputs inputs;
        inputs.pass = settings;
        inputs.marks = m_marks;
        m_test = std::make_unique<FilterRecordCheck>(m_filter, inputs);
    }
    void TestRecords(const FilterBatch& batch, uint8_t* pass) override
    {
        // Records whose candidate flag is zero keep whatever pass value the loader already put
        // there. A null candidate array makes every record a candidate.
        for (size_t i = 0; i < batch.count; ++i)
            if (batch.candidates == nullptr || batch.candidates[i] != 0)
                pass[i] = m_test->RecordPasses(batch.Context(i)) ? 1 : 0;
    }
    bool ContextNumberPasses(int64_t number) const override { return m_test->ContextNumberPasses(number); }
    bool ContextNamePasses(int32_t index) const override { return m_test->ContextNamePasses(index); }

private:
    const CRARepViewFilter& m_filter;
    ViewFilterHook m_switches;
    const CMarkData* m_marks;
    std::unique_ptr<FilterRecordCheck> m_test;
};

// Cancels the loader (and nothing before it) at its first progress step.
class CancelLoader : public IProgress {
public:
    // Only while the latest title equals resource text 21241 does Report ask to stop. Any other
    // title clears the flag, so earlier stages run on.
    void SetTitle(const std::string& title) override { m_loading = title == ResText(21241); }
    void SetText(const std::string&) override {}
    bool Report(int) override { return !m_loading; }

private:
    bool m_loading = false;
};

class RowDecision : public ::testing::Test {
protected:
    // The workspace is generated once and shared by every test in the suite. With 60000 records at
    // 25000 per file, the files hold 25000, 25000 and 10000 records.
    static void SetUpTestSuite()
    {
        s_dir = new test::TempDir;
        mxgen::ScaleOptions options;
        options.records = 60000;
        options.recordsPerFile = 25000;  // three data files
        s_workspace = new mxgen::ScaleWorkspace(mxgen::WriteScaleWorkspace(s_dir->Path(), options));
    }
    static void TearDownTestSuite()
    {
        delete s_workspace;
        delete s_dir;
    }

    // Each test reads the project file again and loads the report project from it. The profile's
    // current filter is cleared so each test starts with no condition. m_functions lists the
    // functions source by source, and the cases take slices of it by position.
    RowDecision()
    {
        ReadProjectFile(s_workspace->projectFile, m_startup);
        EnvLoadResult loaded = LoadReportProject(m_startup, s_workspace->environmentFolder, "Scale", m_project);
        EXPECT_TRUE(loaded.Ok()) << loaded.message;
        CRAFilterMgr& filters = m_project.FirstProfile()->FilterMgr();
        m_filter = &filters.Filter(static_cast<size_t>(filters.CurrentIndex()));
        m_filter->Clear(kFilterAll);
        for (const auto& source : m_project.FirstTestEnv()->Sources())
            for (CRAFuncProp* function : source->Functions())
                m_functions.push_back(function);
    }

    // Opens the report through the filter; the hook comes from make.
    std::vector<uint64_t> Rows(CMXReportDataMgr& data, bool reference = false, IProgress* progress = nullptr)
    {
        // The sets are rebuilt before opening, so the conditions the test just set are the ones
        // the hook reads.
        m_filter->RebuildSets();
        ReportOpenOptions options;
        options.indexTempFolder = m_temp.Path();
        options.progress = progress;
        // The loader calls this factory with its filter and data manager. The reference hook then
        // reads the marks of the report being opened.
        options.makeFilterHook = [reference](CRARepViewFilter& f, CMXReportDataMgr& m) -> std::unique_ptr<IRecordFilterHook> {
            if (reference)
                return std::make_unique<ReferenceHook>(f, &m.Marks());
            return MakeViewFilterHook(f, m);
        };
        EXPECT_TRUE(data.Open(s_workspace->reportFolders.at(0), &m_project, options));
        // Each visible row is mapped to its record number in row order, so two openings can be
        // compared with plain equality.
        std::vector<uint64_t> rows;
        for (uint64_t r = 0; r < data.Data().RowCount(); ++r)
            rows.push_back(data.Data().RowToRecord(RowNumber(r))->Value());
        return rows;
    }

    // This overload keeps the data manager local, so the report is closed when the call returns.
    std::vector<uint64_t> Rows(bool reference = false)
    {
        CMXReportDataMgr data;
        return Rows(data, reference);
    }

    static test::TempDir* s_dir;
    static mxgen::ScaleWorkspace* s_workspace;
    test::TempDir m_temp;
    CRAProject m_startup;
    CRAProject m_project;
    CRARepViewFilter* m_filter = nullptr;
    std::vector<CRAFuncProp*> m_functions;
};

test::TempDir* RowDecision::s_dir = nullptr;
mxgen::ScaleWorkspace* RowDecision::s_workspace = nullptr;

TEST_F(RowDecision, TheHookKeepsTheRowsOfTheRecordTest)
{
    struct Case {
        const char* name;
        std::function<void(CRARepViewFilter&)> set;
    };
    const std::vector<Case> cases{
        {"functions, time range and cores",
         [&](CRARepViewFilter& f) {
             // These cases take the first 40 and the first 100 functions, so the generated report
             // must have at least 100.
             f.Functions().assign(m_functions.begin(), m_functions.begin() + 40);
             f.SetOn(kFilterFunctions, true);
             f.SetOn(kFilterTime, true);
             f.Time().startOpen = false;
             f.Time().start = 2000000;
             f.Time().endOpen = false;
             f.Time().end = 9000000;
             f.SetOn(kFilterCores, true);
             f.CoreMask() = {0x1, 0};
         }},
        {"functions hidden, step kinds",
         [&](CRARepViewFilter& f) {
             f.Functions().assign(m_functions.begin(), m_functions.begin() + 100);
             f.SetOn(kFilterFunctions, true);
             f.SetMode(kFilterFunctions, 0);
             f.StepKinds() = {0x20};
             f.SetOn(kFilterStepKinds, true);
         }},
        {"special steps, context numbers and performance",
         [&](CRARepViewFilter& f) {
             f.SetOn(kFilterHideSpecial, true);
             f.ContextNumbers() = {0, 2};
             f.SetOn(kFilterContextNumbers, true);
             f.SetOn(kFilterPerformance, true);
             f.PerformanceLow() = 10;
             f.PerformanceHigh() = 60;
         }},
    };
    // Clearing first keeps each case's conditions from carrying over. The row count must lie
    // strictly between zero and the total, so the filter both keeps and drops records before the
    // two hooks are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_filter->Clear(kFilterAll);
        c.set(*m_filter);
        const std::vector<uint64_t> rows = Rows();
        EXPECT_GT(rows.size(), 0u);
        EXPECT_LT(rows.size(), s_workspace->report.records);
        EXPECT_EQ(rows, Rows(true));
    }
}

TEST_F(RowDecision, RowsAreTheRecordsInsideTheTimeRangeAndCoresWithEveryPerformanceAndDumpRecord)
{
    m_filter->SetOn(kFilterTime, true);
    m_filter->Time().startOpen = false;
    m_filter->Time().start = 3000000;  // time stamp 300000
    m_filter->Time().endOpen = false;
    m_filter->Time().end = 7000000;
    m_filter->SetOn(kFilterCores, true);
    // Mask 0x2 selects core number 1, which the loop below matches with CoreNumber == 1.
    m_filter->CoreMask() = {0x2};
    CMXReportDataMgr data;
    const std::vector<uint64_t> rows = Rows(data);
    const std::set<uint64_t> shown(rows.begin(), rows.end());
    const CMXReportField& field = data.Data().Field();
    uint64_t inside = 0;
    for (uint64_t n = 0; n < data.Data().TotalRecords(); ++n) {
        MXRecord record;
        ASSERT_TRUE(data.Data().ReadRecord(RecordNumber(n), record));
        // Performance and dump records are decided by the loader and always shown here. Every
        // other record is shown exactly when its stamp and core pass.
        const bool special = field.Flag(record, kFlagEntryPerformance) || field.Flag(record, kFlagEntryDump);
        const uint64_t stamp = record.TimeStamp();
        const bool passes = stamp >= 300000 && stamp <= 700000 && field.CoreNumber(record) == 1;
        // Only ordinary passing records are counted, so the test cannot pass on special records
        // alone.
        inside += passes && !special;
        ASSERT_EQ(shown.count(n) != 0, special || passes) << "record " << n;
    }
    EXPECT_GT(inside, 0u);
}

TEST_F(RowDecision, HidingSpecialStepsDropsEveryDumpRecord)
{
    m_filter->SetOn(kFilterHideSpecial, true);
    CMXReportDataMgr data;
    const std::vector<uint64_t> rows = Rows(data);
    // Hiding special steps sets ExcludeDump on the data, and the loop checks that no visible row
    // is a dump record.
    EXPECT_TRUE(data.Data().ExcludeDump());
    uint64_t dumps = 0;
    for (uint64_t n : rows) {
        MXRecord record;
        ASSERT_TRUE(data.Data().ReadRecord(RecordNumber(n), record));
        dumps += data.Data().Field().Flag(record, kFlagEntryDump);
    }
    EXPECT_EQ(dumps, 0u);
    EXPECT_LT(rows.size(), data.Data().TotalRecords());
}

TEST_F(RowDecision, AFilterBuildsTheDynamicIndexAndACancelledLoaderLeavesTheReportUnfiltered)
{
    m_filter->SetOn(kFilterHideSpecial, true);
    {
        CMXReportDataMgr data;
        const std::vector<uint64_t> rows = Rows(data);
        EXPECT_TRUE(data.IsFiltered());
        EXPECT_GT(rows.size(), 8192u) << "more rows than one page of the index";
        EXPECT_LT(rows.size(), data.Data().TotalRecords());
        // The index must appear among the unnamed open files of the temporary folder while that
        // folder has no entries. In other words, it is open with its name already removed.
        bool indexFile = false;
        for (const std::string& name : test::UnnamedOpenFiles(m_temp.Path()))
            indexFile = indexFile || name.find("$$_Dyna_$$") != std::string::npos;
        EXPECT_TRUE(indexFile) << "the filter index lives in the temporary folder";
        EXPECT_TRUE(std::filesystem::is_empty(m_temp.Path())) << "without a name there";
    }
    // The cancel hits only the loading stage, so the report still opens, but unfiltered, with
    // every record as a row.
    CancelLoader cancel;
    CMXReportDataMgr data;
    const std::vector<uint64_t> rows = Rows(data, false, &cancel);
    EXPECT_FALSE(data.IsFiltered());
    EXPECT_EQ(rows.size(), data.Data().TotalRecords());

    m_filter->Clear(kFilterAll);  // no condition: no filter index
    CMXReportDataMgr plain;
    const size_t plainRows = Rows(plain).size();
    EXPECT_EQ(plainRows, plain.Data().TotalRecords());
    EXPECT_FALSE(plain.IsFiltered());
}

}  // namespace
}  // namespace lumo
