/*
 * Generates a long synthetic trace and streams it into one report folder, and in the same pass
 * into a second folder when a derived folder is set. ScaleGenerator keeps one clock per core and
 * always steps the core with the lowest clock, so records from all cores come out in time order.
 * Each step either names a task, writes a performance record, switches tasks, or works on the
 * task's call stack over the functions that ScaleFunctions lays out. Every record goes to both
 * writers, except changed body steps, which differ between the two folders.
 */
#include "mxgen/ScaleReport.h"

#include "mxgen/ReportWriter.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace mxgen {
namespace {

// Sets the step numbering of each function: entry, four body steps, variable, exit and
// write-variable. Function k of a source therefore starts at step 1 + 8k.
constexpr int kStepsPerFunction = 8;

class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next()
    {
        // Three xorshift steps, then a multiply applied only to the returned value; the stored
        // state is never multiplied.
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // Takes the next value modulo limit, so limit must be nonzero; Below(4) yields 0 to 3.
    uint64_t Below(uint64_t limit) { return Next() % limit; }
    // True with the given probability.
    bool Chance(double probability) { return double(Next() >> 11) * 0x1.0p-53 < probability; }

private:
    uint64_t m_state;
};

// Holds one task: the function each pass starts with, its id as named in event records (index +
// 1), its stack of function indexes, and the clock value before which an idle task may not start
// its next pass.
struct TaskState {
    int root = 0;
    int id = 0;
    std::vector<int> stack;
    uint64_t nextPeriod = 0;
};

// untilSwitch and untilPerformance count Act calls on this core, not clock units.
struct CoreState {
    int number = 0;
    uint64_t time = 0;
    std::vector<int> tasks;  // indexes into the task list
    size_t current = 0;
    uint64_t untilSwitch = 0;
    uint64_t untilPerformance = 0;
    bool announced = false;  // the first task was named by an event record
};

class ScaleGenerator {
public:
    ScaleGenerator(const std::string& folder, const ScaleOptions& options)
        : m_options(options), m_functions(ScaleFunctions(options)), m_random(options.seed),
          m_diffRandom(options.seed ^ 0xD1FFu)
    {
        ReportFolderOptions folderOptions;
        folderOptions.header.formatType = static_cast<uint32_t>(options.formatType);
        folderOptions.header.multiCore = options.cores > 1;
        folderOptions.header.startTime = options.startTime;
        folderOptions.recordsPerFile = options.recordsPerFile;
        folderOptions.writeTimeIndex = options.writeTimeIndex;
        m_first = std::make_unique<ReportFolderWriter>(folder, folderOptions);
        if (!options.derivedFolder.empty())
            m_second = std::make_unique<ReportFolderWriter>(options.derivedFolder, folderOptions);
        SetUpTasks();
    }

    ScaleResult Run()
    {
        while (m_written < m_options.records) {
            CoreState& core = *std::min_element(m_cores.begin(), m_cores.end(),
                                                [](const CoreState& a, const CoreState& b) { return a.time < b.time; });
            Step(core);
        }
        m_first->Close();
        if (m_second)
            m_second->Close();
        return {m_written, m_changed, m_first->FileCount()};
    }

private:
    const RecordEncoder& Encoder() const { return m_first->Encoder(); }
    uint64_t Left() const { return m_options.records - m_written; }

    // Core clocks start at 1000 and are spaced 37 apart. Tasks are dealt round-robin, task t to
    // core t % cores, and their first passes are staggered by 1000. With 4 tasks and 2 cores, core
    // 0 runs tasks 0 and 2 and core 1 runs tasks 1 and 3.
    void SetUpTasks()
    {
        int cores = std::max(1, m_options.cores);
        int tasks = std::max(1, m_options.tasks);
        m_cores.resize(static_cast<size_t>(cores));
        for (int c = 0; c < cores; ++c) {
            m_cores[c].number = c;
            m_cores[c].time = 1000 + static_cast<uint64_t>(c) * 37;
            m_cores[c].untilSwitch = 500 + m_random.Below(2000);
            m_cores[c].untilPerformance = 10000 + m_random.Below(20000);
        }
        for (int t = 0; t < tasks; ++t) {
            TaskState task;
            task.root = t % static_cast<int>(m_functions.size());
            task.id = t + 1;
            task.nextPeriod = static_cast<uint64_t>(t) * 1000;
            m_tasks.push_back(task);
            m_cores[static_cast<size_t>(t % cores)].tasks.push_back(t);
        }
    }

