// The function analysis at scale, beside its two references on the same files
// in the same run, with the files in the page cache:
//   - cat of the data files to /dev/null (reading alone);
//   - bm_step_scan: reading plus one hash lookup of the step per record.
//
//   bm_analyzer WORKSPACE [--chunk N] [--threads 1|3] [--runs R]
//        WORKSPACE is what "mxgen scale WORKSPACE --records N" wrote (the
//        report WORKSPACE/Scale/Run1 with its project WORKSPACE/project.prj);
//        prints records per second, the ratios to both references and the
//        peak memory of each figure (best of R runs, default 3)
//   bm_analyzer analyze PROJECT_FILE REPORT_FOLDER CHUNK THREADS [no-tables|step-periods]
//        one analysis; prints "seconds=S cpu=C records=N hits=H measurements=M
//        maxrss_kb=K" (LUMO_BENCH_TABLES: folder of the tables' files, default
//        "tables" beside the project; LUMO_BENCH_CHECKSUM=1 adds "tables_fnv=X",
//        a hash of every table's records, to show that a change leaves the
//        tables as they were). step-periods: every step measures its own
//        period as well (switched on in the loaded project).
//
// The report is the mixture "mxgen scale" writes (several hundred functions,
// nested calls on two cores, tasks switched by events, variables, writes,
// performance and analog records), analysed with the workspace's project:
// functions measure their periods and execution times.

#include "analysis/CEventTriggerArray.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/CRAAnalyzer.h"
#include "platform/INotifier.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepProp.h"
#include "project/StepAnalysisResults.h"
#include "project/CRATestEnv.h"
#include "report/ReportFolder.h"
#include "support/ChildRun.h"
#include "support/ScaleBench.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumo::bench::Clock;
using lumo::bench::CpuSeconds;
using lumo::bench::Field;
using lumo::bench::PeakResidentKb;

struct Figure {
    double seconds = 0;
    double cpu = 0;  // user + system seconds of the measured part
    long maxrssKb = 0;
    std::string line;
};

// Runs a program with stdout to a file (or /dev/null); the wall time and the
// child's peak memory.
Figure Spawn(const std::vector<std::string>& args, const std::string& output)
{
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        FILE* out = std::freopen(output.c_str(), "w", stdout);
        if (out == nullptr)
            ::_exit(127);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Figure figure;
    figure.seconds = lumo::bench::Seconds(start);
    figure.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    figure.maxrssKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bm_analyzer: %s failed\n", args[0].c_str());
        std::exit(2);
    }
    if (output != "/dev/null") {
        std::ifstream in(output);
        std::getline(in, figure.line);
    }
    return figure;
}

// The best time of several runs, the largest peak memory.
Figure Best(int runs, const std::vector<std::string>& args, bool ownTime, const std::string& scratch)
{
    Figure best;
    long peak = -1;
    for (int i = 0; i < runs; ++i) {
        Figure f = Spawn(args, ownTime ? scratch : "/dev/null");
        if (ownTime) {
            f.seconds = std::atof(Field(f.line, "seconds").c_str());
            f.cpu = std::atof(Field(f.line, "cpu").c_str());
            f.maxrssKb = std::atol(Field(f.line, "maxrss_kb").c_str());
        } else {
            f.maxrssKb = -1;  // the rusage figure would be this program's own
        }
        peak = std::max(peak, f.maxrssKb);
        if (i == 0 || f.seconds < best.seconds)
            best = f;
    }
    best.maxrssKb = peak;
    return best;
}

// FNV-1a over the records of the tables, in table order.
uint64_t TablesChecksum(std::array<lumo::CFuncPeriodData, lumo::kFuncTableCount>& tables)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (lumo::CFuncPeriodData& table : tables) {
        for (uint64_t i = 0; i < table.Count(); ++i) {
            lumo::stFuncPeriod record;
            if (!table.ReadRecord(i, record))
                return 0;
            const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
            for (size_t b = 0; b < sizeof record; ++b)
                hash = (hash ^ bytes[b]) * 0x100000001b3ull;
        }
        hash = (hash ^ table.Count()) * 0x100000001b3ull;
    }
    return hash;
}

