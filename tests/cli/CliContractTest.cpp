// What every mxlumo command promises, run as the program it is: bad
// arguments are refused with exit status 2 and exactly one line
// "mxlumo: ...", messages stay on one line, the help names the project file
// and the act mode, the formats the help names are taken, no command changes
// the user's settings folder, damaged side files are one warning line each,
// and SIGINT, SIGTERM and SIGKILL leave no work file behind.

#include "mxgen/DemoWorkspace.h"
#include "mxgen/FilterFileWriter.h"
#include "mxgen/ScaleWorkspace.h"
#include "mxgen/SideFileWriter.h"
#include "platform/ResourceTexts.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The environment of the test process, which Tool copies for the child.
extern char** environ;

namespace lumo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Lists every file and folder below folder, recursively. Without an error_code this iterator
// throws if the folder is missing; the callers pass TempDirs that exist.
std::vector<std::string> EntriesBelow(const std::string& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(entry.path().string());
    return entries;
}

// mxlumo started with its own settings root and temporary folder (both
// empty), its output in files of a third folder.
class Tool {
public:
    // Copies every variable except XDG_CONFIG_HOME and TMPDIR (rfind at position 0 is a prefix
    // test), then adds both pointing at this tool's folders.
    explicit Tool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (std::string(*variable).rfind("XDG_CONFIG_HOME=", 0) != 0 && std::string(*variable).rfind("TMPDIR=", 0) != 0)
                environment.push_back(*variable);
        environment.push_back("XDG_CONFIG_HOME=" + m_config.Path());
        environment.push_back("TMPDIR=" + m_temp.Path());
        // argv[0] is the full path, and posix_spawn (not posix_spawnp) starts exactly that file
        // without a PATH search.
        std::vector<std::string> argv{ExecutableFolder() + "mxlumo"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // stdout and stderr go to files "out" and "err", created or truncated, and are read back
        // by Out and Err after the run.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_output.File("out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_output.File("err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // args and env point into the strings of argv and environment through data(), so those
        // vectors must stay unchanged until posix_spawn returns.
        std::vector<char*> args, env;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        for (std::string& e : environment)
            env.push_back(e.data());
        env.push_back(nullptr);
        if (::posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, args.data(), env.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A tool that was never waited for is killed and reaped, so no child outlives a failed
    // assertion. The TempDir members are destroyed only after this body.
    ~Tool()
    {
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
    }

    // Waits for the end; the exit status, or 128 + the signal that ended it.
    int Wait()
    {
        if (!m_waited) {
            int raw = 0;
            ::waitpid(m_pid, &raw, 0);
            // A normal exit gives its status, for example 2. A signal gives 128 plus its number,
            // for example 143 for SIGTERM (15). Anything else gives -1. The result is kept, so
            // Wait can be called again.
            m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
            m_waited = true;
        }
        return m_status;
    }
    // True once the tool has a file open whose name was removed and which was
    // made under a work file's name: it is in the middle of its work.
    bool HasOpenWorkFile() const
    {
        std::error_code error;
        // Each entry of /proc/<pid>/fd is a link to an open file, and Linux appends " (deleted)"
        // to the target of a removed file. With the error_code overloads, an ended process gives
        // an empty loop instead of an exception.
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd", error)) {
            std::string target = fs::read_symlink(fd.path(), error).string();
            if (target.find("_MX70_WORK_") != std::string::npos && target.find("(deleted)") != std::string::npos)
                return true;
        }
        return false;
    }
    void Signal(int signal) const { ::kill(m_pid, signal); }

    std::string Out() const { return Read("out"); }
    std::string Err() const { return Read("err"); }
    const test::TempDir& Config() const { return m_config; }
    const test::TempDir& Temp() const { return m_temp; }

private:
    std::string Read(const char* name) const
    {
        std::ifstream in(m_output.File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    test::TempDir m_config;
    test::TempDir m_temp;
    test::TempDir m_output;
    pid_t m_pid = -1;
    bool m_waited = false;
    int m_status = -1;
};

// The demo workspace is written once per suite into s_work and shared by every test. Tests that
// damage its files remove them at their end, so later tests see the demo unchanged.
class CliContract : public ::testing::Test {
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
        // Without the built tool every test is skipped rather than failed.
        if (!fs::exists(ExecutableFolder() + "mxlumo"))
            GTEST_SKIP() << "mxlumo is not built beside the tests";
    }

    // Pair builds the arguments of a two-report command on the demo, One those of a one-report
    // command; extra is appended last.
    static std::vector<std::string> Pair(const std::string& command, std::vector<std::string> extra)
    {
        std::vector<std::string> arguments{command, s_demo.projectFile, "--env", "controller", "--report1", "run1",
                                           "--report2", "run2"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }
    static std::vector<std::string> One(const std::string& command, std::vector<std::string> extra)
    {
        std::vector<std::string> arguments{command, s_demo.projectFile, "--env", "controller", "--report", "run1"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    static test::TempDir* s_work;
    static mxgen::DemoWorkspace s_demo;
};

test::TempDir* CliContract::s_work = nullptr;
mxgen::DemoWorkspace CliContract::s_demo;

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    // An empty message matches any line, because HasSubstr("") always holds.
    const char* message;  // the whole line after "mxlumo: ", or a part of it
};

TEST_F(CliContract, BadArgumentsAreRefusedWithOneLine)
{
    const std::string project = s_demo.projectFile;
    const std::string notProject = s_work->Path() + "/notes.prj";
    // A text file with a project's extension but no project content.
    std::ofstream(notProject) << "meeting notes, not a project\n";
    const std::vector<RefusedCase> cases{
        {"unknown command", {"x", project}, "unknown command 'x'; try mxlumo --help"},
        {"no command", {}, "no command given; try mxlumo --help"},
        {"unknown format", One("records", {"--format", "xml"}), "unknown format 'xml' (text, csv, json)"},
        {"csv where there is none", {"info", project, "--format", "csv"}, "unknown format 'csv' (text, json)"},
        {"negative --from", One("records", {"--from", "-1"}), "--from: '-1' is no whole number from 0 to"},
        {"overflowing --count", One("records", {"--count", "99999999999999999999999"}),
         "--count: '99999999999999999999999' is no whole number from 0 to"},
        {"--count not a number", One("records", {"--count", "12abc"}), "--count: '12abc' is no whole number"},
        {"negative --small", Pair("compare", {"--mode", "exec", "--small", "-5"}),
         "--small: '-5' is no whole number from 0 to 2147483647"},
        {"--small above --large", Pair("compare", {"--mode", "exec", "--small", "500", "--large", "100"}),
         "--small 500 lies above --large 100"},
        {"unknown mode", Pair("compare", {"--mode", "fast"}),
         "unknown comparison mode 'fast' (exec, period, sequence)"},
        {"missing --env2",
         {"compare", project, "--env1", "controller", "--report1", "run1", "--report2", "run2", "--mode", "exec"},
         "no test environment of report #2 given (--env2, or --env for both)"},
        {"missing --report", {"records", project, "--env", "controller"}, "--report is required"},
        {"option without value", {"records", project, "--env"}, "--env needs a value"},
        {"bins out of range", One("analyze", {"--function", "main", "--histogram", "--bins", "0"}),
         "--bins: '0' is no whole number from 1 to 1000"},
        {"level out of range", Pair("compare", {"--mode", "exec", "--stats", "--level", "2"}),
         "--level: '2' is no number from 0 to 1"},
        {"not a project file", {"info", notProject}, "not a project file"},
        {"no such project", One("records", {}) , ""},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        // This case starts from the demo's arguments and only swaps the project path for one that
        // does not exist.
        if (std::string(c.name) == "no such project")
            arguments[1] = s_work->Path() + "/missing.prj";
        Tool tool(arguments);
        // Every refusal must exit with 2, give exactly one stderr line starting with "mxlumo: ",
        // and print nothing on stdout.
        EXPECT_EQ(tool.Wait(), 2);
        const std::vector<std::string> lines = test::Lines(tool.Err());
        ASSERT_EQ(lines.size(), 1u) << tool.Err();
        EXPECT_THAT(lines[0], StartsWith("mxlumo: "));
        EXPECT_THAT(lines[0], HasSubstr(c.message));
        // None of these pieces may appear in the refusal line.
        for (const char* internal : {"{", "Check ", "FAILED", "Run with --help"})
            EXPECT_THAT(lines[0], ::testing::Not(HasSubstr(internal)));
        EXPECT_TRUE(tool.Out().empty()) << tool.Out();
    }
}

TEST_F(CliContract, TheHelpNamesTheProjectFileAndExplainsTheActMode)
{
    Tool top({"--help"});
    EXPECT_EQ(top.Wait(), 0);
    EXPECT_THAT(top.Out(), HasSubstr("Usage: mxlumo COMMAND PROJECT_FILE [OPTIONS]"));
    // The top help must name the act mode and list every command that also takes csv.
    EXPECT_THAT(top.Out(), HasSubstr("--act-mode MODE names the host edition whose settings are read"));
    EXPECT_THAT(top.Out(), HasSubstr("csv too for records, analyze, sequence, compare, diff, filter and coverage"));
    Tool records({"records", "--help"});
    EXPECT_EQ(records.Wait(), 0);
    EXPECT_THAT(records.Out(), HasSubstr("Usage: mxlumo records PROJECT_FILE [OPTIONS]"));
    EXPECT_THAT(records.Out(), HasSubstr("EV (MX70EV), desk (MX-Desk)"));
    // The per-command help must not contain this raw text.
    EXPECT_THAT(records.Out(), ::testing::Not(HasSubstr("{csv->")));
}

// Every command runs in every format its help names, and none of them makes
// a folder or file in the user's settings folder or leaves one in the
// temporary folder.
TEST_F(CliContract, CommandsTakeTheirFormatsAndChangeNoSettingsFolder)
{
    struct Run {
        std::vector<std::string> arguments;
        std::vector<const char*> formats;
    };
    // Each run lists the formats its command takes; settings and info have no csv, and --filter on
    // records is run in text only.
    const std::vector<Run> runs{
        {{"settings"}, {"text", "json"}},
        {{"info", s_demo.projectFile}, {"text", "json"}},
        {{"filter", s_demo.projectFile, "--env", "controller"}, {"text", "csv", "json"}},
        {One("records", {}), {"text", "csv", "json"}},
        {One("records", {"--filter"}), {"text"}},
        {One("analyze", {}), {"text", "csv", "json"}},
        {One("sequence", {}), {"text", "csv", "json"}},
        {Pair("compare", {"--mode", "period"}), {"text", "csv", "json"}},
        {Pair("compare", {"--mode", "sequence", "--stats"}), {"text", "json"}},
        {Pair("diff", {}), {"text", "csv", "json"}},
        {Pair("coverage", {}), {"text", "csv", "json"}},
    };
    for (const Run& run : runs) {
        for (const char* format : run.formats) {
            std::vector<std::string> arguments = run.arguments;
            // --format is appended after the command's own options.
            arguments.insert(arguments.end(), {"--format", format});
            SCOPED_TRACE(arguments[0] + " " + format);
            Tool tool(arguments);
            const int status = tool.Wait();
            // diff exits 1 when the reports differ, coverage when steps were lost.
            const bool differs = arguments[0] == "diff" || arguments[0] == "coverage";
            EXPECT_TRUE(status == 0 || (status == 1 && differs)) << status << ": " << tool.Err();
            // On the intact demo no run may write anything to stderr, warnings included.
            EXPECT_TRUE(tool.Err().empty()) << tool.Err();
            EXPECT_FALSE(tool.Out().empty());
            // Both folders are this run's own and started empty, so any entry was made by this
            // command.
            EXPECT_TRUE(EntriesBelow(tool.Config().Path()).empty()) << "the settings folder was changed";
            EXPECT_TRUE(EntriesBelow(tool.Temp().Path()).empty()) << "a temporary file was left";
        }
    }
}

// Texts of the people's output name the time unit; compare in the sequence
// mode says what it compares.
TEST_F(CliContract, TextOutputNamesItsUnitsAndTheSequenceModeSaysNetTime)
{
    // The text output of analyze must give the unit in its header.
    Tool analyze(One("analyze", {}));
    EXPECT_EQ(analyze.Wait(), 0);
    EXPECT_THAT(analyze.Out(), HasSubstr("exec avg [ns]"));
    Tool sequence(One("sequence", {}));
    EXPECT_EQ(sequence.Wait(), 0);
    EXPECT_THAT(sequence.Out(), HasSubstr("net [ns]"));
    // In the sequence mode, compare must say that it compares net times and give #1 avg in ns.
    Tool compare(Pair("compare", {"--mode", "sequence"}));
    EXPECT_EQ(compare.Wait(), 0);
    EXPECT_THAT(compare.Out(), HasSubstr("Net times of the calls of #1 and #2"));
    EXPECT_THAT(compare.Out(), HasSubstr("#1 avg [ns]"));
    Tool json(Pair("compare", {"--mode", "sequence", "--format", "json"}));
    EXPECT_EQ(json.Wait(), 0);
    // The JSON text of the sequence mode must speak of net time and never of execution time.
    EXPECT_THAT(json.Out(), HasSubstr("\"text\":\"Net time: avg "));
    EXPECT_THAT(json.Out(), ::testing::Not(HasSubstr("Execution time")));
}

// Asked to filter, records must not list every row when the saved filter
// cannot be read; without --filter the damaged file is one warning.
TEST_F(CliContract, ADamagedFilterIsAnErrorForFilteredRowsAndAWarningOtherwise)
{
    const std::string settings = s_demo.environmentFolder + "/controller.lumo.settings";
    // Overwrites the demo's view filter settings with 64 bytes the reader cannot use.
    std::ofstream(settings, std::ios::binary) << std::string(64, '\xFF');
    Tool filtered(One("records", {"--filter"}));
    // With --filter the run is refused with one line naming the file, and no rows are printed.
    EXPECT_EQ(filtered.Wait(), 2);
    ASSERT_EQ(test::Lines(filtered.Err()).size(), 1u) << filtered.Err();
    EXPECT_THAT(filtered.Err(), HasSubstr("mxlumo: the view filter cannot be applied: "));
    EXPECT_THAT(filtered.Err(), HasSubstr("controller.lumo.settings"));
    EXPECT_TRUE(filtered.Out().empty());

    // Without --filter the same file costs one warning line, and the run still succeeds.
    Tool plain(One("records", {"--count", "2"}));
    EXPECT_EQ(plain.Wait(), 0);
    ASSERT_EQ(test::Lines(plain.Err()).size(), 1u) << plain.Err();
    EXPECT_THAT(plain.Err(), StartsWith("mxlumo: warning: the view filter settings are damaged"));
    fs::remove(settings);
}

TEST_F(CliContract, DamagedSideFilesAreOneWarningLineEach)
{
    const std::string folder = s_demo.report1Folder;
    // Both side files of run1 get short contents the readers reject. The marks file warning is
    // expected before the step states warning.
    std::ofstream(folder + "/run1.tps", std::ios::binary) << std::string("\x64\x00\x00\x00\x05", 5);
    std::ofstream(folder + "/run1.mk2", std::ios::binary) << std::string("\x64\x00\x00\x00\xFF\xFF", 6);
    Tool tool(One("records", {"--count", "1"}));
    EXPECT_EQ(tool.Wait(), 0);
    const std::vector<std::string> lines = test::Lines(tool.Err());
    ASSERT_EQ(lines.size(), 2u) << tool.Err();
    EXPECT_THAT(lines[0], StartsWith("mxlumo: warning: The marks file "));
    EXPECT_THAT(lines[1], StartsWith("mxlumo: warning: The saved step states "));
    fs::remove(folder + "/run1.tps");
    fs::remove(folder + "/run1.mk2");
}

// The record difference of two reports large enough that it is caught with
// its work files open; whatever ends it, no work file is left anywhere.
class CliSignals : public CliContract, public ::testing::WithParamInterface<int> {
protected:
    // This replaces the base suite set-up for CliSignals: it first writes the demo through
    // CliContract's set-up, then adds a workspace of 400000 records with 2% of them differing,
    // large enough that diff is still working when it is polled.
    static void SetUpTestSuite()
    {
        CliContract::SetUpTestSuite();
        mxgen::ScaleOptions options;
        options.records = 400000;
        options.diffRate = 0.02;
        s_scale = mxgen::WriteScaleWorkspace(s_work->Path() + "/scale", options);
    }
    static mxgen::ScaleWorkspace s_scale;
};

mxgen::ScaleWorkspace CliSignals::s_scale;

TEST_P(CliSignals, ASignalInTheMiddleLeavesNoWorkFile)
{
    const int signal = GetParam();
    Tool tool({"diff", s_scale.projectFile, "--env", "Scale", "--report1", "Run1", "--report2", "Run2", "--format",
               "json"});
    bool caught = false;
    // Polls every 5 ms for at most 6000 tries, about 30 s, until a work file is seen open.
    for (int wait = 0; wait < 6000 && !caught; ++wait) {
        caught = tool.HasOpenWorkFile();
        if (!caught)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (caught)
        tool.Signal(signal);
    const int status = tool.Wait();
    if (caught) {
        EXPECT_EQ(status, 128 + signal) << tool.Err();
        // SIGKILL cannot be caught, so the program can print nothing; only SIGINT and SIGTERM must
        // leave the line "mxlumo: cancelled".
        if (signal != SIGKILL) {
            EXPECT_EQ(tool.Err(), "mxlumo: cancelled\n");
        }
    } else {
        // If no work file was ever seen, diff ran to its end; these reports differ, so it exits
        // with 1.
        EXPECT_EQ(status, 1) << "finished before a work file could be seen: " << tool.Err();
    }
    // Even after SIGKILL, nothing may remain in the temporary folder: a work file removed while
    // still open leaves no directory entry.
    EXPECT_TRUE(EntriesBelow(tool.Config().Path()).empty());
    EXPECT_TRUE(EntriesBelow(tool.Temp().Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignals, ::testing::Values(SIGINT, SIGTERM, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace lumo