    void Emit(const Record& record)
    {
        m_first->Add(record);
        if (m_second)
            m_second->Add(record);
        ++m_written;
    }

    void Emit(const std::vector<Record>& records)
    {
        m_first->Add(records);
        if (m_second)
            m_second->Add(records);
        m_written += records.size();
    }

    void Advance(CoreState& core) { core.time += 3 + m_random.Below(200); }

    // One action of the core at its current time; the core's clock moves on
    // afterwards, so records leave the generator in time order.
    void Step(CoreState& core)
    {
        // Cores beyond the task count get no tasks. Moving such a core's clock to the maximum
        // keeps min_element in Run from choosing it again.
        if (core.tasks.empty()) {
            core.time = UINT64_MAX;  // a core without tasks never runs
            if (std::all_of(m_cores.begin(), m_cores.end(), [](const CoreState& c) { return c.tasks.empty(); }))
                throw std::logic_error("no tasks");
            return;
        }
        TaskState& task = m_tasks[static_cast<size_t>(core.tasks[core.current])];
        // Only a task between passes, with an empty stack, idles. The clock jumps ahead and no
        // record is written.
        if (task.stack.empty() && core.time < task.nextPeriod) {
            core.time = task.nextPeriod;  // idle until the next pass of the main loop
            return;
        }
        Act(core, task);
        Advance(core);
    }

    void Act(CoreState& core, TaskState& task)
    {
        // Priority order: the first Act on a core only names its task; after that come the
        // performance countdown, the switch countdown, and finally a new pass or an action in the
        // top function. Each branch returns, so one Act performs one action.
        if (!core.announced) {
            core.announced = true;
            Emit(Encoder().Event(static_cast<uint32_t>(task.id), core.time, core.number));
            return;
        }
        if (core.untilPerformance-- == 0) {
            core.untilPerformance = 10000 + m_random.Below(20000);
            Emit(Encoder().Performance(100000, static_cast<uint32_t>(m_random.Below(100000)), core.number));
            return;
        }
        // untilSwitch is decremented even when the core has a single task. There it wraps below
        // zero to the largest value, so the switch does not fire again.
        if (core.untilSwitch-- == 0 && core.tasks.size() > 1) {
            core.untilSwitch = 500 + m_random.Below(2000);
            core.current = (core.current + 1) % core.tasks.size();
            Emit(Encoder().Event(static_cast<uint32_t>(m_tasks[static_cast<size_t>(core.tasks[core.current])].id),
                                 core.time, core.number));
            return;
        }
        // nextPeriod is measured from the start of the pass, so once the stack empties again the
        // task idles until loopPeriod after that start.
        if (task.stack.empty()) {
            task.nextPeriod = core.time + m_options.loopPeriod;
            Call(core, task, task.root);
            return;
        }
        const ScaleFunction& top = m_functions[static_cast<size_t>(task.stack.back())];
        if (m_second && m_diffRandom.Chance(m_options.diffRate)) {
            ChangedBody(core, top);
            return;
        }
        // Out of 1000 when a call is allowed: 300 call, 340 body step, 20 variable plus dump
        // chunk, 3 write-variable, 2 analog notify, 335 exit. When no call is allowed, the first
        // 300 fall into the body branch. When fewer than two records are left, the variable band
        // falls into write-variable.
        uint64_t roll = m_random.Below(1000);
        bool mayCall = static_cast<int>(task.stack.size()) < m_options.maxDepth && !top.callees.empty();
        if (mayCall && roll < 300) {
            Call(core, task, top.callees[m_random.Below(top.callees.size())]);
        } else if (roll < 640) {
            int body = static_cast<int>(m_random.Below(ScaleFunction::kBodySteps));
            Emit(Encoder().TestPoint(top.sourceNumber, static_cast<uint16_t>(top.firstBodyStep + body), core.time,
                                     core.number));
        } else if (roll < 660 && Left() >= 2) {
            Emit(Encoder().Variable(top.sourceNumber, top.variableStep, core.time, core.number));
            uint32_t value = static_cast<uint32_t>(m_random.Next());
            Emit(Encoder().DumpChunk({uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)},
                                     core.number));
        } else if (roll < 663) {
            Emit(Encoder().WriteVariable(top.sourceNumber, top.writeVariableStep, core.time, core.number));
        } else if (roll < 665) {
            Emit(Encoder().AnalogNotify(top.sourceNumber, top.firstBodyStep, core.time,
                                        static_cast<uint8_t>(m_random.Next()), static_cast<uint8_t>(m_random.Next()),
                                        core.number));
        } else {
            Emit(Encoder().TestPoint(top.sourceNumber, top.exitStep, core.time, core.number));
            task.stack.pop_back();
        }
    }

