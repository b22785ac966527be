/*
 * Builds a small project on disk with the generator, reads it back into project, and keeps raw
 * pointers into that project so the filter tests can refer to sources, functions, a step and
 * modules by name. The pointers come from project's own lists, so they are only good while this
 * object lives.
 */
#include "FilterTestModel.h"

#include "mxgen/ProjectBuilder.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "support/TempDir.h"

namespace lumo::test {

FilterTestModel::FilterTestModel()
{
    mxgen::ProjectBuilder builder;
    mxgen::EnvBuilder& env = builder.AddEnvironment("env");
    mxgen::FunctionBuilder& mainFunction = env.AddSource("a.c").AddFunction("main");
    mainFunction.AddStep(0x0020);
    mainFunction.AddStep(0x0040);
    env.AddSource("b.c").AddFunction("helper").AddStep(0x0020);
    mxgen::GenModule& treeModule = env.Root().subModules.emplace_back();
    treeModule.name = "tree";
    treeModule.subModules.emplace_back().name = "leaf";
    env.AddModule("core");
    env.AddModule("extra");
    TempDir dir;
    // dir is removed when the constructor returns, so the whole project file must be read into
    // project here.
    ReadProjectFile(builder.Write(dir.Path()).projectFile, project);

    // The indexes follow the order of the builder calls above: a.c and core were added first, and
    // tree is the root's first submodule.
    CRATestEnv* testEnv = project.FirstTestEnv();
    a = testEnv->Sources()[0].get();
    b = testEnv->Sources()[1].get();
    main = a->GetFunctionAt(0);
    helper = b->GetFunctionAt(0);
    mainStep1 = main->StepAt(0);
    tree = testEnv->RootModule().SubModuleAt(0);
    leaf = tree->SubModuleAt(0);
    core = testEnv->Modules()[0].get();
    extra = testEnv->Modules()[1].get();
}

}  // namespace lumo::test
