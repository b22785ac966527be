// mxlumo compare --stats and analyze --histogram on generated reports whose
// execution times are known by construction: the percentiles must be those
// of the constructed times, the rank test must see the function that got
// slower and only that one, the verdict must follow the stored significance
// settings and the options; on the demo workspace only the function made
// slower is flagged.

#include "cli/CallsProject.h"
#include "mxgen/DemoWorkspace.h"
#include "mxgen/RecordEncoder.h"
#include "mxgen/ReportWriter.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lumo::test {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;

// Each report has kPasses passes; Run2 adds kSlowdown units to each of a's times.
constexpr int kPasses = 40;
constexpr uint64_t kSlowdown = 30;

// a's execution times in Run1: 250..349 in a scrambled order, with repeats.
std::vector<uint64_t> ATimes()
{
    std::vector<uint64_t> times;
    for (uint64_t i = 0; i < kPasses; ++i)
        times.push_back(250 + i * 37 % 100);
    return times;
}

// The nearest-rank percentile (perMille / 10 %): the value of rank
// ceil(perMille * n / 1000) among the sorted times.
int64_t Percentile(std::vector<uint64_t> times, int perMille)
{
    std::sort(times.begin(), times.end());
    // Integer ceiling: with n = 40, a perMille of 500 gives rank (20000+999)/1000 = 20, 900 gives
    // 36, 999 gives 40 and 1000 gives 40, the maximum. perMille must be at least 1 and times
    // non-empty, or at() throws.
    const size_t rank = (size_t(perMille) * times.size() + 999) / 1000;
    return int64_t(times.at(rank - 1));
}

std::map<std::string, Json> RowsByFunction(const std::string& text)
{
    std::map<std::string, Json> rows;
    // Bad JSON fails the current test and gives an empty map; a repeated function name keeps the
    // last row.
    const Json json = Json::parse(text, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << text;
    if (json.is_discarded())
        return rows;
    for (const Json& row : json["rows"])
        rows[row["function"]] = row;
    return rows;
}

class CompareStatsCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(BuiltTool("mxlumo"))) << "build the mxlumo target first";
        ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
        const mxgen::ProjectBuilder::Output out = WriteCallsProject(m_dir.Path(), {"Run1", "Run2"});
        m_project = out.projectFile;
        const std::filesystem::path env = out.environmentFolders.at(0);
        // Run2 equals Run1 except that each of a's times is 30 units longer, so only a may change.
        std::vector<uint64_t> slower = ATimes();
        for (uint64_t& time : slower)
            time += kSlowdown;
        WriteCalls((env / "Run1").string(), ATimes());
        WriteCalls((env / "Run2").string(), slower);
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    // main calls a (the given times) and b (50 units) once per pass.
    static void WriteCalls(const std::string& folder, const std::vector<uint64_t>& aTimes)
    {
        mxgen::RecordEncoder enc(4);
        mxgen::DataFileWriter writer(mxgen::DataFilePath(folder, 0), {});
        auto tp = [&](uint16_t step, uint64_t time) { writer.Add(enc.TestPoint(1, step, time)); };
        for (size_t k = 0; k < aTimes.size(); ++k) {
            const uint64_t t = 2000 * k;
            tp(kMainIn, t);
            tp(kAIn, t + 100);
            tp(kABody, t + 200);
            tp(kAOut, t + 100 + aTimes[k]);
            tp(kBIn, t + 500);
            tp(kBOut, t + 550);
            tp(kMainOut, t + 1000);
        }
        writer.Close();
    }

    ToolOutput Compare(const std::string& options)
    {
        // stderr is merged into the text, so JSON parsing fails if the tool writes any warning.
        return RunCommand(BuiltTool("mxlumo") + " compare " + m_project +
                          " --env Env --report1 Run1 --report2 Run2 " + options + " 2>&1");
    }
    ToolOutput Analyze(const std::string& options)
    {
        return RunCommand(BuiltTool("mxlumo") + " analyze " + m_project + " --env Env --report Run1 " + options +
                          " 2>&1");
    }
    // Writes the significance settings file into the settings folder below the XDG_CONFIG_HOME set
    // in SetUp.
    void WriteSettings(const std::string& text)
    {
        const std::filesystem::path folder = m_dir.File("config") + "/plkc/MX-Lumo";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "MX-LumoSignificance.json") << text;
    }

    TempDir m_dir;
    std::string m_project;
};

