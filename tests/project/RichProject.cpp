/*
 * Builds one fixed project through the mxgen builders and writes it at a chosen version:
 * environment envA gets two sources filled with steps of many kinds, a third source outside src, a
 * module with a sub-module, a profile section, a selected step and three reports, and envB gets
 * one source whose main has a single step. The fill helpers take the SourceBuilder so steps can
 * point at each other through source.Key() and step numbers, which is why the entry step is added
 * before the exit step that refers to it. Only envA's folder and file are returned with the
 * project file.
 */
#include "RichProject.h"

namespace lumo::test {

using namespace mxgen;

namespace {

GenDecision IfDecision()
{
    GenDecision d;
    d.type = 2;
    d.text = "a > 0 && b < 1";
    d.masks = {0x3, 0x1};
    d.vectorFlags = {0x01, 0x00};
    d.conditionTexts = {"a > 0", "b < 1"};
    d.pairs = {{{0x00010000}, {0}}, {{0x00010000}, {0}}};
    d.branchValues = {1, 0};
    d.routes = {{1, {0}}, {2, {1, 2}}, {3, {3}}};
    return d;
}

void FillMain(SourceBuilder& source)
{
    FunctionBuilder& main = source.AddFunction("main", 10);
    GenStep& entry = main.AddStep(0x0020, 0);
    entry.testPointValue = 0;
    entry.label = "init";
    GenStep& decision = main.AddDecision(IfDecision(), 0, 2);
    // The first branch targets step 4 of the same source; the second has no target.
    decision.branchTargets = {GenStepRef{source.Key(), 4}, std::nullopt};
    GenStep& var = main.AddStep(0x0201, 3);
    var.dumpName = "\"x\"";
    var.variableName = "x";
    var.variableFlags = 0;
    var.expectedValues = "5,10_20";
    var.history = {{true, 1, 2}};
    GenStep& exit = main.AddStep(0x0040, 5);
    // entry.number is taken from the step already added, so the exit's partner and linked step
    // both point back at main's first step.
    exit.execTimePartners = {{GenStepRef{source.Key(), entry.number}, GenStepSetting{0, 100, -1, -1, 0}}};
    exit.execTimeRecords = {{1, 2, 3, 4}};
    exit.valueLists[0] = {7, 8};
    exit.linkedStep = GenStepRef{source.Key(), entry.number};
    exit.testPointValue = 1;
}

void FillHelper(SourceBuilder& source)
{
    FunctionBuilder& helper = source.AddFunction("helper", 20);
    helper.AddStep(0x0020);
    GenStep& idle = helper.AddStep(0x0100, 1);
    idle.testPointValue = 2;
    GenStep& dump = helper.AddStep(0x1000, 2);
    dump.dumpName = "event";
    dump.dumpSize = 8;
    GenStep& write = helper.AddStep(0x2000, 3);
    write.dumpName = "w";
    write.linear = true;
    write.factor = 3;
    write.offset = 1;
    GenStep& kernel = helper.AddStep(0x0080, 4);
    kernel.kernelItems = {"task", "switch", "cpu"};
    helper.AddStep(0x0040, 5);
}

}  // namespace

RichProjectFiles WriteRichProject(const std::string& folder, int version)
{
    ProjectBuilder builder(version);
    EnvBuilder& envA = builder.AddEnvironment("envA");
    SourceBuilder& a = envA.AddSource("src\\a.c", "int main(void)\n{\n    return 0;\n}\n");
    FillMain(a);
    SourceBuilder& b = envA.AddSource("src\\b.c", "void helper(void) {}\n");
    FillHelper(b);
    envA.AddSource("C:\\lib\\c.c", "/* outside */\n");
    GenModule& core = envA.AddModule("core");
    core.functions = {{a.Key(), 0}};
    core.entryFunctions = {{a.Key(), 0}};
    core.entrySteps = {{a.Key(), 1}};
    // The sub-module hangs under the root module and holds helper, the only function of b.
    GenModule& sub = envA.Root().subModules.emplace_back();
    sub.name = "tree";
    sub.functions = {{b.Key(), 0}};
    envA.Profile().sections = {{"whole main", {a.Key(), 1}, {a.Key(), 4}, 7}};
    envA.Profile().selectedSteps = {{a.Key(), 2}};
    envA.AddReport("run1", 1700000000, "first run");
    envA.AddReport("run2", 1700003600, "second run");
    envA.AddReport("gone", 1700007200, "deleted", false);

    EnvBuilder& envB = builder.AddEnvironment("envB");
    SourceBuilder& only = envB.AddSource("src\\a.c", "int main(void)\n{\n    return 0;\n}\n");
    only.AddFunction("main", 1).AddStep(0x0020);

    ProjectBuilder::Output out = builder.Write(folder);
    // Index 0 is envA, the first environment added.
    return {out.projectFile, out.environmentFolders[0], out.environmentFiles[0]};
}

}  // namespace lumo::test
