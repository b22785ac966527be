// The saved view filter on the command line: `mxlumo records --filter`
// lists exactly the rows that pass the environment's ".lumo.settings", and
// `mxlumo filter` shows what was read. Damaged, cut, newer and stale settings
// files leave the report readable. Runs the mxlumo beside this test binary.

#include "project/CRAFilterMgr.h"
#include "filter/ViewFilterHook.h"
#include "mxgen/FilterFileWriter.h"
#include "mxgen/ScaleWorkspace.h"
#include "mxgen/SideFileWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportDataMgr.h"
#include "report/CMXReportField.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace lumo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Wraps the text in single quotes so the shell passes it as one word with no expansion. Each
// embedded quote becomes '\'' (close the quote, add an escaped quote, reopen), so it's becomes
// 'it'\''s'.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A status of -1 means popen failed or the child did not exit normally. out holds stdout and err
// holds stderr, read back from a file.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The generated workspace is shared by every test in the suite, while each test gets its own
// config directory and freshly loaded projects. Tests write the settings file into the shared
// environment folder, so each test must leave nothing behind that the next one would read.
class FilterCli : public ::testing::Test {
protected:
    // Builds the 30000-record workspace once for the whole suite. TearDownTestSuite deletes the
    // workspace before the temporary directory that holds it.
    static void SetUpTestSuite()
    {
        s_dir = new test::TempDir;
        mxgen::ScaleOptions options;
        options.records = 30000;
        options.recordsPerFile = 12000;
        s_workspace = new mxgen::ScaleWorkspace(mxgen::WriteScaleWorkspace(s_dir->Path() + "/ws", options));
    }
    static void TearDownTestSuite()
    {
        delete s_workspace;
        delete s_dir;
    }

    void SetUp() override
    {
        // /proc/self/exe locates the test binary. The tool must sit in the same folder, otherwise
        // every test in the suite is skipped.
        m_mxlumo = (fs::read_symlink("/proc/self/exe").parent_path() / "mxlumo").string();
        if (!fs::exists(m_mxlumo))
            GTEST_SKIP() << "mxlumo is not built beside the tests";
        // Removes any settings file left by an earlier test on the shared workspace, so every test
        // starts with no saved filter. WithoutSettingsTheFilterIsCleared depends on this.
        fs::remove(SettingsPath());
        // m_startup is read from the project file and then loaded for the environment "Scale" into
        // m_project. The tests use m_project to pick keys and function objects and to compute the
        // rows they expect.
        ReadProjectFile(s_workspace->projectFile, m_startup);
        ASSERT_TRUE(LoadReportProject(m_startup, s_workspace->environmentFolder, "Scale", m_project).Ok());
    }

    // This is the settings file the tool reads for the environment "Scale" of the shared
    // workspace.
    static std::string SettingsPath() { return s_workspace->environmentFolder + "/Scale.lumo.settings"; }

    // XDG_CONFIG_HOME points at the per-test config directory, so the tool's own configuration
    // stays inside it. popen captures only stdout, so stderr goes to a file there. arguments is
    // passed unquoted, so callers quote any paths themselves.
    RunResult Run(const std::string& arguments)
    {
        const std::string command = "XDG_CONFIG_HOME=" + ShellQuoted(m_config.Path()) + " " + ShellQuoted(m_mxlumo) +
                                    " " + arguments + " 2>" + ShellQuoted(m_config.Path() + "/stderr");
        RunResult result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return result;
        // fread is called until it returns 0, so a JSON listing larger than the 64 KiB buffer is
        // appended chunk by chunk.
        std::array<char, 65536> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            result.out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        // WEXITSTATUS is meaningful only when WIFEXITED holds. A child killed by a signal is
        // reported as -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // stderr is read only after pclose has waited for the child, so the file is complete.
        std::ifstream err(m_config.Path() + "/stderr");
        result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
        return result;
    }

    // Lists report Run1 of "Scale" as JSON, with --filter when filtered is true. On a nonzero exit
    // it records a failure showing stderr and returns a null Json, which is why callers check
    // is_object before indexing.
    Json Records(bool filtered)
    {
        RunResult run = Run("records " + ShellQuoted(s_workspace->projectFile) + " --env Scale --report Run1 --format json" +
                            (filtered ? " --filter" : ""));
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? Json::parse(run.out) : Json();
    }

    // Asks the tool to show the filter it read from the settings. Failure is handled the same way
    // as in Records.
    Json ShownFilter()
    {
        RunResult run = Run("filter " + ShellQuoted(s_workspace->projectFile) + " --env Scale --format json");
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? Json::parse(run.out) : Json();
    }

