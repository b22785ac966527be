/*
 * Builds a sample project of two test environments, "release" and "debug", and writes it under the
 * given folder as "sample.prj" through ProjectBuilder::Write. Both environments are filled by the
 * same routine with the same two C sources, their functions and steps, one profile section and
 * modules. Only release also gets the decision step for main's if condition. Release lists three
 * reports and debug one.
 */
#include "mxgen/SampleProject.h"

namespace mxgen {

namespace {

const char* const kMainText =
    "#include \"control.h\"\n"
    "\n"
    "int main(void)\n"
    "{\n"
    "    int level = read_level();\n"
    "    if (level > 10 && level < 90) {\n"
    "        control(level);\n"
    "    }\n"
    "    return 0;\n"
    "}\n";

const char* const kControlText =
    "#include \"control.h\"\n"
    "\n"
    "void control(int level)\n"
    "{\n"
    "    static int out;\n"
    "    out = level * 2;\n"
    "    idle();\n"
    "}\n";

// Fills an environment with both sources. withDecision adds the decision step for main's if
// condition between main's entry and exit steps. Each AddFunction start line is 3 because that is
// the line of the function head in kMainText and in kControlText.
void FillEnvironment(EnvBuilder& env, bool withDecision)
{
    SourceBuilder& mainSource = env.AddSource("src\\main.c", kMainText);
    FunctionBuilder& main = mainSource.AddFunction("main", 3);
    GenStep& entry = main.AddStep(0x0020, 1);
    entry.testPointValue = 0;
    if (withDecision) {
        GenDecision decision;
        // This is the if condition of main as it reads in kMainText; the two condition texts below
        // are its operands, in the same order.
        decision.text = "level > 10 && level < 90";
        decision.masks = {0x3, 0x1, 0x2};
        decision.vectorFlags = {0x01, 0x00, 0x00};
        decision.conditionTexts = {"level > 10", "level < 90"};
        decision.pairs = {{{0x00010000}, {0}}, {{0x00020000}, {0}}};
        decision.branchValues = {1, 0};
        decision.routes = {{1, {0}}, {2, {1}}};
        main.AddDecision(decision, 0, 3);
    }
    GenStep& exit = main.AddStep(0x0040, 6);
    // Pairs the exit step with main's entry step, using a default step setting.
    exit.execTimePartners = {{main.RefOf(entry), GenStepSetting{}}};
    exit.testPointValue = 1;

    SourceBuilder& control = env.AddSource("src\\control.c", kControlText);
    FunctionBuilder& function = control.AddFunction("control", 3);
    GenStep& in = function.AddStep(0x0020, 1);
    GenStep& var = function.AddStep(0x0200, 3);
    var.dumpName = "out";
    var.variableName = "out";
    var.expectedValues = "0_200";
    GenStep& write = function.AddStep(0x2000, 3);
    write.dumpName = "out";
    write.linear = true;
    write.factor = 2;
    function.AddStep(0x0100, 4);
    GenStep& kernel = function.AddStep(0x0080, 4);
    kernel.kernelItems = {"task", "switch", ""};
    function.AddStep(0x1000, 4).dumpName = "event";
    GenStep& out = function.AddStep(0x0040, 5);
    // The single profile section, named "control", runs from the first step added to the control
    // function to the last one.
    env.Profile().sections = {{"control", function.RefOf(in), function.RefOf(out), 0}};

    GenModule& app = env.AddModule("application");
    app.functions = {main.Ref(), function.Ref()};
    // The control function is listed twice: in the flat "application" module next to main, and
    // alone in a sub-module under the root.
    GenModule& tree = env.Root().subModules.emplace_back();
    tree.name = "control";
    tree.functions = {function.Ref()};
}

}  // namespace

ProjectBuilder::Output WriteSampleProject(const std::string& folder, int version)
{
    ProjectBuilder builder(version);
    EnvBuilder& release = builder.AddEnvironment("release");
    FillEnvironment(release, true);
    release.AddReport("run1", 1700000000, "first run");
    release.AddReport("run2", 1700003600, "second run");
    // This is the only report added with false as its fourth argument.
    release.AddReport("deleted", 1700007200, "folder removed", false);
    EnvBuilder& debug = builder.AddEnvironment("debug");
    FillEnvironment(debug, false);
    debug.AddReport("smoke", 1700100000, "smoke test");
    return builder.Write(folder, "sample.prj");
}

}  // namespace mxgen
