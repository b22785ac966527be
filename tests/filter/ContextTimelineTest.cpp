// The context conditions in the loader: the task in force on each core comes
// from a context timeline (here a small fake with hand-placed switches), the
// context number from the last event or the function record's data word.
// Every test point, dump and performance record is decided as laid out below.

#include "project/CRAFilterMgr.h"
#include "filter/ContextNameTable.h"
#include "filter/ViewFilterHook.h"
#include "mxgen/DemoWorkspace.h"
#include "mxgen/ReportWriter.h"
#include "platform/ResourceTexts.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportDataMgr.h"
#include "report/IContextTimeline.h"
#include "report/RowNumber.h"
#include "support/InstalledTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace lumo {
namespace {

// Per core, switches at given times to given entries of the name table.
class FakeTimeline : public IContextTimeline {
public:
    struct Switch {
        uint64_t time;
        int32_t name;
    };
    explicit FakeTimeline(std::array<std::vector<Switch>, 2> switches) : m_switches(std::move(switches)) {}

    void Rewind() override
    {
        ++rewinds;
        m_next = {0, 0};
        m_current = {-1, -1};
    }
    int32_t AdvanceTo(int core, uint64_t time) override
    {
        EXPECT_GE(time, m_lastTime[size_t(core)]) << "times run forward on each core";
        m_lastTime[size_t(core)] = time;
        const auto& list = m_switches.at(size_t(core));
        size_t& next = m_next[size_t(core)];
        while (next < list.size() && list[next].time <= time)
            m_current[size_t(core)] = list[next++].name;
        return m_current[size_t(core)];
    }

    int rewinds = 0;

private:
    std::array<std::vector<Switch>, 2> m_switches;
    std::array<size_t, 2> m_next{};
    std::array<int32_t, 2> m_current{-1, -1};
    std::array<uint64_t, 2> m_lastTime{};
};

class ContextTimeline : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new test::TempDir;
        s_demo = mxgen::WriteDemoWorkspace(s_dir->Path() + "/demo");
        // Source 1 is main.c: steps 1/2 main's entry/exit, 3/4 init_board's.
        mxgen::ReportFolderWriter writer(s_dir->Path() + "/contexts", {});
        const mxgen::RecordEncoder& encode = writer.Encoder();
        writer.Add(encode.Event(5, 50));                   // 0: context number 5
        writer.Add(encode.TestPoint(1, 1, 100, 0, 5));     // 1: core 0, before any switch
        writer.Add(encode.TestPoint(1, 3, 200, 0, 5));     // 2: core 0, "idle"
        writer.Add(encode.TestPoint(1, 3, 250, 1, 6));     // 3: core 1, before any switch
        writer.Add(encode.TestPoint(1, 4, 300, 0, 5));     // 4: core 0, "idle"
        writer.Add(encode.TestPoint(1, 4, 350, 1, 6));     // 5: core 1, "worker"
        writer.Add(encode.TestPoint(1, 2, 400, 0, 5));     // 6: core 0, "worker" from 350 on
        writer.Add(encode.DumpChunk({1, 2, 3, 4}));        // 7: dump on core 0
        writer.Add(encode.Performance(1000, 4000));        // 8: performance
        writer.Close();
        s_folder = s_dir->Path() + "/contexts";
    }
    static void TearDownTestSuite() { delete s_dir; }

    ContextTimeline()
    {
        ReadProjectFile(s_demo.projectFile, m_startup);
        EnvLoadResult loaded = LoadReportProject(m_startup, s_demo.environmentFolder, s_demo.environmentName, m_project);
        EXPECT_TRUE(loaded.Ok()) << loaded.message;
        CRAFilterMgr& filters = m_project.FirstProfile()->FilterMgr();
        m_filter = &filters.Filter(static_cast<size_t>(filters.CurrentIndex()));
        m_filter->Clear(kFilterAll);
    }

    // The records shown; the timeline (when given) is handed to the report
    // data as the sequence analysis does, before the filter pass.
    std::vector<uint64_t> Rows(FakeTimeline* timeline)
    {
        m_filter->RebuildSets();
        ReportOpenOptions options;
        options.indexTempFolder = m_temp.Path();
        options.makeFilterHook = [&](CRARepViewFilter& f, CMXReportDataMgr& m) {
            m.Data().SetContextTimeline(timeline);
            return MakeViewFilterHook(f, m, &m_names);
        };
        CMXReportDataMgr data;
        EXPECT_TRUE(data.Open(s_folder, &m_project, options));
        EXPECT_TRUE(data.IsFiltered());
        std::vector<uint64_t> rows;
        for (uint64_t r = 0; r < data.Data().RowCount(); ++r)
            rows.push_back(data.Data().RowToRecord(RowNumber(r))->Value());
        return rows;
    }

    static test::TempDir* s_dir;
    static mxgen::DemoWorkspace s_demo;
    static std::string s_folder;
    test::InstalledTexts m_texts;
    test::TempDir m_temp;
    CRAProject m_startup;
    CRAProject m_project;
    CRARepViewFilter* m_filter = nullptr;
    ContextNameList m_names{{"idle", "worker"}};
};

