#include "mxgen/DemoWorkspace.h"

#include "mxgen/ProjectBuilder.h"
#include "mxgen/ReportWriter.h"

#include <algorithm>
#include <filesystem>

namespace mxgen {

namespace {

const char* const kMainText =
    "#include \"control.h\"\n"
    "\n"
    "int main(void)\n"
    "{\n"
    "    init_board();\n"
    "    for (;;) {\n"
    "        control(read_sensor());\n"
    "    }\n"
    "    return 0;\n"
    "}\n"
    "\n"
    "void init_board(void)\n"
    "{\n"
    "    timer_start(1000);\n"
    "}\n";

const char* const kControlText =
    "#include \"control.h\"\n"
    "\n"
    "static int out;\n"
    "\n"
    "void control(int level)\n"
    "{\n"
    "    int value = filter(level);\n"
    "    if (value > 50 && value < 200) {\n"
    "        out = value * 2;\n"
    "    } else {\n"
    "        out = 0;\n"
    "    }\n"
    "    actuate(out);\n"
    "}\n"
    "\n"
    "int filter(int level)\n"
    "{\n"
    "    static int last;\n"
    "    last = (last + level) / 2;\n"
    "    return last;\n"
    "}\n"
    "\n"
    "void actuate(int value)\n"
    "{\n"
    "    write_port(value);\n"
    "}\n";

const char* const kSensorText =
    "#include \"control.h\"\n"
    "\n"
    "volatile unsigned ticks;\n"
    "\n"
    "int read_sensor(void)\n"
    "{\n"
    "    return adc_read(0);\n"
    "}\n"
    "\n"
    "void isr_timer(void)\n"
    "{\n"
    "    ticks++;\n"
    "}\n";

// Record source numbers (formats 2..5 store them from bit 0) of the sources
// in the order they are added; the builder numbers sources 16, 32, 48.
constexpr uint32_t kMainSource = 1;
constexpr uint32_t kControlSource = 2;
constexpr uint32_t kSensorSource = 3;

// Step numbers within each source, in the order the steps are added below.
namespace step {
constexpr uint16_t kMainIn = 1, kMainOut = 2, kInitIn = 3, kInitOut = 4;
constexpr uint16_t kControlIn = 1, kDecision = 2, kOut = 3, kSafeOut = 4, kControlOut = 5, kFilterIn = 6,
                   kFilterOut = 7, kActuateIn = 8, kWritePort = 9, kActuateOut = 10;
constexpr uint16_t kSensorIn = 1, kSensorOut = 2, kIsrIn = 3, kIsrOut = 4;
}  // namespace step

constexpr uint32_t kTaskMainLoop = 1;
constexpr uint32_t kTaskTimer = 2;
constexpr int kPasses = 24;
constexpr int64_t kRun1Time = 1700000000;
constexpr int64_t kRun2Time = 1700003600;
// Run 2 reads the sensor this much slower (about 7 % of its 900 ns), and
// both runs jitter read_sensor by up to kSensorJitter and actuate by up to
// kActuateJitter units either way: one function that really got slower, one
// whose average moves by noise alone.
constexpr int kSensorSlowdown = 6;
constexpr int kSensorJitter = 3;
constexpr int kActuateJitter = 4;
constexpr int kFilterFloor = 60;

// The jitter of one run: a fixed sequence per run, so the demo is the same
// every time it is written.
class Jitter {
public:
    explicit Jitter(uint64_t seed) : m_state(seed) {}
    // A whole number in [-limit, limit].
    int Next(int limit)
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        const uint64_t draw = (m_state * 0x2545F4914F6CDD1Dull) >> 33;
        return int(draw % uint64_t(2 * limit + 1)) - limit;
    }

private:
    uint64_t m_state;
};

GenDecision ValueDecision()
{
    GenDecision decision;
    decision.text = "value > 50 && value < 200";
    decision.masks = {0x3, 0x1, 0x2};
    decision.vectorFlags = {0x01, 0x00, 0x00};
    decision.conditionTexts = {"value > 50", "value < 200"};
    decision.pairs = {{{0x00010000}, {0}}, {{0x00020000}, {0}}};
    decision.branchValues = {1, 0};
    decision.routes = {{1, {0}}, {2, {1}}};
    return decision;
}

// A function's entry and exit steps, the exit paired with the entry for
// execution times.
struct Frame {
    GenStep* in;
    GenStep* out;
};

Frame AddEntryExit(FunctionBuilder& function, int32_t exitOffset)
{
    GenStep& in = function.AddStep(0x0020, 0);
    GenStep& out = function.AddStep(0x0040, exitOffset);
    out.execTimePartners = {{function.RefOf(in), GenStepSetting{}}};
    return {&in, &out};
}

void BuildEnvironment(EnvBuilder& env)
{
    SourceBuilder& mainSource = env.AddSource("src\\main.c", kMainText);
    SourceBuilder& controlSource = env.AddSource("src\\control.c", kControlText);
    SourceBuilder& sensorSource = env.AddSource("src\\sensor.c", kSensorText);

    FunctionBuilder& main = mainSource.AddFunction("main", 3);
    AddEntryExit(main, 7);
    FunctionBuilder& init = mainSource.AddFunction("init_board", 12);
    AddEntryExit(init, 3);

    FunctionBuilder& control = controlSource.AddFunction("control", 5);
    GenStep& controlIn = control.AddStep(0x0020, 0);
    controlIn.texts = {"control pass", "", ""};
    control.AddDecision(ValueDecision(), 0, 3);
    GenStep& out = control.AddStep(0x0200, 4);
    out.dumpName = "out";
    out.variableName = "out";
    out.variableFlags = 0x04;  // signed
    out.dumpSize = 4;
    out.expectedValues = "0_400";
    // The safe branch, "out = 0;": only run 1 ever takes it.
    GenStep& safeOut = control.AddStep(0x0010, 6);
    safeOut.texts = {"safe state", "", ""};
    GenStep& controlOut = control.AddStep(0x0040, 9);
    controlOut.execTimePartners = {{control.RefOf(controlIn), GenStepSetting{}}};
    FunctionBuilder& filter = controlSource.AddFunction("filter", 16);
    AddEntryExit(filter, 5);
    FunctionBuilder& actuate = controlSource.AddFunction("actuate", 23);
    GenStep& actuateIn = actuate.AddStep(0x0020, 0);
    GenStep& port = actuate.AddStep(0x2000, 2);
    port.dumpName = "port";
    port.linear = true;
    port.factor = 1;
    GenStep& actuateOut = actuate.AddStep(0x0040, 3);
    actuateOut.execTimePartners = {{actuate.RefOf(actuateIn), GenStepSetting{}}};

    FunctionBuilder& sensor = sensorSource.AddFunction("read_sensor", 5);
    AddEntryExit(sensor, 3);
    FunctionBuilder& isr = sensorSource.AddFunction("isr_timer", 10);
    AddEntryExit(isr, 3);

    // Who calls whom, as the project tool recorded it.
    main.Data().callees = {init.Ref(), sensor.Ref(), control.Ref()};
    control.Data().callees = {filter.Ref(), actuate.Ref()};
    control.Data().textList = {"controller"};

    GenModule& application = env.AddModule("application");
    application.functions = {main.Ref(), init.Ref()};
    GenModule& loop = env.AddModule("control loop");
    loop.functions = {control.Ref(), filter.Ref(), actuate.Ref()};
    GenModule& drivers = env.AddModule("drivers");
    drivers.functions = {sensor.Ref(), isr.Ref()};
}

// Writes the records of one run. Run 2 differs from run 1 in passes 0 and 1
// (its filter's floor keeps the controller out of the safe branch), in pass
// 7 (the filtered value, so the decision and the variable), in passes
// 10..12 (a slower filter), in pass 16 (the timer interrupt is missing) and
// in a slower sensor read; the times of read_sensor and actuate jitter in
// both.
uint64_t WriteRun(const std::string& folder, int64_t startTime, bool second)
{
    Jitter jitter(second ? 0x5EC0D : 0xF1257);
    ReportFolderOptions options;
    options.header.formatType = 4;
    options.header.multiCore = true;
    options.header.startTime = startTime;
    ReportFolderWriter writer(folder, options);
    const RecordEncoder& encode = writer.Encoder();
    uint64_t t = 1000;
    auto at = [&t](uint64_t step) {
        t += step;
        return t;
    };
    auto point = [&](uint32_t source, uint16_t number, uint64_t delay, int core = 0) {
        writer.Add(encode.TestPoint(source, number, at(delay), core));
    };

    writer.Add(encode.Event(kTaskMainLoop, at(0)));
    point(kMainSource, step::kMainIn, 40);
    point(kMainSource, step::kInitIn, 25);
    point(kMainSource, step::kInitOut, 310);
    int last = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        point(kSensorSource, step::kSensorIn, 60);
        const int sensorTime = 85 + pass % 3 * 5 + jitter.Next(kSensorJitter) + (second ? kSensorSlowdown : 0);
        point(kSensorSource, step::kSensorOut, uint64_t(sensorTime));
        point(kControlSource, step::kControlIn, 20);
        point(kControlSource, step::kFilterIn, 15);
        const bool slow = second && pass >= 10 && pass <= 12;
        point(kControlSource, step::kFilterOut, slow ? 190 : 120);
        int level = 20 + pass * 37 % 160;
        if (second && pass == 7)
            level += 90;
        last = (last + level) / 2;
        // Run 2's filter holds its output at kFilterFloor at least, so its
        // controller never falls into the safe branch as run 1 does while
        // its filter warms up.
        const int filtered = second ? std::max(last, kFilterFloor) : last;
        point(kControlSource, step::kDecision, 12);
        const bool inRange = filtered > 50 && filtered < 200;
        if (!inRange)
            point(kControlSource, step::kSafeOut, 9);
        const int32_t value = inRange ? filtered * 2 : 0;
        writer.Add(std::vector<Record>{encode.Variable(kControlSource, step::kOut, at(18))});
        const uint32_t raw = uint32_t(value);
        writer.Add(encode.DumpChunk({uint8_t(raw), uint8_t(raw >> 8), uint8_t(raw >> 16), uint8_t(raw >> 24)}));
        point(kControlSource, step::kActuateIn, 14);
        writer.Add(encode.WriteVariable(kControlSource, step::kWritePort, at(22)));
        point(kControlSource, step::kActuateOut, uint64_t(30 + jitter.Next(kActuateJitter)));
        point(kControlSource, step::kControlOut, 16);
        if (pass % 4 == 0 && !(second && pass == 16)) {
            writer.Add(encode.Event(kTaskTimer, at(9), 1));
            point(kSensorSource, step::kIsrIn, 6, 1);
            point(kSensorSource, step::kIsrOut, 48, 1);
        }
        if (pass % 8 == 7)
            writer.Add(encode.Performance(1000, 4000 + uint32_t(pass) * 90, 1));
    }
    point(kMainSource, step::kMainOut, 50);
    writer.Close();
    return writer.RecordCount();
}

}  // namespace

DemoWorkspace WriteDemoWorkspace(const std::string& folder)
{
    ProjectBuilder builder;
    builder.Data().events = {GenEvent{102, "main_loop", int32_t(kTaskMainLoop), {}, 0x80C080, false},
                             GenEvent{102, "timer_isr", int32_t(kTaskTimer), {}, 0x8080FF, false}};
    EnvBuilder& env = builder.AddEnvironment("controller");
    BuildEnvironment(env);
    env.AddReport("run1", kRun1Time, "reference run");
    env.AddReport("run2", kRun2Time, "filter change");
    ProjectBuilder::Output out = builder.Write(folder, "demo.prj");

    DemoWorkspace demo;
    demo.projectFile = out.projectFile;
    demo.environmentName = "controller";
    demo.environmentFolder = out.environmentFolders.at(0);
    demo.report1Folder = (std::filesystem::path(demo.environmentFolder) / "run1").string();
    demo.report2Folder = (std::filesystem::path(demo.environmentFolder) / "run2").string();
    demo.report1Records = WriteRun(demo.report1Folder, kRun1Time, false);
    demo.report2Records = WriteRun(demo.report2Folder, kRun2Time, true);
    return demo;
}

}  // namespace mxgen