TEST_F(CompareStatsCommandTest, PercentilesAndTestFollowFromTheConstructedTimes)
{
    const ToolOutput out = Compare("--mode exec --stats --format json");
    ASSERT_EQ(out.status, 0) << out.text;
    std::map<std::string, Json> rows = RowsByFunction(out.text);
    ASSERT_EQ(rows.size(), 3u) << out.text;  // "unused" ran in neither report

    const Json& a = rows["a"];
    std::vector<uint64_t> slower = ATimes();
    for (uint64_t& time : slower)
        time += kSlowdown;
    // Each side's row must carry the count and the nearest-rank percentiles of exactly the times
    // written for it.
    for (auto [side, times] : {std::pair{"r1", ATimes()}, std::pair{"r2", slower}}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(a[side]["count"], kPasses);
        EXPECT_EQ(a[side]["p50"], Percentile(times, 500));
        EXPECT_EQ(a[side]["p90"], Percentile(times, 900));
        EXPECT_EQ(a[side]["p99"], Percentile(times, 990));
        EXPECT_EQ(a[side]["p999"], Percentile(times, 999));
    }
    // U of #1: the pairs in which Run1's time is the larger, ties half.
    double u = 0;
    for (uint64_t x : ATimes())
        for (uint64_t y : slower)
            u += x > y ? 1 : x == y ? 0.5 : 0;
    const Json& test = a["test"];
    EXPECT_DOUBLE_EQ(test["u"].get<double>(), u);
    // With n = m = 40 there are 1600 pairs. Run2's times are the larger in most pairs, so U is
    // small and the delta is near +1.
    EXPECT_NEAR(test["cliffsDelta"].get<double>(), 1 - 2 * u / (kPasses * kPasses), 1e-12);
    // Adding 30 to every time moves every percentile by 30, so the shift is 30.
    EXPECT_EQ(test["medianShift"], Percentile(slower, 500) - Percentile(ATimes(), 500));
    EXPECT_LT(test["p"].get<double>(), 0.01);
    // Three rows are tested; a's p-value is the smallest of them, the
    // others are 1.
    EXPECT_NEAR(test["pAdjusted"].get<double>(), 3 * test["p"].get<double>(), 1e-12);
    EXPECT_EQ(test["verdict"], "slower");

    for (const char* same : {"b", "main"}) {
        SCOPED_TRACE(same);
        // b and main have the same times in both reports, so every pair ties: p is 1, delta 0 and
        // the shift 0.
        EXPECT_EQ(rows[same]["test"]["p"], 1.0);
        EXPECT_EQ(rows[same]["test"]["cliffsDelta"], 0.0);
        EXPECT_EQ(rows[same]["test"]["medianShift"], 0);
        EXPECT_EQ(rows[same]["test"]["verdict"], "none");
    }

    // Reversed, the same change reads faster.
    const ToolOutput reversed = RunCommand(BuiltTool("mxlumo") + " compare " + m_project +
                                           " --env Env --report1 Run2 --report2 Run1 --mode exec --stats --format json");
    EXPECT_EQ(RowsByFunction(reversed.text)["a"]["test"]["verdict"], "faster");
}

TEST_F(CompareStatsCommandTest, WithoutStatsTheRowsStayAsTheyWere)
{
    const ToolOutput out = Compare("--mode exec --format json");
    ASSERT_EQ(out.status, 0) << out.text;
    for (const auto& [name, row] : RowsByFunction(out.text)) {
        EXPECT_FALSE(row.contains("test")) << name;
        EXPECT_FALSE(row["r1"].contains("p50")) << name;
    }
    // --level without --stats is refused with status 2.
    EXPECT_EQ(Compare("--mode exec --level 0.01").status, 2);  // the options need --stats
}

