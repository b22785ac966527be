// What a source view asks of a report's project for the file it shows.

#include "app/SourceViewInput.h"

#include "mxgen/ProjectBuilder.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

class SourceViewInputTest : public ::testing::Test {
protected:
    // SetUp builds a project with environment envA and two sources, writes it to the temporary
    // folder, reads the project file into m_startup and loads envA's report project into
    // m_project.
    void SetUp() override
    {
        mxgen::ProjectBuilder builder;
        mxgen::EnvBuilder& env = builder.AddEnvironment("envA");
        mxgen::SourceBuilder& cpp = env.AddSource("src\\motor.CPP", "int f()\n{\n#if A\n#endif\n}\n");
        // The C++ text holds an #if and an #endif, and the directive flags {true, false} are what
        // SourceColorInputFor must hand back for it.
        cpp.Data().inactiveDirectives = {true, false};
        cpp.AddFunction("f", 1).AddStep(0x0020, 1);
        env.AddSource("src\\Driver.java", "class Driver {}\n").AddFunction("run", 1).AddStep(0x0020);
        const mxgen::ProjectBuilder::Output files = builder.Write(m_dir.Path());
        ReadProjectFile(files.projectFile, m_startup);
        ASSERT_TRUE(LoadReportProject(m_startup, files.environmentFolders.at(0), "envA", m_project).Ok());
    }

    // Sources are indexed in the order they were added: 0 is the C++ source and 1 is the Java
    // source.
    std::string PathOf(size_t source) const { return m_project.FirstTestEnv()->Sources().at(source)->SourceTextPath(); }

    test::TempDir m_dir;
    CRAProject m_startup;
    CRAProject m_project;
};

TEST_F(SourceViewInputTest, LanguageKindAndStepsOfTheShownSource)
{
    const SourceColorInput cpp = SourceColorInputFor(m_project, PathOf(0));
    EXPECT_EQ(cpp.languageKind, kLanguageCpp);
    ASSERT_EQ(cpp.steps.size(), 1u);
    EXPECT_EQ(cpp.steps[0].line, 2);
    EXPECT_EQ(cpp.directives, (std::vector<bool>{true, false}));

    EXPECT_EQ(SourceColorInputFor(m_project, PathOf(1)).languageKind, kLanguageJava);

    // A path that no source of the project has yields kLanguageOther and no steps or directives,
    // even though its name ends in .java.
    const SourceColorInput none = SourceColorInputFor(m_project, m_dir.File("other.java"));
    EXPECT_EQ(none.languageKind, kLanguageOther);
    EXPECT_TRUE(none.steps.empty());
    EXPECT_TRUE(none.directives.empty());
}

TEST_F(SourceViewInputTest, ADroppedDirectiveTableStaysDropped)
{
    // Once the table has been dropped, the directives stay empty; dropping the table of a path
    // that is not a source is expected to be ignored.
    DropDirectiveTable(m_project, PathOf(0));
    EXPECT_TRUE(SourceColorInputFor(m_project, PathOf(0)).directives.empty());
    DropDirectiveTable(m_project, m_dir.File("other.c"));  // no such source: nothing happens
}

}  // namespace
}  // namespace lumo
