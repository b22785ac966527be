// mxlumo sequence on a generated workspace whose call tree fixes every net
// time: the report is written from a table of calls (function, entry and
// exit time, nested calls), and the expected calls, with their FuncIn and
// FuncOut records and net times, are worked out from the same table.

#include "mxgen/ProjectBuilder.h"
#include "mxgen/RecordEncoder.h"
#include "mxgen/ReportWriter.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include "report/TimeText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace lumo::test {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;

std::string Mxlumo()
{
    return BuiltTool("mxlumo");
}

// A call: the function's index (0 main, 1 a, 2 b), entry and exit time, callees.
struct CallSpec {
    // Index into kNames; the function's step numbers are derived from it in Emit.
    int function;
    // Entry and exit times; out - in is the call's gross time, which its caller subtracts from its
    // own.
    uint64_t in;
    uint64_t out;
    std::vector<CallSpec> callees;
};

const char* const kNames[] = {"main", "a", "b"};

// The call that mxlumo sequence must report: start and end are the zero-based record positions of
// its FuncIn and FuncOut records, and net is its gross time less the gross times of its direct
// callees.
struct ExpectedCall {
    std::string function;
    uint64_t start;
    uint64_t end;
    int64_t net;
};

// Writes the records of a call and its callees; the expected calls follow
// in the order the calls end.
void Emit(const CallSpec& call, mxgen::RecordEncoder& encoder, std::vector<mxgen::Record>& records,
          std::vector<ExpectedCall>& expected)
{
    // Matches the steps in SetUp, where function f has FuncIn at step 2f+1 and FuncOut at step
    // 2f+2; for a (index 1) these are steps 3 and 4.
    const uint16_t base = uint16_t(2 * call.function);
    // The FuncIn record about to be pushed lands at this position.
    const uint64_t start = records.size();
    records.push_back(encoder.TestPoint(1, uint16_t(base + 1), call.in, 0));
    uint64_t inCallees = 0;
    for (const CallSpec& callee : call.callees) {
        Emit(callee, encoder, records, expected);
        // Only direct callees are subtracted, because the time of deeper calls is already inside
        // each callee's gross time.
        inCallees += callee.out - callee.in;
    }
    // This is read after all callees have been written, so it is the position of this call's
    // FuncOut.
    const uint64_t end = records.size();
    records.push_back(encoder.TestPoint(1, uint16_t(base + 2), call.out, 0));
    // This is pushed after the callees' own entries, so callees come before their callers. In pass
    // 0, b ends first (records 2..3, net 100), then a (1..4, net 300-100=200), the second b (5..6,
    // net 50) and main (0..7, net 1000-(300+50)=650).
    expected.push_back({kNames[call.function], start, end, int64_t(call.out - call.in - inCallees)});
}

class SequenceCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(Mxlumo())) << "build the mxlumo target first";
        ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
        mxgen::ProjectBuilder builder;
        mxgen::EnvBuilder& env = builder.AddEnvironment("Env");
        mxgen::SourceBuilder& source = env.AddSource("src\\calls.c", "void main(void) {}\n");
        for (int f = 0; f < 3; ++f) {
            mxgen::FunctionBuilder& function = source.AddFunction(kNames[f], 10 * (f + 1));
            function.AddStep(0x0020);     // step 2f+1: FuncIn
            function.AddStep(0x0040, 5);  // step 2f+2: FuncOut
        }
        env.AddReport("Run1", 1700000000, "calls");
        env.AddReport("Run2", 1700000100, "calls at half speed");
        mxgen::ProjectBuilder::Output out = builder.Write(m_dir.Path());
        m_project = out.projectFile;

        std::vector<CallSpec> tree;
        for (uint64_t k = 0; k < 3; ++k) {
            const uint64_t t = 2000 * k;
            // Main's exit moves by 10k and the inner b's exit by 5k, so the passes differ. For
            // k=1, b's net is 105, a's is 195 and main's is 660, which gives each function
            // distinct minimum and maximum nets.
            tree.push_back({0, t, t + 1000 + 10 * k,
                            {{1, t + 100, t + 400, {{2, t + 150, t + 250 + 5 * k, {}}}}, {2, t + 500, t + 550, {}}}});
        }
        // b calls a with entry equal to exit: a's net is 0 and b's is 3, which puts a zero net and
        // a net smaller than any callee-free call into the figures.
        tree.push_back({2, 7000, 7003, {{1, 7001, 7001, {}}}});  // a call that takes no time
        // Emit appends, so m_expected is filled for Run1 only; the tree is changed in place below,
        // after Run1 has been written.
        WriteReport(out.environmentFolders.at(0), "Run1", tree, m_expected);
        // Run2: the same calls at half speed, so every net time doubles.
        std::function<void(CallSpec&)> slow = [&](CallSpec& call) {
            call.in *= 2;
            call.out *= 2;
            for (CallSpec& callee : call.callees)
                slow(callee);
        };
        for (CallSpec& call : tree)
            slow(call);
        WriteReport(out.environmentFolders.at(0), "Run2", tree, m_expected2);
    }

    // All records go into the report's data file 0 in the order Emit produced them, so the record
    // positions in expected match the file.
    static void WriteReport(const std::string& envFolder, const std::string& name, const std::vector<CallSpec>& tree,
                            std::vector<ExpectedCall>& expected)
    {
        mxgen::RecordEncoder encoder(4);
        std::vector<mxgen::Record> records;
        for (const CallSpec& call : tree)
            Emit(call, encoder, records, expected);
        mxgen::DataFileWriter writer(mxgen::DataFilePath((std::filesystem::path(envFolder) / name).string(), 0), {});
        for (const mxgen::Record& record : records)
            writer.Add(record);
        writer.Close();
    }

    using Output = ToolOutput;
    // This always reads Run1. Stderr is discarded, so the text holds only what is parsed.
    Output Run(const std::string& arguments)
    {
        const std::string command =
            Mxlumo() + " sequence " + m_project + " --env Env --report Run1 " + arguments + " 2>/dev/null";
        return RunCommand(command);
    }

    TempDir m_dir;
    std::string m_project;
    std::vector<ExpectedCall> m_expected;
    std::vector<ExpectedCall> m_expected2;  // Run2
};

