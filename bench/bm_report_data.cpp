// Report data at scale: opening a report (time index build), one loader pass
// through a filter hook that keeps every record, and random row reads.
//
//   bm_report_data                       Google Benchmark runs on a generated
//                                        report (LUMO_BENCH_RECORDS records,
//                                        default 4 Mi)
//   bm_report_data phase PHASE PROJECT REPORT
//                                        one measured phase on a workspace
//                                        written by "mxgen scale" (used by
//                                        scripts/bench); prints one line
//                                        "seconds=S cpu=C median_us=M p99_us=P
//                                        rows=R maxrss_kb=K" (cpu: of a loader
//                                        pass; LUMO_BENCH_CHECKSUM=1 adds
//                                        "rows_fnv=X", a hash of the rows)
//   PHASE: open | load | load-nobind | load-plain (no filter: the reads
//          alone) | rows | filtered-rows

#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportDataMgr.h"

#include "support/ScaleBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using lumo::bench::Clock;
using lumo::bench::PeakMemoryKb;
using lumo::bench::Seconds;
using Workspace = lumo::bench::ScaleProject;

// Latencies of the random row reads, in microseconds; both stay 0 in phases without reads, and are
// printed as 0 there.
struct Reads {
    double median = 0;
    double p99 = 0;
};

// Times each of 10,000 reads of random rows (record read and decoded).
Reads RandomRowReads(lumo::CMXReportDataEx& data)
{
    const uint64_t rows = data.RowCount();
    // A fixed seed makes every run read the same row sequence, so runs can be compared.
    std::mt19937_64 random(12345);
    std::vector<double> times;
    times.reserve(10000);
    lumo::DecodedRecord record;
    for (int i = 0; i < 10000; ++i) {
        // The modulus keeps each row number in the range 0 to rows - 1.
        lumo::RowNumber row(random() % rows);
        Clock::time_point start = Clock::now();
        if (!data.DecodeRow(row, record))
            std::fprintf(stderr, "row %llu could not be read\n", static_cast<unsigned long long>(row.Value()));
        // Seconds are scaled by 1e6 to microseconds; a read that fails is still timed and counted.
        times.push_back(Seconds(start) * 1e6);
    }
    // After sorting the 10,000 times, the median is element 5000 and the 99th percentile is
    // element 9900.
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100]};
}

// Opens the report, then runs a loader pass and/or random reads depending on the phase; each later
// step overwrites seconds, so only the last timed step is printed. Returns 2 on any failure and 0
// after printing.
int RunPhase(const std::string& phase, const std::string& projectFile, const std::string& report)
{
    Workspace workspace;
    if (!workspace.Load(projectFile))
        return 2;
    lumo::CMXReportDataMgr mgr;
    lumo::ReportOpenOptions options;
    options.indexTempFolder = std::filesystem::temp_directory_path().string();
    Clock::time_point start = Clock::now();
    if (!mgr.Open(report, &workspace.project, options)) {
        std::fprintf(stderr, "the report could not be opened\n");
        return 2;
    }
    // For "open", this open time is the figure that gets printed.
    double seconds = Seconds(start);
    lumo::CMXReportDataEx& data = mgr.Data();
    Reads reads;
    double cpu = 0;
    // "filtered-rows" loads first so that its reads go through the filtered view; its printed
    // seconds come from the reads, but cpu still comes from this loader pass.
    if (phase == "load" || phase == "load-nobind" || phase == "load-plain" || phase == "filtered-rows") {
        if (phase != "load-plain")
            data.SetViewFilter(std::make_unique<lumo::KeepEveryRecordHook>(phase != "load-nobind"));
        start = Clock::now();
        const double cpuBefore = lumo::bench::CpuSeconds();
        // Only a return value of 1 counts as a successful load.
        if (data.Load(nullptr) != 1)
            return 2;
        seconds = Seconds(start);
        cpu = lumo::bench::CpuSeconds() - cpuBefore;
    }
    // "rows" reads without any loader pass beforehand.
    if (phase == "rows" || phase == "filtered-rows") {
        start = Clock::now();
        reads = RandomRowReads(data);
        seconds = Seconds(start);
    } else if (phase != "open" && phase != "load" && phase != "load-nobind" && phase != "load-plain") {
        std::fprintf(stderr, "unknown phase %s\n", phase.c_str());
        return 2;
    }
    std::printf("seconds=%.4f cpu=%.4f median_us=%.2f p99_us=%.2f rows=%llu maxrss_kb=%ld", seconds, cpu, reads.median,
                reads.p99, static_cast<unsigned long long>(data.RowCount()), PeakMemoryKb());
    if (lumo::bench::ChecksumWanted())
        std::printf(" rows_fnv=%016llx", static_cast<unsigned long long>(lumo::bench::RowsChecksum(data)));
    std::printf("\n");
    return 0;
}

// The function-local static generates the report once, on first use, and every benchmark shares
// it.
lumo::bench::GeneratedScale& Report()
{
    static lumo::bench::GeneratedScale generated("bm-report-data");
    return generated;
}

void OpenMgr(lumo::CMXReportDataMgr& mgr)
{
    lumo::ReportOpenOptions options;
    options.indexTempFolder = Report().root;
    // Aborts because no benchmark can run without an open report.
    if (!mgr.Open(Report().workspace.reportFolders[0], &Report().project.project, options))
        std::abort();
}

void BM_OpenWithTimeIndex(benchmark::State& state)
{
    // A fresh manager is opened in each iteration, so the time index is rebuilt every time.
    for (auto _ : state) {
        lumo::CMXReportDataMgr mgr;
        OpenMgr(mgr);
        benchmark::DoNotOptimize(mgr.Data().TotalRecords());
    }
    // Items are counted as the generated records times the iterations.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Report().workspace.report.records));
}
BENCHMARK(BM_OpenWithTimeIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoaderPassKeepingEveryRecord(benchmark::State& state)
{
    lumo::CMXReportDataMgr mgr;
    OpenMgr(mgr);
    for (auto _ : state) {
        // The filter is reinstalled before each pass; range(0) is 0 or 1, from the two Arg
        // registrations.
        mgr.Data().SetViewFilter(std::make_unique<lumo::KeepEveryRecordHook>(state.range(0) != 0));
        if (mgr.Data().Load(nullptr) != 1)
            state.SkipWithError("loader failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mgr.Data().TotalRecords()));
}
BENCHMARK(BM_LoaderPassKeepingEveryRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RandomFilteredRowRead(benchmark::State& state)
{
    lumo::CMXReportDataMgr mgr;
    OpenMgr(mgr);
    // The loader pass runs once, outside the timed loop, so only DecodeRow is measured.
    mgr.Data().SetViewFilter(std::make_unique<lumo::KeepEveryRecordHook>(false));
    mgr.Data().Load(nullptr);
    std::mt19937_64 random(1);
    const uint64_t rows = mgr.Data().RowCount();
    lumo::DecodedRecord record;
    for (auto _ : state)
        benchmark::DoNotOptimize(mgr.Data().DecodeRow(lumo::RowNumber(random() % rows), record));
}
BENCHMARK(BM_RandomFilteredRowRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Exactly "phase PHASE PROJECT REPORT" selects the script mode; any other command line goes to
    // Google Benchmark's flag parsing.
    if (argc == 5 && std::string(argv[1]) == "phase")
        return RunPhase(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
