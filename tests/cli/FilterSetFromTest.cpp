// mxlumo filter --set-from / --clear on the demo workspace: the printed JSON
// stores the same filter again, and a faulty file is refused with one
// message while the stored filter stays byte for byte as it was.

#include "mxgen/DemoWorkspace.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace lumo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Reads the whole file in binary mode, so the byte-for-byte checks below see exactly what the tool
// wrote; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets its own temporary folder and a freshly written demo workspace, so every test
// starts from the demo's own stored filter and no test sees another's edits.
class FilterSetFrom : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tool = test::BuiltTool("mxlumo");
        // The test is skipped rather than failed when the tool binary is absent.
        if (!fs::exists(m_tool))
            GTEST_SKIP() << "mxlumo is not built beside the tests";
        m_demo = mxgen::WriteDemoWorkspace(m_dir.Path() + "/demo");
        // The settings file that --set-from and --clear write; the tests compare its bytes before
        // and after a command.
        m_settings = m_demo.environmentFolder + "/controller.lumo.settings";
    }

    // Runs `mxlumo filter` on the demo project for the controller environment, with
    // XDG_CONFIG_HOME pointed at the test folder. The options are appended as given, so callers
    // must quote any path themselves. Stderr always goes to a file in the test folder, which is
    // read back only when the caller asks for it.
    test::ToolOutput Filter(const std::string& options, std::string* error = nullptr)
    {
        const std::string errFile = m_dir.Path() + "/stderr";
        test::ToolOutput out = test::RunCommand("XDG_CONFIG_HOME=" + test::ShellQuoted(m_dir.Path()) + " " +
                                                test::ShellQuoted(m_tool) + " filter " +
                                                test::ShellQuoted(m_demo.projectFile) + " --env controller " +
                                                options + " 2>" + test::ShellQuoted(errFile));
        if (error)
            *error = ReadAll(errFile);
        return out;
    }

    Json Shown()
    {
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value; if the tool fails, the parse below throws instead.
        const test::ToolOutput out = Filter("--format json");
        EXPECT_EQ(out.status, 0);
        return Json::parse(out.text);
    }

    // Writes the text into the test folder and returns its path; writing the same name again
    // overwrites it, which the refusal loop relies on.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir.Path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    test::TempDir m_dir;
    std::string m_tool;
    mxgen::DemoWorkspace m_demo;
    std::string m_settings;
};

TEST_F(FilterSetFrom, PrintedJsonStoresTheSameFilterAgain)
{
    Json edited = Shown();
    // Edits the printed filter in place, switching on one condition of each of the kinds 2, 4, 22,
    // 8 and 24 and giving it items.
    for (Json& condition : edited["conditions"]) {
        const int kind = condition["kind"];
        if (kind == 2) {
            condition["on"] = true;
            condition["items"] = {"main", "read_sensor"};
        } else if (kind == 4) {
            condition["on"] = true;
            condition["mode"] = 0;
            condition["items"]["start"] = 10000;
            condition["items"]["end"] = 200000;
        } else if (kind == 22) {
            condition["on"] = true;
            condition["items"] = {0, 33, 63};
        } else if (kind == 8) {
            condition["on"] = true;
            condition["items"] = {1, 3};
        } else if (kind == 24) {
            condition["on"] = true;
            condition["items"] = {"idle task"};
        }
    }
    // Stores the edited JSON and requires success before anything is read back.
    ASSERT_EQ(Filter("--set-from " + test::ShellQuoted(Write("edited.json", edited.dump()))).status, 0);
    const Json stored = Shown();
    EXPECT_EQ(stored["status"], "read");
    // Conditions are read back by position: kind 2 sits at index 1, 4 at 3, 22 at 21 and 8 at 7,
    // one below each kind.
    EXPECT_EQ(stored["conditions"][1]["items"], Json::array({"main", "read_sensor"}));
    EXPECT_EQ(stored["conditions"][1]["summary"], "main;read_sensor; (shown)");
    EXPECT_EQ(stored["conditions"][3]["mode"], 0);
    EXPECT_EQ(stored["conditions"][3]["items"]["end"], 200000);
    EXPECT_EQ(stored["conditions"][21]["items"], Json::array({0, 33, 63}));
    // The kind-8 items 1 and 3 come back in the summary as "Type 1;Type 3;".
    EXPECT_EQ(stored["conditions"][7]["summary"], "Type 1;Type 3; (shown)");

    // The printed form stores itself unchanged: same text, same bytes.
    const std::string bytes = ReadAll(m_settings);
    // Feeds the read-back JSON in again unchanged; both the printed form and the settings bytes
    // must match what was there before.
    ASSERT_EQ(Filter("--set-from " + test::ShellQuoted(Write("stored.json", stored.dump()))).status, 0);
    EXPECT_EQ(Shown(), stored);
    EXPECT_EQ(ReadAll(m_settings), bytes);

    // --clear switches every condition off, which the printed anyOn flag reports.
    ASSERT_EQ(Filter("--clear").status, 0);
    EXPECT_FALSE(Shown()["anyOn"].get<bool>());
}

TEST_F(FilterSetFrom, FaultyFileIsRefusedAndTheStoredFilterStays)
{
    // A bare list of conditions is accepted here, so the refusals below are measured against a
    // known, non-empty stored filter.
    ASSERT_EQ(Filter("--set-from " +
                     test::ShellQuoted(Write("start.json", R"([{"kind":2,"on":true,"items":["control"]}])")))
                  .status,
              0);
    const std::string before = ReadAll(m_settings);
    ASSERT_FALSE(before.empty());

    struct Case {
        const char* json;
        const char* message;
    };
    // Each case pairs a faulty input with a piece of the message expected for it: bad syntax,
    // unknown names, out-of-range values, reversed ranges, an unknown kind, a repeated kind, a bad
    // mode and a wrong top-level shape.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"([{"kind":2,"on":true,"items":["no_such_function"]}])", "unknown function \"no_such_function\""},
        {R"([{"kind":1,"on":true,"items":["src\\nowhere.c"]}])", "unknown source"},
        {R"([{"kind":22,"on":true,"items":[64]}])", "core 64 is beyond 0 to 63"},
        {R"([{"kind":4,"on":true,"items":{"timeKind":0,"start":5000,"end":100,"calendarStart":null,"calendarEnd":null}}])",
         "the start lies after the end"},
        {R"([{"kind":10,"on":true,"items":{"low":80,"high":20}}])", "low percentage lies above"},
        {R"([{"kind":25,"on":true}])", "unknown condition kind 25"},
        {R"([{"kind":2,"on":true},{"kind":2,"on":false}])", "given twice"},
        {R"([{"kind":3,"on":true,"mode":2}])", "mode must be 0"},
        {R"([{"kind":23,"on":true,"items":[-1]}])", "out of range"},
        {R"({"conditions":5})", "must be a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        const test::ToolOutput out = Filter("--set-from " + test::ShellQuoted(Write("bad.json", c.json)), &error);
        // Every refused input ends with status 2.
        EXPECT_EQ(out.status, 2);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Exactly one newline on stderr, meaning a single message line and not one per fault.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << "one message: " << error;
        // The stored file must be untouched after each refusal, not only after the last one.
        EXPECT_EQ(ReadAll(m_settings), before);
    }
    // Nothing was left beside the stored file.
    for (const auto& entry : fs::directory_iterator(m_demo.environmentFolder))
        EXPECT_EQ(entry.path().filename().string().find(".lumo.settings."), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace lumo