    // Collects the "record" number of each listed row, keeping the listing's order.
    static std::vector<uint64_t> RecordsOf(const Json& listing)
    {
        std::vector<uint64_t> records;
        for (const Json& row : listing["rows"])
            records.push_back(row["record"].get<uint64_t>());
        return records;
    }

    // Functions 0..4 of the first three sources, as stored references.
    std::vector<mxgen::GenFunctionRef> SomeFunctions(std::set<const CRAFuncProp*>& chosen) const
    {
        std::vector<mxgen::GenFunctionRef> refs;
        const CRAProfile* profile = m_project.FirstProfile();
        for (size_t s = 0; s < 3; ++s) {
            const SourceKey key = m_project.FirstTestEnv()->Sources()[s]->Key();
            const auto* functions = profile->FunctionsOfSource(key);
            for (int32_t i = 0; i < 5 && functions != nullptr && size_t(i) < functions->size(); ++i) {
                refs.push_back({key.Value(), i});
                chosen.insert((*functions)[size_t(i)].get());
            }
        }
        return refs;
    }

    // The suite's directory and workspace, created in SetUpTestSuite and null before it runs.
    static test::TempDir* s_dir;
    static mxgen::ScaleWorkspace* s_workspace;
    // This per-test directory serves as XDG_CONFIG_HOME and holds the captured stderr of each Run.
    test::TempDir m_config;
    std::string m_mxlumo;
    CRAProject m_startup;
    CRAProject m_project;
};

test::TempDir* FilterCli::s_dir = nullptr;
mxgen::ScaleWorkspace* FilterCli::s_workspace = nullptr;

TEST_F(FilterCli, RecordsWithFilterListExactlyThePassingRows)
{
    std::set<const CRAFuncProp*> functions;
    // Three conditions are switched on together, and a record must meet all of them.
    mxgen::GenFilter f;
    f.functions = SomeFunctions(functions);
    f.on[kFilterFunctions] = true;
    f.on[kFilterTime] = true;
    f.startOpen = false;
    f.start = 1000000;  // time stamps 100000 to 2000000
    f.endOpen = false;
    // The expectation loop below compares time stamps against a tenth of these stored bounds:
    // 1000000 becomes 100000 and 20000000 becomes 2000000, both inclusive.
    f.end = 20000000;
    f.on[kFilterCores] = true;
    // Only bit 0 of the first mask word is set, so the only core allowed is core 0. This matches
    // CoreNumber == 0 below and the shown items [0].
    f.coreMask = {0x1, 0};
    mxgen::WriteFilterSettingsFile(SettingsPath(), f);

    const Json all = Records(false);
    const Json filtered = Records(true);
    ASSERT_TRUE(filtered.is_object());
    const std::vector<uint64_t> rows = RecordsOf(filtered);
    // totalRows must equal the number of rows actually listed, so the listing is not cut short.
    EXPECT_EQ(filtered["totalRows"].get<uint64_t>(), rows.size());
    EXPECT_EQ(all["totalRows"].get<uint64_t>(), s_workspace->report.records) << "without --filter every record";

    // Every record by the conditions themselves: the loader shows the
    // performance and dump records; the others pass by function, time and core.
    CMXReportDataMgr data;
    // Reads the report directly, independent of the tool, and assumes Run1 is the first report
    // folder.
    ASSERT_TRUE(data.Open(s_workspace->reportFolders.at(0), &m_project));
    const CMXReportField& field = data.Data().Field();
    std::vector<uint64_t> expected;
    for (uint64_t n = 0; n < data.Data().TotalRecords(); ++n) {
        MXRecord record;
        ASSERT_TRUE(data.Data().ReadRecord(RecordNumber(n), record));
        const bool special = field.Flag(record, kFlagEntryPerformance) || field.Flag(record, kFlagEntryDump);
        const uint64_t stamp = record.TimeStamp();
        // The function test uses pointer identity with the objects collected by SomeFunctions. All
        // three conditions must hold at once.
        const bool passes = functions.count(data.Data().BindRecord(record).function) != 0 && stamp >= 100000 &&
                            stamp <= 2000000 && field.CoreNumber(record) == 0;
        // Performance and dump records are expected whether or not they meet the conditions.
        if (special || passes)
            expected.push_back(n);
    }
    // Both vectors are in ascending record order, so the rows must match exactly, order included.
    EXPECT_EQ(rows, expected);
    // Checks that the filter removes something, so the equality above cannot pass with an
    // unfiltered listing.
    EXPECT_LT(rows.size(), all["totalRows"].get<uint64_t>());

    const Json shown = ShownFilter();
    EXPECT_EQ(shown["status"], "read");
    // Conditions are listed by kind starting from 1, hence the index kind - 1.
    EXPECT_EQ(shown["conditions"][kFilterFunctions - 1]["items"].size(), functions.size());
    EXPECT_EQ(shown["conditions"][kFilterCores - 1]["items"], Json::array({0}));
    // The shown start is the stored value 1000000, not the time-stamp bound 100000.
    EXPECT_EQ(shown["conditions"][kFilterTime - 1]["items"]["start"], 1000000);
    EXPECT_TRUE(shown["conditions"][kFilterTime - 1]["on"].get<bool>());
    EXPECT_FALSE(shown["conditions"][kFilterSources - 1]["on"].get<bool>());
}

