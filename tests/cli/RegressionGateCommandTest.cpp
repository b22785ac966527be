// The commands a nightly CI run uses on the demo workspace, whose second run
// reads the sensor slower and never takes the controller's safe branch (run
// 1 takes it twice): mxlumo coverage names the lost step, compare --fail-on
// fails on exactly those two functions and writes them into its JUnit file,
// and report --html writes one well-formed, self-contained page that a
// browser renders with both findings on it.

#include "mxgen/DemoWorkspace.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumo::test {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// Reads the whole file in binary mode; a missing file gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Asks the shell whether a program is on the PATH; the xmllint and chromium checks run only when
// it is.
bool HaveTool(const std::string& name)
{
    return RunCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

// XDG_CONFIG_HOME is set for the whole test process, so every command started by RunCommand
// inherits it; TearDown unsets it again. Each test writes its own demo workspace.
class RegressionGateCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before the body runs.
        ASSERT_TRUE(std::filesystem::exists(BuiltTool("mxlumo"))) << "build the mxlumo target first";
        ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
        m_demo = mxgen::WriteDemoWorkspace(m_dir.File("demo"));
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    // Runs a command on run1 against run2 (or other reports); stderr goes
    // to m_errors.
    ToolOutput Run(const std::string& command, const std::string& options,
                   const std::string& reports = "--report1 run1 --report2 run2")
    {
        // Stderr goes to one file, overwritten on every run and copied into m_errors, so m_errors
        // always belongs to the latest Run.
        const ToolOutput out = RunCommand(BuiltTool("mxlumo") + " " + command + " " + m_demo.projectFile +
                                          " --env controller " + reports + " " + options + " 2>" +
                                          m_dir.File("stderr.txt"));
        m_errors = ReadText(m_dir.File("stderr.txt"));
        return out;
    }

    TempDir m_dir;
    mxgen::DemoWorkspace m_demo;
    std::string m_errors;
};

TEST_F(RegressionGateCommandTest, CoverageNamesTheLostStep)
{
    const ToolOutput out = Run("coverage", "--format json");
    // Status 1 because a step was lost; comparing run1 with itself gives 0.
    EXPECT_EQ(out.status, 1) << out.text << m_errors;
    const Json json = Json::parse(out.text);
    EXPECT_TRUE(json["matched"].get<bool>());
    EXPECT_EQ(json["totals"]["lost"], 1);
    EXPECT_EQ(json["totals"]["gained"], 0);
    EXPECT_EQ(json["totals"]["unmatched1"], 0);
    ASSERT_EQ(json["steps"].size(), 1u) << out.text;
    const Json& lost = json["steps"][0];
    EXPECT_EQ(lost["change"], "lost");
    EXPECT_EQ(lost["function"], "control");
    EXPECT_EQ(lost["r1"]["line"], 11);  // "out = 0;"
    EXPECT_EQ(lost["r1"]["passes"], 2);
    EXPECT_EQ(lost["r2"]["executed"], false);
    // Only control has a lost step; every other function reports zero.
    for (const Json& function : json["functions"])
        EXPECT_EQ(function["lost"], function["function"] == "control" ? 1 : 0) << function;

    const ToolOutput text = Run("coverage", "");
    // Plain text names the file, function, line, step, the step's text and the pass counts in both
    // reports.
    EXPECT_THAT(text.text, HasSubstr("control.c control: line 11, step 4 (free) \"safe state\", passes 2 in #1, none in #2"));
    const ToolOutput csv = Run("coverage", "--format csv");
    EXPECT_THAT(csv.text, HasSubstr("control.c,control,5,5,4,1,0,0,0\n"));

    // One run against itself loses nothing.
    EXPECT_EQ(Run("coverage", "", "--report1 run1 --report2 run1").status, 0) << m_errors;
}