TEST_F(CompareStatsCommandTest, PeriodCountsAgreeWithTheListsCounts)
{
    const ToolOutput out = Compare("--mode period --stats --format json");
    ASSERT_EQ(out.status, 0) << out.text;
    for (const auto& [name, row] : RowsByFunction(out.text)) {
        SCOPED_TRACE(name);
        // 40 entries 2000 units apart give 39 periods per function, all of 2000.
        EXPECT_EQ(row["r1"]["count"], kPasses - 1);
        EXPECT_EQ(row["r1"]["p50"], 2000);  // one pass every 2000 units
        EXPECT_EQ(row["test"]["verdict"], "none");
    }
}

// Net times come from the sequence table: a calls nothing, so its net times
// are its execution times.
TEST_F(CompareStatsCommandTest, SequenceModeTestsTheNetTimes)
{
    const ToolOutput out = Compare("--mode sequence --stats --format json");
    ASSERT_EQ(out.status, 0) << out.text;
    std::map<std::string, Json> rows = RowsByFunction(out.text);
    ASSERT_EQ(rows.count("a"), 1u) << out.text;
    for (const auto& [name, row] : rows) {
        SCOPED_TRACE(name);
        // Every function, b and main included, has one net time per pass in each report.
        EXPECT_EQ(row["r1"]["count"], kPasses);
        EXPECT_EQ(row["r2"]["count"], kPasses);
    }
    EXPECT_EQ(rows["a"]["r1"]["p50"], Percentile(ATimes(), 500));
    EXPECT_EQ(rows["a"]["test"]["verdict"], "slower");
    EXPECT_EQ(rows["b"]["test"]["verdict"], "none");
}

TEST_F(CompareStatsCommandTest, TheVerdictFollowsTheSettingsFileAndTheOptions)
{
    // Runs compare with the given options and returns a's verdict.
    auto verdictOfA = [&](const std::string& options) {
        const ToolOutput out = Compare("--mode exec --stats --format json " + options);
        EXPECT_EQ(out.status, 0) << out.text;
        return RowsByFunction(out.text)["a"]["test"]["verdict"];
    };
    // A level of 1e-12, or a minimum effect of 1, is a bar a's change does not reach, so the
    // verdict is none.
    EXPECT_EQ(verdictOfA("--level 1e-12"), "none");
    EXPECT_EQ(verdictOfA("--min-effect 1"), "none");
    EXPECT_EQ(Compare("--mode exec --stats --level 0").status, 2);  // not a level

    // The file alone sets the tiny level, and the verdict drops to none.
    WriteSettings(R"({"version":1,"level":1e-12,"minimumEffect":0.1})");
    EXPECT_EQ(verdictOfA(""), "none");
    EXPECT_EQ(verdictOfA("--level 0.05"), "slower");  // an option overrides the file
    // Damaged or out of range: the defaults.
    for (const char* damaged : {R"({"level":)", "[1,2]", R"({"level":"high","minimumEffect":7})", ""}) {
        WriteSettings(damaged);
        EXPECT_EQ(verdictOfA(""), "slower") << damaged;
    }
}

