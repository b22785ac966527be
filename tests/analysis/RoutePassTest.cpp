// The route pass and the net-time pass on small reports whose call trees
// fix the execution route and every net time: nesting, unwinding,
// recursion, a step that is both FuncIn and FuncOut, returns into callers
// the trace never showed entering, task switches, several cores, the
// shared stacks of format type 2, and every way the pass can fail.

#include "SequenceTestSupport.h"

#include "analysis/AnalyzerTexts.h"
#include "analysis/RoutePassTexts.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"

#include <gmock/gmock.h>

namespace lumo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SequenceCase {
    const char* name;
    const char* script;
    const char* route;  // the execution route, final item included
    const char* calls;  // the net times
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

const SequenceCase kCases[] = {
    {"OneCall", "f>=10 f<=25", "0:f 1:- 1:f", "f 0-1=15"},
    {"NestedCallPausesItsCaller", "f>=10 g>=15 g<=30 f<=40", "0:f 1:g 2:f 3:- 3:f", "g 1-2=15 f 0-3=15"},
    {"StatementOfACallerUnwindsTheCallsAboveIt", "f> g> h> f. f<", "0:f 1:g 2:h 3:h 3:g 3:f 4:- 4:f",
     "f 0-4=20"},
    {"StatementOfAFunctionNotOnTheStackCallsIt", "f> g.", "0:f 1:g 1:g", ""},
    {"FuncOutOfAFunctionNotOnTheStackStillResumesTheCaller", "f> g< f<", "0:f 1:g 1:f 2:- 2:f", "f 0-2=20"},
    {"StepThatIsBothFuncInAndFuncOut", "f> k! f<", "0:f 1:k 1:f 2:- 2:f", "k 1-1=0 f 0-2=20"},
    {"ReturnToAnEmptyStackIsBackFilledByTheNextStatement", "g> g< f. f<", "0:g 1:f 2:f 3:- 3:f", "g 0-1=10"},
    {"AFuncInDoesNotBackFill", "g> g< h>", "0:g 1:- 2:h 2:h", "g 0-1=10"},
    {"RecursionOnTopKeepsOneStackEntry", "f> f> f< f<", "0:f 2:f 3:f 3:- 3:f", "f 0-2=20"},
    {"ReEntryDiscardsTheOpenActivation", "f> g> f> f< g< f<", "0:f 1:g 2:f 3:g 4:f 5:- 5:f",
     "f 2-3=10 g 1-4=20"},
    {"TaskSwitchNamesTheNewTasksTopAndKeepsTheFunction", "f> @5 g> g<", "0:f 1:-/t1 2:g/t1 3:-/t1 3:g/t1",
     "g 2-3=10"},
    {"ReportEndingAfterASwitchPairsTheNewTaskWithTheLastFunction", "f> @5", "0:f 1:-/t1 1:f/t1", ""},
    {"CoresKeepTheirOwnStacks", "f> 1:g> f< 1:g<", "0:f 1:gc1 2:- 3:-c1 3:gc1", "f 0-2=10 g 1-3=10"},
    {"OnlyTheCoreOfTheLastHitGetsAFinalItem", "1:g> f>", "0:gc1 1:f 1:f", ""},
    {"AReportEndingInsideCallsGivesTheFinishedOnes", "f> g> h> h<", "0:f 1:g 2:h 3:g 3:g", "h 2-3=10"},
};

class SequenceCaseTest : public SequenceTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceCaseTest, RouteAndNetTimes)
{
    const SequenceCase& c = GetParam();
    ASSERT_TRUE(Route(c.script)) << (m_notifier.messages.empty() ? "" : m_notifier.messages[0]);
    EXPECT_EQ(RouteText(), c.route) << c.script;
    EXPECT_TRUE(m_timeline.IsFilled());
    ASSERT_EQ(NetTimes(), NetTimeResult::kOk);
    EXPECT_EQ(CallsText(), c.calls) << c.script;
    EXPECT_THAT(m_notifier.messages, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, TheTimelineAndTheTaskTableNameTheTasksPerCore)
{
    ASSERT_TRUE(Route("f>=10 @5=20 1:g>=25 @0=30 1:@5=40 g>=50"));
    ASSERT_EQ(m_tasks.Count(), 3u);
    EXPECT_EQ(m_tasks.ItemName(1), "5");
    EXPECT_EQ(m_tasks.ItemName(2), "0");
    struct Case {
        int core;
        uint64_t time;
        int32_t task;
    };
    for (const Case& c : {Case{0, 10, 0}, Case{0, 20, 1}, Case{0, 29, 1}, Case{0, 35, 2}, Case{1, 25, 0},
                          Case{1, 45, 1}, Case{1, 99, 1}}) {
        uint64_t at = 0;
        int32_t task = -9;
        ASSERT_TRUE(m_timeline.FindByTime(c.core, c.time, at, task)) << c.core << " " << c.time;
        EXPECT_EQ(task, c.task) << c.core << " " << c.time;
    }
    // g entered on core 0 at 50 runs in task 2, the last switch of core 0.
    EXPECT_EQ(RouteText(), "0:f 1:-/t1 2:gc1 3:-/t2 4:-/t1c1 5:g/t2 5:g/t2");
}

TEST_F(SequenceTest, FormatType2TasksKeepOneStackAcrossCores)
{
    mxgen::RecordEncoder format2(2);
    mxgen::DataHeaderOptions header;
    header.formatType = 2;
    auto chunk = [&](int core) {
        std::vector<uint8_t> data = {1, 0, 0, 0, 'A', 0};  // process id 1, name "A"
        return format2.DumpChunk(data, core);
    };
    std::vector<mxgen::Record> records = {format2.Kernel(7, 10, 0)};
    for (const mxgen::Record& dump : chunk(0))
        records.push_back(dump);
    const size_t entry = records.size();
    records.push_back(format2.TestPoint(RecordSource(1), StepOf('f', '>'), 20, 0));
    const size_t secondKernel = records.size();
    records.push_back(format2.Kernel(7, 30, 1));
    for (const mxgen::Record& dump : chunk(1))
        records.push_back(dump);
    const size_t exit = records.size();
    records.push_back(format2.TestPoint(RecordSource(1), StepOf('f', '<'), 40, 1));
    WriteReport(records, header);
    ASSERT_TRUE(RunRoute()) << (m_notifier.messages.empty() ? "" : m_notifier.messages[0]);

    ASSERT_EQ(m_tasks.Count(), 2u);
    EXPECT_EQ(m_tasks.ItemName(1), "A");
    const std::string e = std::to_string(entry), k = std::to_string(secondKernel), x = std::to_string(exit);
    // The second core's switch names f, the top of task 1's one stack, and
    // its FuncOut returns from it without unwinding anything.
    EXPECT_EQ(RouteText(), "0:-/t1 " + e + ":f/t1 " + k + ":f/t1c1 " + x + ":-/t1c1 " + x + ":f/t1c1");
}

TEST_F(SequenceTest, FormatType4CoresDoNotShareStacks)
{
    // The same calls as above with event records: core 1's switch finds no
    // stack of its own (its item waits for a function), and its FuncOut
    // back-fills that item, finds f on no stack and unwinds.
    ASSERT_TRUE(Route("@7=10 f>=20 1:@7=30 1:f<=40"));
    EXPECT_EQ(RouteText(), "0:-/t1 1:f/t1 2:f/t1c1 3:f/t1c1 3:-/t1c1 3:f/t1c1");
}

TEST_F(SequenceTest, AHitOnACoreAbove63StopsThePassButKeepsTheRouteSoFar)
{
    std::vector<mxgen::Record> records = Records("f> g> g<");
    records.push_back(Tp(StepOf('h', '>'), 100, 64));
    records.push_back(Tp(StepOf('h', '<'), 110, 0));
    WriteReport(records);
    EXPECT_FALSE(RunRoute());
    EXPECT_THAT(m_notifier.messages, ElementsAre(ResText(RoutePassTexts::kRouteInconsistent)));
    EXPECT_TRUE(m_routeCounters.inconsistent);
    EXPECT_EQ(m_routeCounters.failedRecord, 3u);
    EXPECT_FALSE(m_timeline.IsFilled());
    EXPECT_EQ(RouteText(), "0:f 1:g 2:f");
    // The net times of what was routed.
    ASSERT_EQ(NetTimes(), NetTimeResult::kOk);
    EXPECT_EQ(CallsText(), "g 1-2=10");
}

TEST_F(SequenceTest, RecordsOnACoreAbove63OtherThanHitsAreTolerated)
{
    // An event record on core 64 switches no timeline; hits elsewhere go on.
    ASSERT_TRUE(Route("f> 64:@3 f<"));
    EXPECT_EQ(RouteText(), "0:f 1:-/t1c64 2:- 2:f");
}

TEST_F(SequenceTest, ACancelStopsTheRouteAndTheNetTimesCoverWhatWasRouted)
{
    std::string script;
    for (int i = 0; i < 100; ++i)
        script += "f> g> g< f< ";
    WriteReport(Records(script));
    CancelAtProgress cancel(50);
    EXPECT_FALSE(RunRoute({}, &cancel));
    EXPECT_TRUE(m_routeCounters.cancelled);
    EXPECT_THAT(m_notifier.messages, IsEmpty()) << "a cancel is not reported";
    EXPECT_FALSE(m_timeline.IsFilled());
    const uint64_t routed = m_route.Count();
    EXPECT_GT(routed, 0u);
    EXPECT_LT(routed, 400u);
    ASSERT_EQ(NetTimes(), NetTimeResult::kOk);
    // Every call routed completely has its net times; none after the cancel.
    EXPECT_GT(m_sequence.Count(), 0u);
    EXPECT_LE(m_sequence.Count(), routed / 2);
    stFuncPeriod last;
    ASSERT_TRUE(m_sequence.ReadRecord(m_sequence.Count() - 1, last));
    EXPECT_LT(last.recordNumber, m_routeCounters.records);
    // Each round: g runs 10 units, f 10 before and 10 after it.
    for (uint64_t i = 0; i < m_sequence.Count(); ++i) {
        stFuncPeriod call;
        ASSERT_TRUE(m_sequence.ReadRecord(i, call));
        EXPECT_EQ(call.value, call.recordNumber % 4 == 2 ? 10 : 20) << i;
    }
}

TEST_F(SequenceTest, CancellingTheNetTimePassFails)
{
    std::string script;
    for (int i = 0; i < 100; ++i)
        script += "f> f< ";
    ASSERT_TRUE(Route(script));
    CancelAtProgress cancel(30);
    EXPECT_EQ(NetTimes(&cancel), NetTimeResult::kCancelled);
    EXPECT_GT(m_sequence.Count(), 0u) << "records before the cancel stay";
    EXPECT_LT(m_sequence.Count(), 100u);
}

TEST_F(SequenceTest, FailuresBeforeTheRecordLoop)
{
    WriteReport(Records("f> f<"));
    {
        RoutePass pass(nullptr, &m_notifier);
        EXPECT_FALSE(pass.Run(m_reportFolder, m_tasks, m_timeline, m_route, nullptr));
    }
    {
        CRAProject empty;
        RoutePass pass(&empty, &m_notifier);
        EXPECT_FALSE(pass.Run(m_reportFolder, m_tasks, m_timeline, m_route, nullptr));
    }
    RoutePassTuning noMemory;
    noMemory.bufferByteLimit = 1;
    EXPECT_FALSE(RunRoute(noMemory));
    RoutePassTuning noThread;
    noThread.failThreadStart = true;
    EXPECT_FALSE(RunRoute(noThread));
    EXPECT_THAT(m_notifier.messages,
                ElementsAre(ResText(RoutePassTexts::kNoProject), ResText(RoutePassTexts::kNoProfile),
                            AnalyzerTexts::kMemoryExhausted, AnalyzerTexts::kFileLoadThreadFailed));
}

TEST_F(SequenceTest, AReportWithoutDataFilesRoutesNothing)
{
    std::filesystem::remove_all(m_reportFolder);
    std::filesystem::create_directories(m_reportFolder);
    EXPECT_TRUE(RunRoute());
    EXPECT_EQ(m_route.Count(), 0u);
    EXPECT_THAT(m_notifier.messages, IsEmpty());
}

TEST_F(SequenceTest, TheTaskTableIsClearedOnlyWhileNotFilled)
{
    m_tasks.Register(0, 99, "kept", false);
    m_tasks.SetFilled(true);
    ASSERT_TRUE(Route("@5 f>"));
    EXPECT_EQ(m_tasks.ItemName(1), "kept");
    EXPECT_EQ(m_tasks.ItemName(2), "5");
    m_tasks.SetFilled(false);
    ASSERT_TRUE(Route("@5 f>"));
    EXPECT_EQ(m_tasks.Count(), 2u);
    EXPECT_EQ(m_tasks.ItemName(1), "5");
}

TEST_F(SequenceTest, ChunksOfAnySizeGiveTheSameRoute)
{
    std::string script;
    for (int i = 0; i < 50; ++i)
        script += "f> g> h. h< g< 1:g> @3 f. f< 1:g< ";
    WriteReport(Records(script));
    ASSERT_TRUE(RunRoute());
    const std::string whole = RouteText();
    for (size_t chunk : {1, 3, 7, 64}) {
        RoutePassTuning tuning;
        tuning.chunkRecords = chunk;
        ASSERT_TRUE(RunRoute(tuning)) << chunk;
        EXPECT_EQ(RouteText(), whole) << chunk;
    }
}

}  // namespace
}  // namespace lumo::test
