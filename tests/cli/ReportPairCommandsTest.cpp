// mxlumo diff and mxlumo compare on generated pairs of reports of one
// environment: the record difference must name exactly the records in which
// the reports differ, with its exit status; the comparison list the
// functions whose times differ.

#include "mxgen/ProjectBuilder.h"
#include "mxgen/RecordEncoder.h"
#include "mxgen/ReportWriter.h"
#include "mxgen/ScaleWorkspace.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportData.h"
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
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace lumo::test {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;

using Output = ToolOutput;

// mxlumo is built beside this test.
std::string Mxlumo()
{
    return BuiltTool("mxlumo");
}

class ReportPairCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(Mxlumo())) << "build the mxlumo target first";
        ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
        const mxgen::ProjectBuilder::Output out = WriteCallsProject(m_dir.Path(), {"Run1", "Run2", "Same"});
        m_project = out.projectFile;
        m_envFolder = out.environmentFolders.at(0);
    }

    // Three passes of main calling a and b, 2000 units apart; a runs
    // aTime units. With extra, one record naming no step follows a's entry
    // in the second pass.
    void WriteCalls(const std::string& report, uint64_t aTime, bool extra = false)
    {
        mxgen::RecordEncoder enc(4);
        mxgen::DataFileWriter writer(mxgen::DataFilePath((std::filesystem::path(m_envFolder) / report).string(), 0),
                                     {});
        auto tp = [&](uint16_t step, uint64_t time) { writer.Add(enc.TestPoint(1, step, time)); };
        for (uint64_t k = 0; k < 3; ++k) {
            const uint64_t t = 2000 * k;
            tp(kMainIn, t);
            tp(kAIn, t + 100);
            if (extra && k == 1)
                tp(99, t + 150);
            tp(kABody, t + 200);
            tp(kAOut, t + 100 + aTime);
            tp(kBIn, t + 500);
            tp(kBOut, t + 550);
            tp(kMainOut, t + 1000);
        }
        writer.Close();
    }

    Output Run(const std::string& command, const std::string& report1, const std::string& report2,
               const std::string& arguments)
    {
        return RunCommand(Mxlumo() + " " + command + " " + m_project + " --env1 Env --report1 " + report1 +
                       " --env2 Env --report2 " + report2 + " " + arguments + " 2>&1");
    }

    TempDir m_dir;
    std::string m_project;
    std::string m_envFolder;
};

TEST_F(ReportPairCommandsTest, DiffNamesTheRecordsThatDiffer)
{
    WriteCalls("Run1", 300);
    WriteCalls("Run2", 300, true);
    WriteCalls("Same", 300);

    Output differ = Run("diff", "Run1", "Run2", "--format json");
    EXPECT_EQ(differ.status, 1) << differ.text;
    const Json blocks = Json::parse(differ.text, nullptr, false);
    ASSERT_FALSE(blocks.is_discarded()) << differ.text;
    // The extra record is record 9 of Run2 (pass 1 starts at 7).
    EXPECT_EQ(blocks, (Json{{"records1", 21},
                            {"records2", 22},
                            {"filtered1", false},
                            {"filtered2", false},
                            {"exact", true},
                            {"blocks", {{{"kind", 2}, {"pos1", 9}, {"pos2", 9}, {"count1", 0}, {"count2", 1}}}}}));
    // Asking for the exact search changes nothing on a pair this short.
    Output exact = Run("diff", "Run1", "Run2", "--format json --exact");
    EXPECT_EQ(exact.status, 1) << exact.text;
    EXPECT_EQ(Json::parse(exact.text, nullptr, false), blocks);

    Output reversed = Run("diff", "Run2", "Run1", "--format json");
    EXPECT_EQ(reversed.status, 1) << reversed.text;
    EXPECT_THAT(reversed.text, HasSubstr(R"({"kind":1,"pos1":9,"pos2":9,"count1":1,"count2":0})"));

    Output same = Run("diff", "Run1", "Same", "--format json");
    EXPECT_EQ(same.status, 0) << same.text;
    EXPECT_EQ(Json::parse(same.text, nullptr, false)["blocks"], Json::array());

    // Other times, same steps: equal.
    WriteCalls("Same", 250);
    EXPECT_EQ(Run("diff", "Run1", "Same", "").status, 0);
}