test::TempDir* ContextTimeline::s_dir = nullptr;
mxgen::DemoWorkspace ContextTimeline::s_demo;
std::string ContextTimeline::s_folder;

FakeTimeline Switches()
{
    return FakeTimeline({{{{150, 0}, {350, 1}}, {{260, 1}}}});
}

TEST_F(ContextTimeline, ContextNamesFollowEachCoresSwitches)
{
    struct Case {
        std::vector<std::string> names;
        int mode;
        std::vector<uint64_t> rows;
    } cases[] = {
        // Show only: a record before its core's first switch has no name and
        // fails; the dump follows its core's name; performance records pass.
        {{"worker"}, 1, {5, 6, 7, 8}},
        {{"idle"}, 1, {2, 4, 8}},
        // Hide: no name passes, the dump of a hidden task is hidden.
        {{"worker"}, 0, {0, 1, 2, 3, 4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front() + " mode " + std::to_string(c.mode));
        m_filter->Clear(kFilterAll);
        m_filter->ContextNames() = c.names;
        m_filter->SetOn(kFilterContextNames, true);
        m_filter->SetMode(kFilterContextNames, c.mode);
        FakeTimeline timeline = Switches();
        EXPECT_EQ(Rows(&timeline), c.rows);
        EXPECT_EQ(timeline.rewinds, 1);
    }
}

TEST_F(ContextTimeline, WithoutATimelineNoRecordHasAName)
{
    m_filter->ContextNames() = {"worker"};
    m_filter->SetOn(kFilterContextNames, true);
    EXPECT_EQ(Rows(nullptr), (std::vector<uint64_t>{8}));
    m_filter->SetMode(kFilterContextNames, 0);
    EXPECT_EQ(Rows(nullptr), (std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ContextTimeline, ContextNumbersFromEventsAndDataWordsWithOrWithoutATimeline)
{
    struct Case {
        int mode;
        std::vector<uint64_t> rows;
    } cases[] = {
        // The dump and the performance record carry the number of the last
        // record before them (5, from record 6).
        {1, {0, 1, 2, 4, 6, 7, 8}},
        {0, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        m_filter->Clear(kFilterAll);
        m_filter->ContextNumbers() = {5};
        m_filter->SetOn(kFilterContextNumbers, true);
        m_filter->SetMode(kFilterContextNumbers, c.mode);
        FakeTimeline timeline = Switches();
        EXPECT_EQ(Rows(&timeline), c.rows) << "with the timeline";
        EXPECT_EQ(Rows(nullptr), c.rows) << "without";
    }
}

TEST_F(ContextTimeline, BothConditionsTogether)
{
    m_filter->ContextNames() = {"worker"};
    m_filter->SetOn(kFilterContextNames, true);
    m_filter->ContextNumbers() = {5};
    m_filter->SetOn(kFilterContextNumbers, true);
    FakeTimeline timeline = Switches();
    EXPECT_EQ(Rows(&timeline), (std::vector<uint64_t>{6, 7, 8}));
}

}  // namespace
}  // namespace lumo