TEST_F(CompareStatsCommandTest, TextOutputIsAlignedInColumns)
{
    const ToolOutput out = Compare("--mode exec --stats");
    ASSERT_EQ(out.status, 0) << out.text;
    std::vector<std::string> lines;
    std::istringstream stream(out.text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    // One header line and one row each for a, b and main; unused ran in neither report.
    ASSERT_EQ(lines.size(), 4u) << out.text;
    const size_t verdict = lines[0].find("verdict");
    ASSERT_NE(verdict, std::string::npos) << lines[0];
    // The right-aligned p-value column ends in the same place on every line.
    const size_t pEnd = lines[0].find(" p  ") + 2;
    for (const std::string& line : lines) {
        // The column left of "verdict" must be a space on every line; a line too short to reach it
        // compares 'x' and fails.
        EXPECT_EQ(line.size() >= verdict ? line[verdict - 1] : 'x', ' ') << line;
        EXPECT_NE(line[verdict], ' ') << line;
        EXPECT_EQ(line.substr(pEnd, 2), "  ") << line;
        EXPECT_NE(line[pEnd - 1], ' ') << line;
    }
    EXPECT_THAT(out.text, HasSubstr("slower"));
}

TEST_F(CompareStatsCommandTest, HistogramOfOneFunction)
{
    const ToolOutput out = Analyze("--function a --histogram --bins 6 --format json");
    ASSERT_EQ(out.status, 0) << out.text;
    const Json json = Json::parse(out.text, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << out.text;
    EXPECT_TRUE(json.contains("functions"));
    const Json& histogram = json["histogram"];
    EXPECT_EQ(histogram["kind"], "exec");
    EXPECT_EQ(histogram["count"], kPasses);
    EXPECT_EQ(histogram["min"], 250);
    EXPECT_EQ(histogram["max"], Percentile(ATimes(), 1000));
    EXPECT_EQ(histogram["p90"], Percentile(ATimes(), 900));
    const Json& bins = histogram["bins"];
    ASSERT_FALSE(bins.empty());
    EXPECT_LE(bins.size(), 6u);
    EXPECT_EQ(bins.front()["from"], 250);
    // Bins are half open, [from, to), so the last one ends at the maximum + 1 and still holds 349.
    EXPECT_EQ(bins.back()["to"], histogram["max"].get<int64_t>() + 1);
    int total = 0;
    // Each bin's count is checked by counting the constructed times in its range; adjacent bins
    // must touch, and the counts must add up to all 40.
    for (size_t i = 0; i < bins.size(); ++i) {
        int inside = 0;
        for (uint64_t time : ATimes())
            inside += int64_t(time) >= bins[i]["from"].get<int64_t>() && int64_t(time) < bins[i]["to"].get<int64_t>();
        EXPECT_EQ(bins[i]["count"], inside) << "bin " << i;
        total += bins[i]["count"].get<int>();
        if (i > 0) {
            EXPECT_EQ(bins[i]["from"], bins[i - 1]["to"]);
        }
    }
    EXPECT_EQ(total, kPasses);

    const ToolOutput period = Analyze("--function b --histogram --measurements period --format csv");
    ASSERT_EQ(period.status, 0) << period.text;
    // b's 39 periods are all 2000 units, so the only bin is [2000, 2001).
    EXPECT_EQ(period.text, "from [10 ns],to [10 ns],count\n2000,2001," + std::to_string(kPasses - 1) + "\n");
    const ToolOutput text = Analyze("--function a --histogram");
    EXPECT_THAT(text.text, HasSubstr("Function: a (exec), 40 measurements\n"));
    EXPECT_THAT(text.text, HasSubstr("from [ns]  to [ns]  count"));

    // Refused: a histogram without --function, --sort together with --histogram, and an unknown
    // function.
    EXPECT_EQ(Analyze("--histogram").status, 2);                            // no function
    EXPECT_EQ(Analyze("--function a --histogram --sort value").status, 2);  // sorting lists measurements
    EXPECT_EQ(Analyze("--function nobody --histogram").status, 2);
}

// The demo's run2 reads its sensor a few percent slower, with noise in both
// runs; actuate differs by noise alone and filter by three slow passes.
TEST(CompareStatsDemoTest, OnlyTheSlowerFunctionIsFlagged)
{
    TempDir dir;
    ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    const mxgen::DemoWorkspace demo = mxgen::WriteDemoWorkspace(dir.File("demo"));
    const ToolOutput out = RunCommand(BuiltTool("mxlumo") + " compare " + demo.projectFile +
                                      " --env controller --report1 run1 --report2 run2 --mode exec --stats "
                                      "--format json 2>&1");
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(out.status, 0) << out.text;
    std::map<std::string, Json> rows = RowsByFunction(out.text);
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& [name, row] : rows) {
        SCOPED_TRACE(name);
        // Only read_sensor may be flagged, as slower, with an adjusted p below 0.01 and a positive
        // median shift.
        if (name == "read_sensor") {
            EXPECT_EQ(row["test"]["verdict"], "slower");
            EXPECT_LT(row["test"]["pAdjusted"].get<double>(), 0.01);
            EXPECT_GT(row["test"]["medianShift"].get<int64_t>(), 0);
        } else {
            EXPECT_EQ(row["test"]["verdict"], "none");
        }
    }
    // The averages of actuate and filter differ, yet neither changed for real.
    EXPECT_NE(rows["filter"]["r1"]["v1"], rows["filter"]["r2"]["v1"]);
    EXPECT_NE(rows["actuate"]["r1"]["p50"], rows["actuate"]["r2"]["p50"]);
}

}  // namespace
}  // namespace lumo::test
