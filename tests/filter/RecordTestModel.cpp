/*
 * Builds the fixture project for the record tests. A project builder describes one environment
 * with three sources, their functions and steps, two decisions and a module tree, writes it into a
 * temporary folder and reads it back into project. The constructor then picks the loaded objects
 * by position into the struct's pointers, so those positions follow the order of the Add calls.
 * Last, it sets the relations on the loaded objects directly instead of through the builder.
 */
#include "RecordTestModel.h"

#include "mxgen/ProjectBuilder.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "support/TempDir.h"

namespace lumo::test {

RecordTestModel::RecordTestModel()
{
    mxgen::ProjectBuilder builder;
    mxgen::EnvBuilder& env = builder.AddEnvironment("env");
    mxgen::FunctionBuilder& mainFunction = env.AddSource("a.c").AddFunction("main");
    // The kind and pass kind are set on the builder's data before writing, so they reach the
    // project only through the written file.
    mainFunction.Data().kind = 4;
    mainFunction.AddStep(0x0020).passKind = 1;
    mainFunction.AddStep(0x0011);
    mainFunction.AddStep(0x0040);
    mainFunction.AddStep(0x1000);
    mainFunction.AddStep(0x0080);
    // One decision value is reused: its type is changed between the two AddDecision calls, giving
    // one decision of type 2 and one of type 3.
    mxgen::GenDecision decision;
    decision.type = 2;
    mainFunction.AddDecision(decision);
    decision.type = 3;
    mainFunction.AddDecision(decision);
    env.AddSource("b.c").AddFunction("helper").AddStep(0x0020).extraText1 = "beta";
    mxgen::FunctionBuilder& runFunction = env.AddSource("C.java").AddFunction("run");
    runFunction.AddStep(0x0020);
    runFunction.AddStep(0x0011);
    // The tree and leaf modules are added straight onto the root's sub-module list, apart from the
    // flat module list that AddModule fills.
    mxgen::GenModule& treeModule = env.Root().subModules.emplace_back();
    treeModule.name = "tree";
    treeModule.subModules.emplace_back().name = "leaf";
    env.AddModule("core");
    env.AddModule("extra");
    TempDir dir;
    // The project file is read while dir is still in scope, since the written files live in that
    // folder.
    ReadProjectFile(builder.Write(dir.Path()).projectFile, project);

    CRATestEnv* testEnv = project.FirstTestEnv();
    // Sources come back in the order they were added: a.c, b.c, then C.java.
    a = testEnv->Sources()[0].get();
    b = testEnv->Sources()[1].get();
    java = testEnv->Sources()[2].get();
    main = a->GetFunctionAt(0);
    helper = b->GetFunctionAt(0);
    run = java->GetFunctionAt(0);
    mainIn = main->StepAt(0);
    mainIf = main->StepAt(1);
    mainOut = main->StepAt(2);
    mainEvent = main->StepAt(3);
    mainKernel = main->StepAt(4);
    // The two decisions follow the five added steps, at positions 5 and 6, in the order
    // AddDecision was called.
    mainDecisionIf = main->StepAt(5);
    mainDecisionOther = main->StepAt(6);
    helperIn = helper->StepAt(0);
    runIn = run->StepAt(0);
    runIf = run->StepAt(1);
    // tree is reached through the root module's sub-modules, while core and extra come from the
    // separate module list, in AddModule order.
    tree = testEnv->RootModule().SubModuleAt(0);
    leaf = tree->SubModuleAt(0);
    core = testEnv->Modules()[0].get();
    extra = testEnv->Modules()[1].get();

    // The relations the object attribute conditions read.
    main->AddListingModule(core);
    main->AddEntryModule(extra);
    main->SetModule(core);
    helper->AddListingModule(leaf);
    main->Callees().push_back(helper);
    main->TextList().push_back("alpha");
    // The role setters are reached through CRAStepProp, so the simple step pointers are cast down
    // to it.
    auto* in = dynamic_cast<CRAStepProp*>(mainIn);
    auto* out = dynamic_cast<CRAStepProp*>(mainOut);
    in->SetEntryRoleObject(core);
    out->SetExitRoleObject(main);
    out->SetThirdRoleFunction(helper);
}

}  // namespace lumo::test