    void Call(CoreState& core, TaskState& task, int function)
    {
        const ScaleFunction& callee = m_functions[static_cast<size_t>(function)];
        Emit(Encoder().TestPoint(callee.sourceNumber, callee.entryStep, core.time, core.number));
        task.stack.push_back(function);
    }

    // A body step that the derived report records as another body step.
    void ChangedBody(CoreState& core, const ScaleFunction& top)
    {
        // body comes from the main stream and the offset 1 to 3 from the second stream, so other
        // never equals body. For example, body 3 with offset 3 gives (3 + 3) % 4 = 2.
        int body = static_cast<int>(m_random.Below(ScaleFunction::kBodySteps));
        int other = (body + 1 + static_cast<int>(m_diffRandom.Below(ScaleFunction::kBodySteps - 1))) %
                    ScaleFunction::kBodySteps;
        m_first->Add(Encoder().TestPoint(top.sourceNumber, static_cast<uint16_t>(top.firstBodyStep + body), core.time,
                                         core.number));
        m_second->Add(Encoder().TestPoint(top.sourceNumber, static_cast<uint16_t>(top.firstBodyStep + other),
                                          core.time, core.number));
        ++m_written;
        ++m_changed;
    }

    ScaleOptions m_options;
    std::vector<ScaleFunction> m_functions;
    Random m_random;
    Random m_diffRandom;
    std::unique_ptr<ReportFolderWriter> m_first;
    std::unique_ptr<ReportFolderWriter> m_second;
    std::vector<CoreState> m_cores;
    std::vector<TaskState> m_tasks;
    uint64_t m_written = 0;
    uint64_t m_changed = 0;
};

}  // namespace

// Function f belongs to source 1 + f / perSource and has local number f % perSource. With 20 per
// source, f = 22 is source 2, local 2, with steps 17 to 24: entry 17, body 18 to 21, variable 22,
// exit 23, write-variable 24.
std::vector<ScaleFunction> ScaleFunctions(const ScaleOptions& options)
{
    int sources = std::max(1, options.sources);
    int perSource = std::max(1, options.functionsPerSource);
    int total = sources * perSource;
    std::vector<ScaleFunction> functions(static_cast<size_t>(total));
    for (int f = 0; f < total; ++f) {
        ScaleFunction& function = functions[static_cast<size_t>(f)];
        int local = f % perSource;
        function.sourceNumber = static_cast<uint32_t>(1 + f / perSource);
        function.entryStep = static_cast<uint16_t>(1 + local * kStepsPerFunction);
        function.firstBodyStep = static_cast<uint16_t>(function.entryStep + 1);
        function.variableStep = static_cast<uint16_t>(function.entryStep + 5);
        function.exitStep = static_cast<uint16_t>(function.entryStep + 6);
        function.writeVariableStep = static_cast<uint16_t>(function.entryStep + 7);
        function.name = "func_" + std::to_string(function.sourceNumber) + "_" + std::to_string(local);
        // Callees come later in the list, so calls nest without cycles.
        for (int k = 0; k < 3; ++k) {
            // Offsets 1 + (31f + 17k) % 40 lie in 1 to 40, and the three values of k give distinct
            // offsets; for f = 0 the callees are 1, 18 and 35. Indexes past the list are dropped,
            // so functions near the end have fewer callees or none.
            int callee = f + 1 + (f * 31 + k * 17) % 40;
            if (callee < total)
                function.callees.push_back(callee);
        }
    }
    return functions;
}

ScaleResult WriteScaleReport(const std::string& folder, const ScaleOptions& options)
{
    if (options.formatType < 1 || options.formatType > 5)
        throw std::invalid_argument("format type must be 1 to 5");
    ScaleGenerator generator(folder, options);
    return generator.Run();
}

}  // namespace mxgen