// The figures the analysis leaves in the steps: execution times with their
// pending starts, periods and last hits, in step order.
uint64_t StepResultsChecksum(lumo::CRAProject& project)
{
    uint64_t hash = lumo::bench::kFnvStart;
    auto add = [&hash](const auto& value) { hash = lumo::bench::Fnv1a(&value, sizeof value, hash); };
    for (const auto& source : project.FirstTestEnv()->Sources())
        for (lumo::CRAFuncProp* function : source->Functions())
            for (lumo::CRAStepSimple* step : function->Steps()) {
                add(step->PassCounter());
                auto* full = dynamic_cast<lumo::CRAStepProp*>(step);
                if (full == nullptr)
                    continue;
                for (const auto& time : full->ExecTimeRecords())
                    add(time);
                const lumo::StepAnalysisResults& results = full->Analysis();
                for (const lumo::PendingStart& pending : results.pendingStarts) {
                    add(pending.time);
                    add(pending.record);
                }
                add(results.periodCount);
                add(results.periodMinimum);
                add(results.periodMaximum);
                add(results.lastHitTime);
                add(results.execTimeViolations.size());
            }
    return hash;
}

// Every step measures its own period too: the worst case, a table row per hit.
void MeasureEveryStepsPeriod(lumo::CRAProject& project)
{
    for (const auto& source : project.FirstTestEnv()->Sources())
        for (lumo::CRAFuncProp* function : source->Functions())
            for (lumo::CRAStepSimple* step : function->Steps())
                if (auto* full = dynamic_cast<lumo::CRAStepProp*>(step))
                    full->SetActiveFlag(true);
}

