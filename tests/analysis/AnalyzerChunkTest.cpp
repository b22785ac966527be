// The results of the function analysis depend on the records only: a
// generated report of nested calls on two cores, task switches (events,
// kernel-information chunks, format 5 task numbers), variables, decisions,
// writes, counts, sections and limits, spread over two data files, gives the
// same results with chunks of one record, of seven, and of the default size,
// with one measurement thread or three.

#include "AnalyzerTestSupport.h"

#include "analysis/FuncTableNames.h"
#include "project/CRAStepDecision.h"
#include "project/CRAStepDumpProp.h"

#include <random>
#include <sstream>

namespace lumo::test {
namespace {

// Generated functions are f0 to f3. Each has kStepsPerFunction steps, numbered from 1 within the
// function.
constexpr int kFunctions = 4;
// Steps of each generated function, in order.
enum Step : uint16_t { kEntry = 1, kBodyA, kBodyB, kExit, kValue, kWrite, kStepsPerFunction = 6 };
// The decision step comes after all generated steps: 4 * 6 + 1 = 25.
constexpr uint16_t kDecisionStep = kFunctions * kStepsPerFunction + 1;

// Step numbers continue across functions, for example StepOf(2, kExit) = 2 * 6 + 4 = 16.
uint16_t StepOf(int function, int step) { return uint16_t(function * kStepsPerFunction + step); }

// One report variant: the record format, whether a task table is passed to Analyze, and the option
// it gets.
struct GeneratorCase {
    int format;
    bool taskTable;
    uint32_t option;
};

// Lets gtest print a case readably in failure messages.
void PrintTo(const GeneratorCase& c, std::ostream* os)
{
    *os << "format " << c.format << (c.taskTable ? ", tasks" : ", no tasks") << (c.option ? ", per task" : ", per core");
}

class AnalyzerChunkTest : public AnalyzerTest, public ::testing::WithParamInterface<GeneratorCase> {
protected:
    void SetUp() override
    {
        // All generated steps belong to one source, so partners name their steps with this key.
        const uint32_t key = SourceKeyOf(1);
        for (int i = 0; i < kFunctions; ++i) {
            mxgen::FunctionBuilder& f = Source().AddFunction("f" + std::to_string(i), 10 * i + 1);
            mxgen::GenStep& entry = f.AddStep(kFuncIn);
            // Only f0's entry gets an upper setting, of 3000.
            if (i == 0)
                entry.setting.upper = 3000;
            mxgen::GenStep& a = f.AddStep(kStatement, 1);
            if (i == 3)
                a.passKind = 1;  // its hits are listed
            mxgen::GenStep& b = f.AddStep(kStatement, 2);
            // Each body B is timed against body A of the same function, with an upper setting of
            // 300. f1's body B also counts against its body A.
            b.execTimePartners.push_back({{key, StepOf(i, kBodyA)}, {}});
            b.execTimePartners.back().setting.upper = 300;
            if (i == 1)
                b.execCountPartners.push_back({{key, StepOf(i, kBodyA)}, {}});
            mxgen::GenStep& exit = f.AddStep(kFuncOut, 3);
            // f0's exit has a count partner in another function: f2's entry.
            if (i == 0)
                exit.execCountPartners.push_back({{key, StepOf(2, kEntry)}, {}});
            f.AddStep(kVariableStep, 4).variableName = "v";
            f.AddStep(kWriteStep, 5).variableName = "w";
        }
        // A section over the two body steps of f0.
        m_env.Profile().sections.push_back({"body", {key, StepOf(0, kBodyA)}, {key, StepOf(0, kBodyB)}, 0});
        mxgen::GenDecision decision;
        // The decision has two masks, with row flags 0x01 and 0x00.
        decision.masks = {0x1, 0x2};
        decision.vectorFlags = {0x01, 0x00};
        mxgen::FunctionBuilder& d = Source().AddFunction("decide", 100);
        d.AddDecision(decision);
        // Functions 0 and 1 of the source are registered as root functions.
        m_env.Root().functions.push_back({key, 0});
        m_env.Root().functions.push_back({key, 1});
        // LoadProject runs last, once the source, the profile section and the roots are complete.
        LoadProject();
    }

