// The workspace "mxgen scale" writes is one users can try every command on:
// each mxlumo command runs on it to the end.

#include "mxgen/ScaleWorkspace.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lumo::test {
namespace {

TEST(ScaleWorkspaceCommands, EveryCommandRunsOnTheScaleWorkspace)
{
    const std::string mxlumo = BuiltTool("mxlumo");
    ASSERT_TRUE(std::filesystem::exists(mxlumo)) << "build the mxlumo target first";
    // The temporary directory holds both the workspace and, through XDG_CONFIG_HOME set next, the
    // configuration directory, so the commands never use the user's own configuration.
    TempDir dir;
    ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    mxgen::ScaleOptions options;
    options.records = 30000;
    options.diffRate = 0.01;
    const mxgen::ScaleWorkspace workspace = mxgen::WriteScaleWorkspace(dir.File("scale"), options);
    const std::string one = " --env Scale --report Run1";
    // Commands on a report pair compare Run1 with Run2 of the same environment.
    const std::string two = " --env1 Scale --report1 Run1 --env2 Scale --report2 Run2";
    struct Case {
        std::string arguments;
        int status;
    };
    // Only diff expects status 1, because a diffRate of 0.01 leaves records that differ between
    // the two reports; every other command must end with 0.
    const Case cases[] = {
        {"analyze" + one, 0},
        {"analyze" + one + " --function func_1_0 --measurements exec --format json", 0},
        {"sequence" + one + " --format csv", 0},
        {"records" + one + " --count 20", 0},
        {"records" + one + " --count 20 --filter", 0},
        {"filter --env Scale", 0},
        {"compare" + two + " --mode exec", 0},
        {"compare" + two + " --mode period", 0},
        {"compare" + two + " --mode sequence", 0},
        {"diff" + two + " --format json", 1},  // the reports differ
    };
    for (const Case& c : cases) {
        // The project file has to follow the command word, so the arguments are split at the first
        // space: for "filter --env Scale" the command is "filter" and the rest is " --env Scale",
        // with its leading space kept.
        const std::string command = c.arguments.substr(0, c.arguments.find(' '));
        const std::string rest = c.arguments.substr(command.size());
        const ToolOutput out = RunCommand(mxlumo + " " + command + " " + workspace.projectFile + rest + " 2>&1");
        // Only the first 400 characters of the output are printed, to keep a failure message
        // short.
        EXPECT_EQ(out.status, c.status) << c.arguments << ":\n" << out.text.substr(0, 400);
        EXPECT_FALSE(out.text.empty()) << c.arguments;
    }
}

}  // namespace
}  // namespace lumo::test