int AnalyzeOnce(const std::string& projectFile, const std::string& report, size_t chunk, int threads, bool withTables,
                bool stepPeriods)
{
    lumo::bench::ScaleProject scale;
    if (!scale.Load(projectFile))
        return 2;
    lumo::CRAProject& project = scale.project;
    if (stepPeriods)
        MeasureEveryStepsPeriod(project);
    // The tables' temporary files: beside the workspace, or where LUMO_BENCH_TABLES says.
    const char* tablesEnv = std::getenv("LUMO_BENCH_TABLES");
    const std::string tableFolder =
        tablesEnv != nullptr ? std::string(tablesEnv) : (fs::path(projectFile).parent_path() / "tables").string();
    fs::create_directories(tableFolder);
    std::array<lumo::CFuncPeriodData, lumo::kFuncTableCount> tables;
    lumo::CRAAnalyzer::Tables pointers{};
    for (size_t i = 0; i < tables.size(); ++i) {
        tables[i].SetTempFolder(tableFolder);
        pointers[i] = withTables ? &tables[i] : nullptr;
    }
    lumo::CEventTriggerArray triggers;
    lumo::SilentNotifier notifier;
    lumo::CRAAnalyzer analyzer(&project, 0, &notifier);
    lumo::AnalyzerTuning tuning;
    tuning.chunkRecords = chunk;
    tuning.measurementThreads = threads;
    analyzer.SetTuning(tuning);
    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    const bool ok = analyzer.Analyze(&triggers, pointers, report, nullptr);
    const double seconds = lumo::bench::Seconds(start);
    const double cpu = CpuSeconds() - cpuBefore;
    uint64_t measurements = 0;
    for (const lumo::CFuncPeriodData& table : tables)
        measurements += table.Count();
    std::printf("seconds=%.4f cpu=%.4f records=%llu hits=%llu measurements=%llu maxrss_kb=%ld", seconds, cpu,
                (unsigned long long)analyzer.Counters().records, (unsigned long long)analyzer.Counters().hits,
                (unsigned long long)measurements, PeakResidentKb());
    // LUMO_BENCH_CHECKSUM=1: a hash of every table's bytes, after the
    // measured part, so that a faster build can show it gives the same tables.
    if (std::getenv("LUMO_BENCH_CHECKSUM") != nullptr && withTables)
        std::printf(" tables_fnv=%016llx steps_fnv=%016llx", (unsigned long long)TablesChecksum(tables),
                    (unsigned long long)StepResultsChecksum(project));
    std::printf("\n");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "analyze" && args.size() >= 5)
        return AnalyzeOnce(args[1], args[2], std::strtoull(args[3].c_str(), nullptr, 10), std::atoi(args[4].c_str()),
                           args.size() < 6 || args[5] != "no-tables", args.size() >= 6 && args[5] == "step-periods");

    std::string workspace;
    size_t chunk = 65536;
    int threads = 3;
    int runs = 3;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--chunk" && i + 1 < args.size())
            chunk = std::strtoull(args[++i].c_str(), nullptr, 10);
        else if (args[i] == "--threads" && i + 1 < args.size())
            threads = std::atoi(args[++i].c_str());
        else if (args[i] == "--runs" && i + 1 < args.size())
            runs = std::atoi(args[++i].c_str());
        else
            workspace = args[i];
    }
    if (workspace.empty() || chunk == 0 || runs < 1) {
        std::fprintf(stderr, "usage: bm_analyzer WORKSPACE [--chunk N] [--threads 1|3] [--runs R]\n");
        return 2;
    }
    const fs::path work = fs::absolute(workspace);
    const std::string report = (work / "Scale" / "Run1").string();
    if (!fs::is_directory(report)) {
        std::fprintf(stderr, "bm_analyzer: %s holds no report written by mxgen scale\n", work.c_str());
        return 2;
    }
    const std::string projectFile = (work / "project.prj").string();
    const std::vector<std::string> files = lumo::ListDataFiles(report);
    uint64_t bytes = 0;
    for (const std::string& f : files)
        bytes += fs::file_size(f);

    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string scan = (fs::path(self).parent_path() / "bm_step_scan").string();
    const std::string scratch = (work / "figure.txt").string();
    std::vector<std::string> cat = {"cat"};
    cat.insert(cat.end(), files.begin(), files.end());
    Spawn(cat, "/dev/null");  // into the page cache

    const Figure catFigure = Best(runs, cat, false, scratch);
    const Figure scanFigure = Best(runs, {scan, projectFile, report}, true, scratch);
    const Figure analysis = Best(
        runs, {self, "analyze", projectFile, report, std::to_string(chunk), std::to_string(threads)}, true, scratch);
    const Figure withoutTables =
        Best(runs, {self, "analyze", projectFile, report, std::to_string(chunk), std::to_string(threads), "no-tables"},
             true, scratch);
    const Figure everyStep =
        Best(runs, {self, "analyze", projectFile, report, std::to_string(chunk), std::to_string(threads), "step-periods"},
             true, scratch);

    const uint64_t records = std::strtoull(Field(analysis.line, "records").c_str(), nullptr, 10);
    const double n = double(records);
    std::printf("\nreport: %llu records, %.0f MB in %zu data file(s); chunk %zu records, %d measurement thread(s)\n",
                (unsigned long long)records, double(bytes) / 1e6, files.size(), chunk, threads);
    std::printf("%-40s %8s %13s %7s %8s %8s %10s\n", "figure", "seconds", "records/s", "vs cat", "vs scan",
                "cpu s", "peak KiB");
    auto row = [&](const char* name, const Figure& f) {
        const std::string peak = f.maxrssKb < 0 ? "-" : std::to_string(f.maxrssKb);
        std::printf("%-40s %8.3f %13.0f %7.2f %8.2f %8.3f %10s\n", name, f.seconds, n / f.seconds,
                    catFigure.seconds / f.seconds, scanFigure.seconds / f.seconds, f.cpu, peak.c_str());
    };
    row("cat of the data files to /dev/null", catFigure);
    row("reference scan (read + step hash lookup)", scanFigure);
    row("function analysis", analysis);
    row("  the same without writing the tables", withoutTables);
    row("  every step measuring its own period", everyStep);
    std::printf("\nanalysis: %s\n", analysis.line.c_str());
    std::printf("every step's period: %s\n", everyStep.line.c_str());
    std::printf("ratios are throughputs (reference seconds / figure seconds); cpu s: user + system time of\n"
                "the measured part (all threads), which other jobs on the machine do not inflate\n");
    std::printf("goals: at least 100 M records/s; at least half the reference scan's throughput (vs scan >= 0.5);\n"
                "       peak memory bounded by the buffers and the tables' pages, not by the report's size\n");
    return 0;
}