TEST_F(RegressionGateCommandTest, GateFailsOnTheSlowerFunctionAndTheLostStep)
{
    struct Case {
        const char* options;
        int status;
        std::vector<std::string> failing;  // functions named on stderr
    };
    // Without --fail-on the gate passes even though differences exist. The same conditions give
    // the same result whether joined with commas or passed with --fail-on twice.
    const Case cases[] = {
        {"--mode exec", 0, {}},
        {"--mode exec --fail-on significant", 1, {"read_sensor: significantly slower"}},
        {"--mode exec --fail-on lost-coverage", 1, {"control: lost coverage: line 11"}},
        {"--mode exec --fail-on significant,lost-coverage", 1, {"read_sensor:", "control:"}},
        {"--mode exec --fail-on significant --fail-on lost-coverage", 1, {"read_sensor:", "control:"}},
        // Graded by the limits given: filter's maximum moved by 70 units.
        {"--mode exec --large 60 --fail-on large", 1, {"filter: large difference"}},
        {"--mode exec --large 100000 --fail-on large", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ToolOutput out = Run("compare", c.options);
        EXPECT_EQ(out.status, c.status) << m_errors;
        // Every failing case starts its stderr with the gate-failure line, and the lines that
        // follow name each failing function.
        if (!c.failing.empty()) {
            EXPECT_THAT(m_errors, HasSubstr("mxlumo: the gate fails: "));
        }
        for (const std::string& failing : c.failing)
            EXPECT_THAT(m_errors, HasSubstr(failing));
        if (c.failing.empty()) {
            EXPECT_THAT(m_errors, Not(HasSubstr("gate fails")));
        }
    }

    // An unknown condition is a usage error (status 2), and the message lists the accepted
    // conditions.
    const ToolOutput wrong = Run("compare", "--mode exec --fail-on slow");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_THAT(m_errors, HasSubstr("unknown condition 'slow' (large, lost-coverage, significant)"));
}

TEST_F(RegressionGateCommandTest, JUnitFileNamesTheFailedFunctions)
{
    const ToolOutput out = Run("compare", "--mode exec --fail-on significant,lost-coverage --format junit");
    EXPECT_EQ(out.status, 1) << m_errors;
    const std::string file = m_dir.File("gate.xml");
    // Written to a file only so that xmllint can check it when installed.
    std::ofstream(file) << out.text;
    if (HaveTool("xmllint")) {
        EXPECT_EQ(RunCommand("xmllint --noout " + file + " 2>&1").status, 0);
    }
    // Seven functions are compared and two of them fail.
    EXPECT_THAT(out.text, HasSubstr("<testsuite name=\"compare exec\" tests=\"7\" failures=\"2\""));
    EXPECT_THAT(out.text, HasSubstr("<testcase classname=\"sensor.c\" name=\"read_sensor\">\n      <failure "
                                    "message=\"significantly slower in #2"));
    EXPECT_THAT(out.text, HasSubstr("<testcase classname=\"control.c\" name=\"control\">\n      <failure "
                                    "message=\"lost coverage: line 11, step 4 (free) &quot;safe state&quot;"));
    // A passing function gets system-out instead of a failure element.
    EXPECT_THAT(out.text, HasSubstr("<testcase classname=\"control.c\" name=\"filter\">\n      <system-out>"));
}

TEST_F(RegressionGateCommandTest, HtmlReportIsOneSelfContainedPage)
{
    const std::string page = m_dir.File("report.html");
    // The page is written to the given path; the command's stdout is not used.
    const ToolOutput out = Run("report", "--html " + page);
    ASSERT_EQ(out.status, 0) << m_errors;
    const std::string html = ReadText(page);
    // Every section, with the slower function and the lost step in them.
    for (const char* part : {"<h2>Reports</h2>", "reference run", "filter change", "Comparison list (exec)",
                             "<figcaption>sensor.c read_sensor (slower", "<svg", "Coverage difference",
                             "&quot;safe state&quot;", "2 in #1, none in #2", "Record difference", "@@ -"})
        EXPECT_THAT(html, HasSubstr(part));
    // Nothing is fetched: no scripts, no links to other files.
    for (const char* outside : {"<script", "src=", "href=", "@import", "url("})
        EXPECT_THAT(html, Not(HasSubstr(outside)));
    // Well-formedness is checked only where xmllint is installed.
    if (HaveTool("xmllint")) {
        EXPECT_EQ(RunCommand("xmllint --noout " + page + " 2>&1").status, 0) << "not well-formed";
    }

    // A browser builds the document with the pictures in it.
    if (!HaveTool("chromium"))
        GTEST_SKIP() << "no chromium to render the page";
    // Headless chromium renders the page and dumps the resulting DOM, bounded by a 120-second
    // timeout and using its own profile folder inside the test folder. Checks made above still
    // count if the test is skipped at this point.
    const ToolOutput dom = RunCommand("timeout 120 chromium --headless=new --no-sandbox --disable-gpu "
                                      "--user-data-dir=" + m_dir.File("browser") + " --dump-dom file://" + page +
                                      " 2>/dev/null");
    EXPECT_EQ(dom.status, 0);
    // An SVG rect in the rendered DOM shows the picture was built.
    EXPECT_THAT(dom.text, HasSubstr("<rect"));
    EXPECT_THAT(dom.text, HasSubstr("read_sensor"));
    EXPECT_THAT(dom.text, HasSubstr("safe state"));
}

}  // namespace
}  // namespace lumo::test
