// mxlumo records, run as the program it is, on the demo workspace.

#include "mxgen/DemoWorkspace.h"
#include "mxgen/ReportWriter.h"
#include "platform/ResourceTexts.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace lumo {
namespace {

// Result of one tool run; the status stays -1 when the process did not exit normally.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The demo workspace is written once for the whole suite, into a folder held by pointer so that it
// outlives the individual tests and is removed in TearDownTestSuite. Each test gets only its own
// config folder.
class RecordsCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_work = new test::TempDir;
        s_demo = mxgen::WriteDemoWorkspace(s_work->Path() + "/demo");
    }
    static void TearDownTestSuite()
    {
        delete s_work;
        s_work = nullptr;
    }

    void SetUp() override
    {
        // The folder text is joined to the name without a separator, so it has to end in one.
        m_tool = ExecutableFolder() + "mxlumo";
        // Unlike the other suites, a missing binary fails the test here instead of skipping it.
        ASSERT_TRUE(std::filesystem::exists(m_tool)) << "mxlumo is built beside the test: " << m_tool;
    }

    // Each argument is shell-quoted separately. Stdout and stderr go to files in the per-test
    // config folder and are overwritten on every run, so a run returns only its own output.
    ToolRun Mxlumo(const std::vector<std::string>& arguments)
    {
        std::string command = "XDG_CONFIG_HOME=" + test::ShellQuoted(m_config.Path()) + " " + test::ShellQuoted(m_tool);
        for (const std::string& argument : arguments)
            command += " " + test::ShellQuoted(argument);
        const std::string out = m_config.File("out.txt");
        const std::string err = m_config.File("err.txt");
        command += " >" + test::ShellQuoted(out) + " 2>" + test::ShellQuoted(err);
        ToolRun run;
        int raw = std::system(command.c_str());
        // A normal exit of 2 gives status 2; death by a signal gives -1.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = test::ReadFileBytes(out);
        run.err = test::ReadFileBytes(err);
        return run;
    }

    // Prefixes the extra options with the records command, the demo project and the controller
    // environment.
    std::vector<std::string> Records(std::vector<std::string> extra)
    {
        std::vector<std::string> arguments = {"records", s_demo.projectFile, "--env", "controller"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    static test::TempDir* s_work;
    static mxgen::DemoWorkspace s_demo;
    test::TempDir m_config;
    std::string m_tool;
};

test::TempDir* RecordsCommandTest::s_work = nullptr;
mxgen::DemoWorkspace RecordsCommandTest::s_demo;

TEST_F(RecordsCommandTest, JsonRowsWithTheRecordListTexts)
{
    // --from 1 with --count 3 asks for records 1 to 3.
    ToolRun run = Mxlumo(Records({"--report", "run1", "--from", "1", "--count", "3", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json json = nlohmann::json::parse(run.out);
    // totalRows counts every record in the report, not just the rows returned.
    EXPECT_EQ(json["totalRows"], s_demo.report1Records);

    // The visible default columns, in order, with their kinds and titles.
    const auto& columns = json["columns"];
    ASSERT_GE(columns.size(), 12u);
    std::vector<int> kinds;
    for (const auto& column : columns)
        kinds.push_back(column["kind"]);
    // The first five columns, by kind, are fixed in this order.
    EXPECT_EQ(std::vector<int>(kinds.begin(), kinds.begin() + 5), (std::vector<int>{0, 77, 1, 2, 3}));
    EXPECT_EQ(std::find(kinds.begin(), kinds.end(), 85), kinds.end());  // source folder is hidden
    // Position of a column kind in the printed list; a kind that is absent yields the list's size,
    // past every cell.
    auto column = [&](int kind) { return size_t(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin()); };
    EXPECT_EQ(columns[column(6)]["title"], "Time [ns]");

    // Record 0 is the task switch, 1 main's entry, 2 and 3 init_board's entry and exit.
    const auto& rows = json["rows"];
    ASSERT_EQ(rows.size(), 3u);
    // Rows carry their record number, so the first row is record 1, as --from asked.
    EXPECT_EQ(rows[0]["record"], 1);
    const auto& cells = rows[0]["cells"];
    EXPECT_EQ(cells[column(0)], "2 (2)");
    EXPECT_EQ(cells[column(1)], "main.c");
    EXPECT_EQ(cells[column(2)], "main");
    // The raw stamp 1040 is shown as ten times its value, with a thousands comma.
    EXPECT_EQ(cells[column(6)], "10,400");
    EXPECT_EQ(rows[0]["time"], 1040) << "the raw time stamp beside the texts";
    EXPECT_EQ(cells[column(7)], "400");
    EXPECT_EQ(cells[column(8)], "application");
    EXPECT_EQ(rows[2]["record"], 3);
    EXPECT_EQ(rows[2]["cells"][column(2)], "init_board");
    EXPECT_EQ(rows[2]["cells"][column(7)], "3,100");
}

TEST_F(RecordsCommandTest, TheReportByIndexNameOrFolder)
{
    // The same report is named three ways: by "#" and index, by its name, and by its folder path.
    for (const std::string& report : {std::string("#2"), std::string("run2"), s_demo.report2Folder}) {
        // --count 0 returns no rows, while totalRows still gives the full count.
        ToolRun run = Mxlumo(Records({"--report", report, "--count", "0", "--format", "json"}));
        ASSERT_EQ(run.status, 0) << report << ": " << run.err;
        nlohmann::json json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json["totalRows"], s_demo.report2Records) << report;
        EXPECT_TRUE(json["rows"].empty());
    }
}

TEST_F(RecordsCommandTest, CsvQuotesCellsWithCommas)
{
    ToolRun run = Mxlumo(Records({"--report", "#1", "--count", "2", "--format", "csv"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << "lines end in LF, as in every other CSV";
    // One header line and the two rows asked for.
    std::vector<std::string> lines = test::Lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("No.,Core,Source file,Function,Step,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("1 (1),0,0x80000000, ***** Event Trigger *****,0x0000,", 0), 0u) << lines[1];
    // A cell containing a comma, such as "10,000", is wrapped in double quotes.
    EXPECT_NE(lines[1].find(",\"10,000\",0,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(",\"10,400\",400,application,"), std::string::npos) << lines[2];
}

TEST_F(RecordsCommandTest, TextListsTheColumnsThatHaveText)
{
    // Up to the first pass's dump of "out", after its safe-branch step.
    ToolRun run = Mxlumo(Records({"--report", "run1", "--count", "13"}));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = test::Lines(run.out);
    // Without --from the rows start at the first record: 13 rows plus the header.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0].rfind("No.", 0), 0u);
    EXPECT_NE(lines[0].find("Time [ns]"), std::string::npos);
    EXPECT_EQ(lines[0].find("Mark type"), std::string::npos);  // empty in every row
    EXPECT_NE(lines[11].find("safe state"), std::string::npos) << lines[11];
    EXPECT_NE(lines[13].find("***** Dump memory *****"), std::string::npos) << lines[13];
    EXPECT_NE(lines[13].find("00 00 00 00"), std::string::npos) << lines[13];
}

TEST_F(RecordsCommandTest, RowsPastTheEndAreNone)
{
    // Starting at the last record and asking for ten gives only the one row that exists.
    ToolRun run = Mxlumo(Records({"--report", "run1", "--from", std::to_string(s_demo.report1Records - 1), "--count",
                              "10", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["rows"].size(), 1u);
    EXPECT_EQ(json["rows"][0]["record"], s_demo.report1Records - 1);
    // A start far past the end is no error: status 0 and an empty row list.
    run = Mxlumo(Records({"--report", "run1", "--from", "100000", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(nlohmann::json::parse(run.out)["rows"].empty());
}

// The same run recorded in each record layout: every format type gives the
// same readable rows (source, function, time) for its test points.
TEST_F(RecordsCommandTest, EveryFormatTypeGivesReadableRows)
{
    // Writes a fresh report folder for each format type 1 to 5, each with the same test points.
    for (uint32_t format = 1; format <= 5; ++format) {
        SCOPED_TRACE("format type " + std::to_string(format));
        const std::string folder = s_work->Path() + "/format" + std::to_string(format);
        mxgen::ReportFolderOptions options;
        options.header.formatType = format;
        mxgen::ReportFolderWriter writer(folder, options);
        const mxgen::RecordEncoder& encode = writer.Encoder();
        writer.Add(encode.Event(1, 1000));
        writer.Add(encode.TestPoint(1, 1, 1040));  // main's entry
        writer.Add(encode.TestPoint(1, 3, 1065));  // init_board's entry
        writer.Add(encode.TestPoint(1, 4, 1375, 1));  // and its exit, on core 1
        writer.Add(encode.Performance(1000, 4000));
        // Kernel records are added only for format types 1 and 2, so the record count differs
        // between types and is taken from the writer.
        if (format <= 2)
            writer.Add(encode.Kernel(7, 1400));
        writer.Close();

        ToolRun run = Mxlumo(Records({"--report", folder, "--format", "json"}));
        ASSERT_EQ(run.status, 0) << run.err;
        nlohmann::json json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json["totalRows"], writer.RecordCount());
        std::vector<int> kinds;
        for (const auto& column : json["columns"])
            kinds.push_back(column["kind"]);
        auto column = [&](int kind) { return size_t(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin()); };
        const auto& rows = json["rows"];
        // With no --count given, every record written comes back as a row.
        ASSERT_EQ(rows.size(), writer.RecordCount());
        struct Expected {
            const char* function;
            const char* time;
            const char* core;
        } expected[] = {{"main", "10,400", "0"}, {"init_board", "10,650", "0"}, {"init_board", "13,750", "1"}};
        for (size_t i = 0; i < std::size(expected); ++i) {
            // i + 1 skips row 0, the event record written first.
            const auto& cells = rows[i + 1]["cells"];
            EXPECT_EQ(cells[column(1)], "main.c") << i;
            EXPECT_EQ(cells[column(2)], expected[i].function) << i;
            EXPECT_EQ(cells[column(6)], expected[i].time) << i;
            EXPECT_EQ(cells[column(77)], expected[i].core) << i;
        }
        for (const auto& row : rows) {
            bool anyText = false;
            // Starts at 1, so a row's number cell alone does not count as readable text.
            for (size_t c = 1; c < row["cells"].size(); ++c)
                anyText |= !row["cells"][c].get<std::string>().empty();
            EXPECT_TRUE(anyText) << row.dump();
        }
    }
}

// Each bad input must give status 2, exactly one expected stderr line and nothing on stdout.
TEST_F(RecordsCommandTest, BadInputEndsWithOneMessage)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"records", s_demo.projectFile, "--env", "nope", "--report", "run1"},
         "mxlumo: unknown test environment 'nope' (the project has: controller)\n"},
        {{"records", s_demo.projectFile, "--env", "controller", "--report", "run9"},
         "mxlumo: unknown report 'run9' in 'controller' (reports: run1, run2)\n"},
        {{"records", s_demo.projectFile, "--env", "controller", "--report", "#3"},
         "mxlumo: no report #3 in 'controller' (it has 2)\n"},
        {{"records", s_work->Path() + "/none.prj", "--env", "controller", "--report", "run1"},
         "mxlumo: The project file does not exist. (project file: " + s_work->Path() + "/none.prj)\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = Mxlumo(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
    // A missing --report is also refused with status 2, and the message names the option.
    ToolRun missingOption = Mxlumo({"records", s_demo.projectFile, "--env", "controller"});
    EXPECT_EQ(missingOption.status, 2);
    EXPECT_NE(missingOption.err.find("--report"), std::string::npos) << missingOption.err;
}

}  // namespace
}  // namespace lumo