TEST_F(ReportPairCommandsTest, DiffTextShowsEachBlockWithTheRecordsOfBothSides)
{
    WriteCalls("Run1", 300);
    WriteCalls("Run2", 300, true);
    Output text = Run("diff", "Run1", "Run2", "");
    EXPECT_EQ(text.status, 1) << text.text;
    EXPECT_THAT(text.text, HasSubstr("--- #1 Env/Run1 (21 records)\n+++ #2 Env/Run2 (22 records)\n@@ -9,0 +9,1 @@\n+"));
    // One hunk with the one record of #2.
    int minus = 0;
    int plus = 0;
    std::istringstream lines(text.text);
    for (std::string line; std::getline(lines, line);) {
        minus += line.starts_with("-") && !line.starts_with("---");
        plus += line.starts_with("+") && !line.starts_with("+++");
    }
    EXPECT_EQ(minus, 0);
    EXPECT_EQ(plus, 1);
}

// With --filter both reports are compared through the environment's saved
// view filter, row by row as the record lists show them: a record the
// filter hides no longer makes a difference, and the counts are the rows
// `records --filter` lists.
TEST_F(ReportPairCommandsTest, DiffWithFilterComparesTheFilteredRows)
{
    WriteCalls("Run1", 300);
    WriteCalls("Run2", 300, true);
    const std::string filterFile = m_dir.File("filter.json");
    std::ofstream(filterFile) << R"([{"kind":2,"on":true,"items":["a"]}])";
    ASSERT_EQ(RunCommand(Mxlumo() + " filter " + m_project + " --env Env --set-from " + filterFile + " 2>&1").status, 0);

    EXPECT_EQ(Run("diff", "Run1", "Run2", "--format json").status, 1) << "unfiltered, the extra record differs";
    Output filtered = Run("diff", "Run1", "Run2", "--format json --filter");
    EXPECT_EQ(filtered.status, 0) << filtered.text;
    // a's entry, statement and exit in each of the three passes.
    EXPECT_EQ(Json::parse(filtered.text, nullptr, false),
              (Json{{"records1", 9}, {"records2", 9}, {"filtered1", true}, {"filtered2", true}, {"exact", true},
                    {"blocks", Json::array()}}));
    Output rows = RunCommand(Mxlumo() + " records " + m_project + " --env Env --report Run2 --filter --format json 2>&1");
    ASSERT_EQ(rows.status, 0) << rows.text;
    EXPECT_EQ(Json::parse(rows.text, nullptr, false)["totalRows"], 9);

    // One more statement of a in a second data file of report #2: the text
    // names the row and its record (1-based: row 10 is record 22).
    WriteCalls("Run2", 300);
    {
        mxgen::RecordEncoder enc(4);
        mxgen::DataFileWriter writer(
            mxgen::DataFilePath((std::filesystem::path(m_envFolder) / "Run2").string(), 1), {});
        writer.Add(enc.TestPoint(1, kABody, 7000));
        writer.Close();
    }
    Output text = Run("diff", "Run1", "Run2", "--filter");
    EXPECT_EQ(text.status, 1) << text.text;
    EXPECT_THAT(text.text, HasSubstr("--- #1 Env/Run1 (9 filtered rows)\n+++ #2 Env/Run2 (10 filtered rows)\n"
                                     "@@ -9,0 +9,1 @@\n+10 (22)  "));
}

TEST_F(ReportPairCommandsTest, BadRequestsEndWithStatusTwo)
{
    WriteCalls("Run1", 300);
    WriteCalls("Run2", 300);
    EXPECT_EQ(Run("diff", "Run1", "Nobody", "").status, 2);
    EXPECT_EQ(Run("compare", "Run1", "Run2", "--mode nothing").status, 2);
    EXPECT_EQ(Run("compare", "Run1", "Run2", "").status, 2);
}

