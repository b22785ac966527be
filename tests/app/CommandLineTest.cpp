// The program's command line: parsing in order and the checks that refuse it.

#include "app/ActMode.h"
#include "app/CMXCommandLine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// One row of the parameterised check: the raw parameters, with placeholders resolved at run time,
// and the expected check result.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> parameters;
    int expectedCheck;  // 0 or the resource text number of the failure
};

// GoogleTest calls this to print a case in failure messages, so a failure shows the case name
// instead of raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineChecks : public ::testing::TestWithParam<CommandLineCase> {
protected:
    static std::string Existing() { return s_dir->File("p.wvprj"); }
    // One temporary folder serves every case of the suite. It holds a one-byte project file so
    // that the existence check has a real file to find.
    static void SetUpTestSuite()
    {
        s_dir = new test::TempDir;
        test::WriteFileBytes(s_dir->File("p.wvprj"), "x");
    }
    static void TearDownTestSuite() { delete s_dir; }
    static test::TempDir* s_dir;
};
test::TempDir* CommandLineChecks::s_dir = nullptr;

TEST_P(CommandLineChecks, RefusesInTheirOrder)
{
    std::vector<std::string> parameters;
    // `p` is copied by value so the "@project" and "@folder" placeholders can be replaced with
    // paths that are known only once the suite has set up.
    for (std::string p : GetParam().parameters) {
        if (p == "@project")
            p = Existing();
        if (p == "@folder")
            p = s_dir->Path();
        parameters.push_back(p);
    }
    CMXCommandLine commandLine;
    commandLine.Parse(parameters);
    // The cases fix the order of refusals. Three parameters give 29018 before anything else. A
    // named project that does not exist gives 29020 even when the mode is missing. Otherwise too
    // few parameters give 29019.
    EXPECT_EQ(CheckCommandLine(commandLine), GetParam().expectedCheck);
}

// The final lambda names each instantiated test after its case, for example
// "Cases/CommandLineChecks.RefusesInTheirOrder/Both".
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineChecks,
    ::testing::Values(CommandLineCase{"Empty", {}, 29019},
                      CommandLineCase{"ProjectOnly", {"@project"}, 29019},
                      CommandLineCase{"Both", {"@project", "EV"}, 0},
                      // Three parameters fail first, whatever the first two are.
                      CommandLineCase{"ThreeWithMissingProject", {"/nonexistent", "EV", "x"}, 29018},
                      CommandLineCase{"MissingProject", {"/nonexistent/p.wvprj", "EV"}, 29020},
                      CommandLineCase{"MissingProjectBeforeMissingMode", {"/nonexistent/p.wvprj"}, 29020},
                      // A folder passes the existence check; reading it fails later.
                      CommandLineCase{"FolderExists", {"@folder", "desk"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, SwitchesCountAsPlainParametersWithoutTheirLead)
{
    CMXCommandLine commandLine;
    // The leading "-" is stripped, and the two values then fill the project path and the mode in
    // order.
    commandLine.Parse({"-project.wvprj", "-EV"});
    EXPECT_EQ(commandLine.ProjectPath(), "project.wvprj");
    EXPECT_EQ(commandLine.ActModeText(), "EV");
    EXPECT_FALSE(commandLine.TooManyParameters());

    CMXCommandLine absolute;
    // A path that starts with "/" is kept whole; it is not treated as a switch.
    absolute.Parse({"/work/p.wvprj", "EV"});
    EXPECT_EQ(absolute.ProjectPath(), "/work/p.wvprj");
}

TEST(ActMode, PicksTheHostEdition)
{
    struct Case {
        const char* text;
        ActMode mode;
        const char* folder;
        const char* file;
    };
    // Mode text is matched without regard to case. Any other text, such as "EVX" or "std", falls
    // back to Standard. EV and Standard share a settings file name but use different folders.
    const Case cases[] = {
        {"EV", ActMode::EV, "\\MX70EV", "MX70Settings.prf"},
        {"eV", ActMode::EV, "\\MX70EV", "MX70Settings.prf"},
        {"DESK", ActMode::Desk, "\\MX-Desk", "MX-DeskSettings.prf"},
        {"desk", ActMode::Desk, "\\MX-Desk", "MX-DeskSettings.prf"},
        {"EVX", ActMode::Standard, "\\MX70", "MX70Settings.prf"},
        {"std", ActMode::Standard, "\\MX70", "MX70Settings.prf"},
    };
    for (const Case& c : cases) {
        ActMode mode = ActModeFromText(c.text);
        EXPECT_EQ(mode, c.mode) << c.text;
        EXPECT_EQ(HostEditionFolder(mode), c.folder) << c.text;
        EXPECT_EQ(HostEditionSettingsFile(mode), c.file) << c.text;
    }
}

}  // namespace
}  // namespace lumo
