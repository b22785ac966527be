// mxlumo analyze on a generated workspace whose call tree fixes every
// figure: main calls a and b three times, 2000 units apart, on core 0; core 1
// runs a three times more with other durations. The tool must print the
// figures that follow from those times, in each format, and list one
// function's measurements sorted as asked.

#include "mxgen/ProjectBuilder.h"
#include "mxgen/RecordEncoder.h"
#include "mxgen/ReportWriter.h"
#include "cli/CallsProject.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace lumo::test {
namespace {

using Json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Output = ToolOutput;

// mxlumo is built beside this test.
std::string Mxlumo()
{
    return BuiltTool("mxlumo");
}

class AnalyzeCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs when the tool is not built.
        ASSERT_TRUE(std::filesystem::exists(Mxlumo())) << "build the mxlumo target first";
        // Settings of this test only.
        ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
        mxgen::ProjectBuilder::Output out = WriteCallsProject(m_dir.Path(), {"Run1"});
        m_project = out.projectFile;
        // The data file goes into Run1 below the first (and only) environment folder.
        WriteCalls((std::filesystem::path(out.environmentFolders.at(0)) / "Run1").string());
    }

    // Writes 27 records: 7 per pass for 3 passes on core 0, then 2 for each of a's 3 calls on core
    // 1.
    static void WriteCalls(const std::string& folder)
    {
        mxgen::RecordEncoder enc(4);
        mxgen::DataFileWriter writer(mxgen::DataFilePath(folder, 0), {});
        auto tp = [&](uint16_t step, uint64_t time, int core = 0) { writer.Add(enc.TestPoint(1, step, time, core)); };
        for (uint64_t k = 0; k < 3; ++k) {
            // Pass k starts at 2000·k. Main runs from t to t+1000 (exec 1000), a from t+100 to
            // t+400 (exec 300), b from t+500 to t+550 (exec 50), and consecutive entries are 2000
            // apart.
            const uint64_t t = 2000 * k;
            tp(kMainIn, t);
            tp(kAIn, t + 100);
            tp(kABody, t + 200);
            tp(kAOut, t + 400);
            tp(kBIn, t + 500);
            tp(kBOut, t + 550);
            tp(kMainOut, t + 1000);
        }
        // a on core 1 enters at 5000, 5100 and 5300, giving periods 100 and 200, and runs 10, 20
        // and 30. Together with core 0, a's exec average is (3·300+60)/6 = 160, and its period
        // average is (2000+2000+100+200)/4 = 1075.
        const std::array<uint64_t, 3> starts = {5000, 5100, 5300};
        const std::array<uint64_t, 3> durations = {10, 20, 30};
        for (size_t i = 0; i < 3; ++i) {
            tp(kAIn, starts[i], 1);
            tp(kAOut, starts[i] + durations[i], 1);
        }
        writer.Close();
    }

    Output Run(const std::string& arguments)
    {
        // stderr is merged into the captured text, so a failed run's message shows in the
        // assertion output.
        const std::string command = Mxlumo() + " analyze " + m_project + " --env Env --report Run1 " + arguments + " 2>&1";
        return RunCommand(command);
    }

    Json RunJson(const std::string& arguments)
    {
        Output output = Run("--format json " + arguments);
        EXPECT_EQ(output.status, 0) << output.text;
        // With exceptions off, bad JSON yields a discarded value, which callers check with
        // is_discarded.
        return Json::parse(output.text, nullptr, false);
    }

    TempDir m_dir;
    std::string m_project;
};

Json Figures(int64_t count, int64_t min, int64_t max, int64_t avg)
{
    return {{"count", count}, {"min", min}, {"max", max}, {"avg", avg}};
}