// A generated pair with periodic traces in which about one record in a
// hundred was replaced: the blocks must account for exactly the replaced
// records, found here by reading both reports record by record.
TEST_F(ReportPairCommandsTest, DiffFindsTheChangedRecordsOfAGeneratedPair)
{
    mxgen::ScaleOptions options;
    options.records = 20000;
    options.diffRate = 0.01;
    options.derivedFolder = "Run2";
    const std::string folder = m_dir.File("scale");
    const mxgen::ScaleWorkspace workspace = mxgen::WriteScaleWorkspace(folder, options);
    ASSERT_EQ(workspace.reportFolders.size(), 2u);
    ASSERT_GT(workspace.report.changedRecords, 50u);

    CRAProject startup;
    CRAProject project;
    ReadProjectFile(workspace.projectFile, startup);
    ASSERT_TRUE(LoadReportProject(startup, workspace.environmentFolder, "Scale", project).Ok());
    std::array<CMXReportData, 2> data;
    for (int side = 0; side < 2; ++side)
        ASSERT_TRUE(data[side].OpenFolder(&project, workspace.reportFolders[side], true,
                                          CReportSharedBase::kReportWindow, nullptr));
    ASSERT_EQ(data[0].TotalRecords(), data[1].TotalRecords());
    std::set<int64_t> changed;
    for (uint64_t n = 0; n < data[0].TotalRecords(); ++n) {
        MXRecord first;
        MXRecord second;
        ASSERT_TRUE(data[0].ReadRecord(RecordNumber(n), first));
        ASSERT_TRUE(data[1].ReadRecord(RecordNumber(n), second));
        if (first.bytes != second.bytes)
            changed.insert(static_cast<int64_t>(n));
    }
    EXPECT_EQ(changed.size(), workspace.report.changedRecords);

    const std::string reports = " --env1 Scale --report1 Run1 --env2 Scale --report2 Run2 --format json";
    Output out = RunCommand(Mxlumo() + " diff " + workspace.projectFile + reports + " 2>/dev/null");
    ASSERT_EQ(out.status, 1) << out.text.substr(0, 500);
    const Json result = Json::parse(out.text, nullptr, false);
    ASSERT_FALSE(result.is_discarded());
    EXPECT_EQ(result["exact"], true);  // far within the exact search's budget
    int64_t count1 = 0;
    int64_t count2 = 0;
    std::set<int64_t> covered;
    for (const Json& block : result["blocks"]) {
        const int64_t pos1 = block["pos1"];
        const int64_t pos2 = block["pos2"];
        count1 += block["count1"].get<int64_t>();
        count2 += block["count2"].get<int64_t>();
        for (int64_t i = 0; i < block["count1"].get<int64_t>(); ++i)
            covered.insert(pos1 + i);
        for (int64_t i = 0; i < block["count2"].get<int64_t>(); ++i)
            covered.insert(pos2 + i);
    }
    // A replaced record costs one record on each side, and nothing else
    // differs; neighbouring replacements may cost less (two records swapped).
    EXPECT_EQ(count1, count2);
    EXPECT_LE(count1, static_cast<int64_t>(changed.size()));
    EXPECT_GE(count1, static_cast<int64_t>(changed.size()) * 19 / 20);
    for (int64_t record : changed)
        EXPECT_TRUE(covered.count(record)) << "record " << record << " is in no block";
}

TEST_F(ReportPairCommandsTest, CompareListsTheFunctionsWhoseTimesDiffer)
{
    WriteCalls("Run1", 300);
    WriteCalls("Run2", 400);
    Output exec = Run("compare", "Run1", "Run2", "--mode exec --format json");
    ASSERT_EQ(exec.status, 0) << exec.text;
    const Json rows = Json::parse(exec.text.substr(exec.text.find('{')), nullptr, false)["rows"];
    ASSERT_EQ(rows.size(), 3u) << exec.text;  // "unused" ran in neither report
    std::map<std::string, Json> byName;
    for (const Json& row : rows)
        byName[row["function"]] = row;
    EXPECT_EQ(byName["a"]["differs"], true);
    EXPECT_EQ(byName["a"]["r1"]["count"], 3);
    EXPECT_EQ(byName["a"]["r1"]["v1"], 300);
    EXPECT_EQ(byName["a"]["r2"]["v1"], 400);
    EXPECT_EQ(byName["a"]["grade"], nullptr);
    EXPECT_THAT(byName["a"]["r1"]["text"].get<std::string>(), HasSubstr("(3 times)"));
    EXPECT_EQ(byName["b"]["differs"], false);
    EXPECT_EQ(byName["main"]["differs"], false);
    EXPECT_EQ(byName["main"]["source"], "calls.c");

    // Periods are the same in both reports.
    Output period = Run("compare", "Run1", "Run2", "--mode period --format json");
    ASSERT_EQ(period.status, 0) << period.text;
    const Json periods = Json::parse(period.text.substr(period.text.find('{')), nullptr, false);
    for (const Json& row : periods["rows"])
        EXPECT_EQ(row["differs"], false) << row.dump();

    // A difference of 100 units is large from 100 on, small up to 100.
    Output large = Run("compare", "Run1", "Run2", "--mode exec --large 100 --format json");
    EXPECT_THAT(large.text, HasSubstr(R"("function":"a","differs":true,"grade":"large")"));
    Output small = Run("compare", "Run1", "Run2", "--mode exec --small 100 --format json");
    EXPECT_THAT(small.text, HasSubstr(R"("function":"a","differs":true,"grade":"small")"));
}

}  // namespace
}  // namespace lumo::test