    // Records of a random walk through nested calls on two cores.
    std::vector<std::vector<mxgen::Record>> Generate(int format, size_t records)
    {
        // The seed is fixed, so every Analyze call in a test reads the same records.
        mxgen::RecordEncoder enc(format);
        std::mt19937 random(17);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        struct Core {
            std::vector<int> stack;
            uint64_t time = 1000;
            uint32_t task = 1;
        };
        Core cores[2];
        std::vector<std::vector<mxgen::Record>> files(2);
        // Records go to the first file until it holds half of the requested count, then to the
        // second. For 6000 records that is 3000 each.
        auto add = [&](const mxgen::Record& r) { files[files[0].size() < records / 2 ? 0 : 1].push_back(r); };
        // Each test point moves its core's clock forward by 1 to 60, so times on one core rise
        // strictly. Only format 5 carries the core's task number.
        auto tp = [&](int core, uint16_t step) {
            Core& c = cores[core];
            c.time += 1 + uint64_t(pick(60));
            add(enc.TestPoint(RecordSource(1), step, c.time, core, format == 5 ? c.task : 0));
        };
        // Each round picks a core and one of 20 actions. An empty stack always gets a call, and
        // calls nest at most six deep.
        while (files[0].size() + files[1].size() < records) {
            const int core = pick(2);
            Core& c = cores[core];
            const int action = pick(20);
            if (c.stack.empty() || (action < 5 && c.stack.size() < 6)) {
                const int f = pick(kFunctions);
                c.stack.push_back(f);
                tp(core, StepOf(f, kEntry));
            } else if (action < 9) {
                tp(core, StepOf(c.stack.back(), action < 7 ? kBodyA : kBodyB));
            } else if (action < 11) {
                c.time += 5;
                // A variable record is followed by a dump of a random value byte.
                add(enc.Variable(RecordSource(1), StepOf(c.stack.back(), kValue), c.time, core));
                for (const mxgen::Record& dump : enc.DumpChunk({uint8_t(pick(256)), 0xFF}, core))
                    add(dump);
            } else if (action == 11) {
                c.time += 5;
                add(enc.WriteVariable(RecordSource(1), StepOf(c.stack.back(), kWrite), c.time, core));
            } else if (action == 12) {
                c.time += 5;
                // The decision step receives a value of 1 or 2.
                add(enc.Variable(RecordSource(1), kDecisionStep, c.time, core));
                for (const mxgen::Record& dump : enc.DumpChunk({uint8_t(1 + pick(2)), 0, 0, 0}, core))
                    add(dump);
            } else if (action < 16) {
                // Actions 13 to 15 leave the innermost function.
                tp(core, StepOf(c.stack.back(), kExit));
                c.stack.pop_back();
            } else if (action == 16) {
                // On a task switch, format 2 sends a kernel record half the time, followed by a
                // chunk with the task number and its zero-terminated name. Formats other than 5
                // otherwise send an event. Format 5 only changes the task carried by later test
                // points.
                c.task = uint32_t(1 + pick(3));
                c.time += 3;
                if (format == 2 && pick(2) == 0) {
                    add(enc.Kernel(c.task + 10, c.time, core));
                    std::string name = "task" + std::to_string(c.task);
                    std::vector<uint8_t> data = {uint8_t(c.task), 0, 0, 0};
                    for (char c : name)
                        data.push_back(uint8_t(c));
                    data.push_back(0);
                    for (const mxgen::Record& dump : enc.DumpChunk(data, core))
                        add(dump);
                } else if (format != 5) {
                    add(enc.Event(c.task, c.time, core));
                }
            } else if (action == 17) {
                // A performance record, independent of the call stack.
                add(enc.Performance(1000, uint32_t(pick(1000)), core));
            } else if (action == 18) {
                c.time += 2;
                add(enc.TestPoint(RecordSource(1), 99, c.time, core));  // names no step
            } else {
                // Action 19 hits body B again.
                tp(core, StepOf(c.stack.back(), kBodyB));
            }
        }
        return files;
    }

    // Renders everything the analysis produces as text, so two runs compare by string equality.
    // This covers per-function flags and coverage, each step, every function table, the event
    // definitions and the counters. Keys are walked in ascending order so the text does not depend
    // on container order.
    std::string Snapshot()
    {
        std::ostringstream out;
        for (SourceKey key : Profile().FunctionKeysAscending()) {
            for (const auto& function : *Profile().FunctionsOfSource(key)) {
                const FuncAnalysisResults& f = function->Analysis();
                out << function->Name() << " flags " << f.periodViolation << f.execTimeViolation << f.writeExecuted
                    << " coverage " << f.coverage.steps << "/" << f.coverage.executedSteps << "\n";
                for (CRAStepSimple* step : function->Steps())
                    Describe(out, *step);
            }
        }
        for (int t = 0; t < kFuncTableCount; ++t) {
            out << "table " << t << ":";
            for (const stFuncPeriod& r : Table(FuncTable(t)))
                out << " " << r.recordNumber << "/" << r.value << "/" << r.key << "/" << r.startRecordNumber << "/"
                    << r.intervalFlag;
            out << "\n";
        }
        for (const auto& definition : m_project.Events().events)
            out << "event " << definition->word << " " << definition->name << " " << definition->colour << "\n";
        out << "hits " << m_counters.hits << " without step " << m_counters.recordsWithoutStep << " missing values "
            << m_counters.missingValues << " records " << m_counters.records << "\n";
        return out.str();
    }