// The calls must come in the order of their ends, the same order as m_expected.
TEST_F(SequenceCommandTest, JsonListsEveryCallWithItsNetTime)
{
    Output output = Run("--format json");
    ASSERT_EQ(output.status, 0) << output.text;
    Json out = Json::parse(output.text, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << output.text;
    const Json& calls = out["calls"];
    ASSERT_EQ(calls.size(), m_expected.size()) << output.text;
    for (size_t i = 0; i < m_expected.size(); ++i) {
        const ExpectedCall& e = m_expected[i];
        EXPECT_EQ(calls[i]["source"], "calls.c") << i;
        EXPECT_EQ(calls[i]["function"], e.function) << i;
        EXPECT_EQ(calls[i]["start"], e.start) << i;
        EXPECT_EQ(calls[i]["end"], e.end) << i;
        EXPECT_EQ(calls[i]["net"], e.net) << i << " " << e.function;
    }
}

TEST_F(SequenceCommandTest, TextAndCsvCarryTheSameCalls)
{
    Output text = Run("");
    ASSERT_EQ(text.status, 0) << text.text;
    EXPECT_THAT(text.text, HasSubstr("Calls: " + std::to_string(m_expected.size())));
    // The first call to end is pass 0's inner b, at records 2..3 with net 100.
    const ExpectedCall& first = m_expected.front();
    EXPECT_THAT(text.text, HasSubstr("net [ns]"));
    // The net column is expected in the text TimeText gives for the net, with whitespace-separated
    // columns.
    EXPECT_THAT(text.text, ::testing::ContainsRegex("calls\\.c +" + first.function + " +" + std::to_string(first.start) +
                                                    " +" + std::to_string(first.end) + " +" +
                                                    TimeText(first.net, 0) + "\n"));
    Output csv = Run("--format csv");
    ASSERT_EQ(csv.status, 0) << csv.text;
    // The CSV header gives the net in 10 ns units, so the net is printed as the raw number.
    EXPECT_THAT(csv.text, HasSubstr("source,function,start,end,net [10 ns]\n"));
    // The last call to end is the b that calls a with no time: start 24 (after 3 passes of 8
    // records), end 27, net 3.
    const ExpectedCall& last = m_expected.back();
    EXPECT_THAT(csv.text, HasSubstr("calls.c," + last.function + "," + std::to_string(last.start) + "," +
                                    std::to_string(last.end) + "," + std::to_string(last.net) + "\n"));
}

// Count, average, minimum and maximum of each function's net times.
std::map<std::string, std::array<int64_t, 4>> FiguresOf(const std::vector<ExpectedCall>& calls)
{
    // try_emplace seeds the minimum and maximum with the first net, so they do not start from
    // zero. An existing entry is left as it is.
    std::map<std::string, std::array<int64_t, 4>> sums;  // count, sum, min, max
    for (const ExpectedCall& call : calls) {
        auto [entry, added] = sums.try_emplace(call.function, std::array<int64_t, 4>{0, 0, call.net, call.net});
        std::array<int64_t, 4>& s = entry->second;
        ++s[0];
        s[1] += call.net;
        s[2] = std::min(s[2], call.net);
        s[3] = std::max(s[3], call.net);
    }
    // Turns the sum into an average that truncates. For b in Run1, the nets 100, 105, 110, 50, 50,
    // 50 and 3 sum to 468, and 468/7 gives 66.
    for (auto& [name, s] : sums)
        s[1] /= s[0];
    return sums;
}

TEST_F(SequenceCommandTest, CompareInTheSequenceModeComparesTheNetTimes)
{
    const std::string command = Mxlumo() + " compare " + m_project +
                                " --env Env --report1 Run1 --report2 Run2 --mode sequence --format json 2>/dev/null";
    const ToolOutput run = RunCommand(command);
    const std::string& text = run.text;
    ASSERT_EQ(run.status, 0) << text;
    Json out = Json::parse(text, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << text;
    const auto figures1 = FiguresOf(m_expected);
    const auto figures2 = FiguresOf(m_expected2);
    // There is one row per function: main, a and b.
    ASSERT_EQ(out["rows"].size(), figures1.size()) << text;
    for (const Json& row : out["rows"]) {
        const std::string function = row["function"];
        ASSERT_TRUE(figures1.count(function)) << function;
        for (const auto& [side, figures] : {std::pair{"r1", figures1.at(function)}, std::pair{"r2", figures2.at(function)}}) {
            EXPECT_EQ(row[side]["count"], figures[0]) << function << " " << side;
            EXPECT_EQ(row[side]["v1"], figures[1]) << function << " " << side;
            EXPECT_EQ(row[side]["v2"], figures[2]) << function << " " << side;
            EXPECT_EQ(row[side]["v3"], figures[3]) << function << " " << side;
        }
        // Every function differs: doubling changes each average, even though a's zero net stays 0.
        EXPECT_EQ(row["differs"], true) << function;
    }
}

TEST_F(SequenceCommandTest, AnUnknownReportIsAnError)
{
    const std::string command = Mxlumo() + " sequence " + m_project + " --env Env --report Nope 2>&1";
    // std::system returns a wait status, so WEXITSTATUS takes the exit code from it, which must be
    // 2 for an unknown report.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

}  // namespace
}  // namespace lumo::test