// A damaged, cut, newer or empty settings file leaves the report readable,
// unfiltered; but rows asked for through the filter are refused (exit 2,
// one line) rather than listed unfiltered.
TEST_F(FilterCli, BrokenSettingsLeaveTheReportReadableAndUnfiltered)
{
    // A filter with only the core condition serves as the valid record that the damaged cases are
    // derived from.
    mxgen::GenFilter f;
    f.on[kFilterCores] = true;
    f.coreMask = {0x1, 0};
    lumo::ArchiveWriter writer;
    mxgen::WriteFilterRecord(writer, f);
    const std::vector<uint8_t> good = writer.Bytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;  // a part of the reported error
    };
    // An empty expected error matches any message, since find("") returns 0. For these cases only
    // the prefix and the single line are checked. The cut case keeps the first half of the valid
    // bytes.
    std::vector<Case> cases{
        {"cut", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), ""},
        {"empty", {}, ""},
        {"garbage", std::vector<uint8_t>(64, 0xFF), ""},
    };
    {
        lumo::ArchiveWriter newer;
        // Version 116 is written, and the error for it must mention "newer".
        mxgen::WriteFilterRecord(newer, f, 116);
        cases.push_back({"newer", newer.Bytes(), "newer"});
    }
    const uint64_t total = s_workspace->report.records;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream truncates the file and is closed at the end of the statement,
        // before the tool runs.
        std::ofstream(SettingsPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        const RunResult filtered = Run("records " + ShellQuoted(s_workspace->projectFile) +
                                       " --env Scale --report Run1 --format json --filter");
        // Asking for filtered rows must fail with exit status 2. stderr must hold exactly one line
        // beginning with the fixed prefix.
        EXPECT_EQ(filtered.status, 2);
        EXPECT_EQ(filtered.err.find("mxlumo: the view filter cannot be applied: "), 0u) << filtered.err;
        EXPECT_EQ(std::count(filtered.err.begin(), filtered.err.end(), '\n'), 1) << filtered.err;
        EXPECT_NE(filtered.err.find(c.error), std::string::npos) << filtered.err;
        // Without --filter the same report still lists every record, so damaged settings do not
        // block reading.
        const Json listing = Records(false);
        ASSERT_TRUE(listing.is_object());
        EXPECT_EQ(listing["totalRows"].get<uint64_t>(), total) << "the damaged filter is cleared";
        const Json shown = ShownFilter();
        EXPECT_EQ(shown["status"], "damaged");
        EXPECT_FALSE(shown["anyOn"].get<bool>());
        EXPECT_NE(shown["error"].get<std::string>().find(c.error), std::string::npos);
        // The "newerFile" key appears only for the newer-version case.
        EXPECT_EQ(shown.contains("newerFile"), std::string(c.name) == "newer");
    }
}