    // dynamic_cast adds what each step kind carries: timing and counts for property steps, values
    // for variable steps, and row flags for decisions. A step can match more than one kind.
    static void Describe(std::ostream& out, const CRAStepSimple& step)
    {
        out << " step " << step.Number().Value() << " passes " << step.PassCounter() << " flags " << step.StateFlag1()
            << step.StateFlag2();
        if (const auto* prop = dynamic_cast<const CRAStepProp*>(&step)) {
            const StepAnalysisResults& r = prop->Analysis();
            out << " last " << r.lastHitTime << "@" << r.lastHitRecord << " period " << r.periodCount << " "
                << r.periodMinimum << " " << r.periodMaximum << " " << r.periodSum << " violations";
            for (int64_t v : r.periodViolations)
                out << " " << v;
            out << " checks " << r.checkHits.size() << " exec";
            for (const CRAStepExecTime& e : prop->ExecTimeRecords())
                out << " " << e.value1 << "/" << e.value2 << "/" << e.value3 << "/" << e.value4;
            for (const PendingStart& p : r.pendingStarts)
                out << " pending " << p.time << "@" << p.record;
            out << " exec violations " << r.execTimeViolations.size() << " counts";
            for (const CountStatistics& c : r.countStatistics)
                out << " " << c.sum << "/" << c.minimum << "/" << c.maximum << "/" << c.measurements;
            out << " count violations " << r.countViolations.size();
        }
        if (const auto* variable = dynamic_cast<const CRAStepVarProp*>(&step))
            out << " values " << variable->Values().count << " " << variable->Values().last << " "
                << variable->Values().minimum << " " << variable->Values().maximum;
        if (const auto* decision = dynamic_cast<const CRAStepDecision*>(&step))
            for (uint8_t flag : decision->Info().vectorFlags)
                out << " row " << int(flag);
        out << "\n";
    }

    // The task table is passed only when the case asks for it, and its names are appended so task
    // handling is compared too. On failure, the first notifier message explains why.
    std::string AnalyzeWith(AnalyzerTuning tuning)
    {
        CRoutedProcData tasks;
        const GeneratorCase& c = GetParam();
        EXPECT_TRUE(Analyze(tuning, nullptr, c.taskTable ? &tasks : nullptr, c.option))
            << (m_notifier.messages.empty() ? "" : m_notifier.messages[0]);
        std::string snapshot = Snapshot();
        for (size_t i = 0; i < tasks.Count(); ++i)
            snapshot += "task " + tasks.ItemName(int32_t(i)) + "\n";
        return snapshot;
    }
};

TEST_P(AnalyzerChunkTest, ResultsDoNotDependOnTheChunkSizeOrTheThreads)
{
    mxgen::DataHeaderOptions header;
    header.formatType = uint32_t(GetParam().format);
    // The header's format type must match the records, which are split over two data files.
    WriteReport(Generate(GetParam().format, 6000), header);

    // Default tuning gives the reference. The lower bounds make sure the walk produced enough hits
    // and table rows for the comparison to mean something.
    const std::string reference = AnalyzeWith({});
    EXPECT_GT(m_counters.hits, 2000u);
    EXPECT_GT(Table(FuncTable::FunctionExecTime).size(), 100u);
    EXPECT_GT(Table(FuncTable::StepExecTime).size(), 10u);
    EXPECT_GT(Table(FuncTable::ExecCount).size(), 10u);

    AnalyzerTuning tiny;
    // One record per chunk with one measurement thread, and then chunks of seven with default
    // threads, must both reproduce the reference exactly.
    tiny.chunkRecords = 1;
    tiny.measurementThreads = 1;
    EXPECT_EQ(AnalyzeWith(tiny), reference);
    AnalyzerTuning seven;
    seven.chunkRecords = 7;
    EXPECT_EQ(AnalyzeWith(seven), reference);
}

// Eight combinations of format, task table and option. The name generator turns each into a name
// such as Format4TasksPerTask.
INSTANTIATE_TEST_SUITE_P(Formats, AnalyzerChunkTest,
                         ::testing::Values(GeneratorCase{1, true, 0}, GeneratorCase{3, false, 0},
                                           GeneratorCase{4, false, 0}, GeneratorCase{4, true, 0},
                                           GeneratorCase{4, true, 1}, GeneratorCase{2, true, 0},
                                           GeneratorCase{5, true, 0}, GeneratorCase{5, false, 1}),
                         [](const ::testing::TestParamInfo<GeneratorCase>& info) {
                             return "Format" + std::to_string(info.param.format) +
                                    (info.param.taskTable ? "Tasks" : "NoTasks") +
                                    (info.param.option ? "PerTask" : "PerCore");
                         });

}  // namespace
}  // namespace lumo::test