TEST_F(AnalyzeCommandTest, PrintsTheFiguresOfTheCallTree)
{
    Json out = RunJson("");
    ASSERT_FALSE(out.is_discarded());
    EXPECT_EQ(out["records"], 27);
    const Json& functions = out["functions"];
    ASSERT_EQ(functions.size(), 4u);
    struct Expected {
        const char* name;
        int passes;
        Json period;
        Json exec;
    };
    // A function that never ran has count 0 and null min, max and avg.
    const Json none = {{"count", 0}, {"min", nullptr}, {"max", nullptr}, {"avg", nullptr}};
    const Expected expected[] = {
        {"main", 3, Figures(2, 2000, 2000, 2000), Figures(3, 1000, 1000, 1000)},
        // Core 0: periods 2000, 2000, times 300 x 3; core 1: periods 100, 200, times 10, 20, 30.
        {"a", 6, Figures(4, 100, 2000, 1075), Figures(6, 10, 300, 160)},
        {"b", 3, Figures(2, 2000, 2000, 2000), Figures(3, 50, 50, 50)},
        {"unused", 0, none, none},
    };
    // The functions are expected in their order in calls.c: main, a, b, unused.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(functions[i]["source"], "calls.c");
        EXPECT_EQ(functions[i]["function"], expected[i].name);
        EXPECT_EQ(functions[i]["passes"], expected[i].passes);
        EXPECT_EQ(functions[i]["period"], expected[i].period);
        EXPECT_EQ(functions[i]["exec"], expected[i].exec);
    }
}

TEST_F(AnalyzeCommandTest, ListsAFunctionsMeasurementsSortedAsAsked)
{
    auto values = [](const Json& out) {
        std::vector<int64_t> list;
        for (const Json& m : out["measurements"])
            list.push_back(m["value"].get<int64_t>());
        return list;
    };
    // Unsorted, the measurements come in record order: core 0's three 300s first, then core 1's
    // 10, 20 and 30.
    EXPECT_THAT(values(RunJson("--function a --measurements exec")), ElementsAre(300, 300, 300, 10, 20, 30));
    EXPECT_THAT(values(RunJson("--function a --measurements exec --sort value")),
                ElementsAre(10, 20, 30, 300, 300, 300));
    EXPECT_THAT(values(RunJson("--function a --measurements exec --sort value --reverse")),
                ElementsAre(300, 300, 300, 30, 20, 10));
    // Sorted by start, core 0's periods (which start at 100 and 2100) come before core 1's (5000
    // and 5100).
    EXPECT_THAT(values(RunJson("--function a --measurements period --sort start")), ElementsAre(2000, 2000, 100, 200));

    // Records count from 0, so main's entry is record 0, a's entry record 1 and a's exit record 3.
    Json first = RunJson("--function a --measurements exec");
    ASSERT_FALSE(first["measurements"].empty());
    // a's first execution: entry at record 1, exit at record 3.
    EXPECT_EQ(first["measurements"][0], (Json{{"record", 3}, {"start", 1}, {"value", 300}}));
}

TEST_F(AnalyzeCommandTest, TextAndCsvCarryTheSameFigures)
{
    Output csv = Run("--format csv");
    ASSERT_EQ(csv.status, 0) << csv.text;
    // CSV gives raw units of 10 ns, so these figures are exactly those of the JSON output.
    EXPECT_THAT(csv.text, HasSubstr("period min [10 ns]"));
    EXPECT_THAT(csv.text, HasSubstr("calls.c,a,6,4,100,2000,1075,6,10,300,160\n"));
    EXPECT_THAT(csv.text, HasSubstr("calls.c,unused,0,0,,,,0,,,\n"));
    // Text: aligned columns, times in ns.
    Output text = Run("");
    ASSERT_EQ(text.status, 0) << text.text;
    EXPECT_THAT(text.text, HasSubstr("period min [ns]"));
    // Text gives ns with thousands separators: b's period of 2000 units reads 20,000 and its exec
    // of 50 units reads 500.
    EXPECT_THAT(text.text, ::testing::ContainsRegex("calls\\.c +b +3 +2 +20,000 +20,000 +20,000 +3 +500 +500 +500\n"));
    // Missing figures are empty fields in CSV and "-" in text.
    EXPECT_THAT(text.text, ::testing::ContainsRegex("calls\\.c +unused +0 +0 +- +- +- +0 +- +- +-\n"));
}

TEST_F(AnalyzeCommandTest, BadRequestsEndWithStatusTwo)
{
    // Refused in turn: --function without --measurements, an unknown function, --measurements
    // without --function, and an unknown measurement kind.
    EXPECT_EQ(Run("--function a").status, 2);
    EXPECT_EQ(Run("--function nobody --measurements exec").status, 2);
    EXPECT_EQ(Run("--measurements exec").status, 2);
    EXPECT_EQ(Run("--function a --measurements both").status, 2);
}

}  // namespace
}  // namespace lumo::test