// A mark's type is its options word + 1: marks with options 0, 1 and 2 are
// of types 1, 2 and 3, and the mark type condition chooses by that.
TEST_F(FilterCli, MarkTypesAreTheOptionsWordPlusOne)
{
    const std::string folder = s_workspace->reportFolders.at(0);
    CMXReportDataMgr data;
    ASSERT_TRUE(data.Open(folder, &m_project));
    const CMXReportField& field = data.Data().Field();
    std::vector<uint64_t> special;
    std::vector<int64_t> marked;
    std::vector<int64_t> times;
    // Performance and dump records are collected as special. Among the other records, the first
    // three whose number ends in 999 are marked, and their time stamps are kept for the marks
    // file.
    for (uint64_t n = 0; n < data.Data().TotalRecords(); ++n) {
        MXRecord record;
        ASSERT_TRUE(data.Data().ReadRecord(RecordNumber(n), record));
        if (field.Flag(record, kFlagEntryPerformance) || field.Flag(record, kFlagEntryDump)) {
            special.push_back(n);
        } else if (marked.size() < 3 && n % 1000 == 999) {
            marked.push_back(int64_t(n));
            times.push_back(int64_t(record.TimeStamp()));
        }
    }
    ASSERT_EQ(marked.size(), 3u);
    mxgen::GenMarks marks;
    marks.texts = {"mark"};
    marks.times = times;
    marks.textIndexes = {0, 0, 0};
    marks.records = marked;
    marks.options = {0, 1, 2};
    const std::string marksFile = folder + "/Run1.mk2";
    // The marks file is written beside the report as Run1.mk2 and removed at the end of this test.
    mxgen::WriteMarksFile(marksFile, marks, true);

    mxgen::GenFilter f;
    f.on[kFilterMarkTypes] = true;
    // Types 1 and 3 are selected. With options 0, 1 and 2, that picks the marks on marked[0] and
    // marked[2].
    f.markTypes = {1, 0, 1};
    for (bool showOnly : {true, false}) {
        SCOPED_TRACE(showOnly ? "show only" : "hide");
        // true means show only the chosen marks, and false means hide them.
        f.mode[kFilterMarkTypes] = showOnly;
        mxgen::WriteFilterSettingsFile(SettingsPath(), f);
        std::set<uint64_t> expected;
        // In show-only mode the specials stay listed along with the two chosen marks. In hide mode
        // every record except those two remains, including marked[1].
        if (showOnly) {
            expected.insert(special.begin(), special.end());
            expected.insert({uint64_t(marked[0]), uint64_t(marked[2])});
        } else {
            for (uint64_t n = 0; n < data.Data().TotalRecords(); ++n)
                if (int64_t(n) != marked[0] && int64_t(n) != marked[2])
                    expected.insert(n);
        }
        const std::vector<uint64_t> rows = RecordsOf(Records(true));
        // std::set is ordered, so the expected numbers come out ascending, as the listing does.
        EXPECT_EQ(rows, std::vector<uint64_t>(expected.begin(), expected.end()));
    }
    // Removes the marks file so later tests on the shared workspace see no marks.
    fs::remove(marksFile);
}

TEST_F(FilterCli, ReferencesTheProjectNoLongerHasAreDropped)
{
    const SourceKey key = m_project.FirstTestEnv()->Sources()[0]->Key();
    mxgen::GenFilter f;
    f.on[kFilterSources] = true;
    f.sources = {0x80003FF0, key.Value()};  // a source the project does not have, and one it has
    f.on[kFilterFunctions] = true;
    // One function reference points to the unknown source and one to function 0 of a known source.
    // Only the second is expected to survive (1 item).
    f.functions = {{0x80003FF0, 0}, {key.Value(), 0}};
    f.on[kFilterSteps] = true;
    // A step reference with index 0x7FFF on a known source. Expected to be dropped, leaving 0
    // items.
    f.steps = {{key.Value(), 0x7FFF}};
    f.on[kFilterModules] = true;
    // The module path {7} is also expected to be dropped, leaving 0 items.
    f.modulePaths = {{7}};
    mxgen::WriteFilterSettingsFile(SettingsPath(), f);

    const Json shown = ShownFilter();
    EXPECT_EQ(shown["status"], "read");
    EXPECT_EQ(shown["conditions"][kFilterSources - 1]["items"].size(), 1u);
    EXPECT_EQ(shown["conditions"][kFilterFunctions - 1]["items"].size(), 1u);
    EXPECT_EQ(shown["conditions"][kFilterSteps - 1]["items"].size(), 0u);
    EXPECT_EQ(shown["conditions"][kFilterModules - 1]["items"].size(), 0u);
    // The steps condition stays on with an empty list. The listing check after it relies on this:
    // it expects fewer than a tenth of the records, for example fewer than 3000 of 30000.
    EXPECT_TRUE(shown["conditions"][kFilterSteps - 1]["on"].get<bool>());
    EXPECT_LT(Records(true)["totalRows"].get<uint64_t>(), s_workspace->report.records / 10)
        << "an empty show-only step list leaves only what the loader shows itself";
}

TEST_F(FilterCli, WithoutSettingsTheFilterIsCleared)
{
    const Json shown = ShownFilter();
    // SetUp removed the settings file, so the tool reports it as missing.
    EXPECT_EQ(shown["status"], "missing");
    EXPECT_FALSE(shown["anyOn"].get<bool>());
    // One entry per condition kind, 1 to 24.
    ASSERT_EQ(shown["conditions"].size(), 24u);
    EXPECT_EQ(shown["conditions"][0]["mode"], 1);
    // With no settings, --filter lists every record.
    EXPECT_EQ(Records(true)["totalRows"].get<uint64_t>(), s_workspace->report.records);
    // An environment the project does not have must fail with a nonzero status.
    EXPECT_NE(Run("filter " + ShellQuoted(s_workspace->projectFile) + " --env Nowhere").status, 0);
}

}  // namespace
}  // namespace lumo
