// The loader pass through the view filter: a filter of several switched-on
// conditions (functions in show-only mode, a time range, cores), decided per
// record by the filter's hook, against reading the data files once.
//
//   bm_filter                            Google Benchmark runs: the hook's
//                                        cost per record on laid-out batches,
//                                        and loader passes on a generated
//                                        report (LUMO_BENCH_RECORDS records,
//                                        default 4 Mi)
//   bm_filter phase PHASE PROJECT REPORT one measured loader pass on a
//                                        workspace written by "mxgen scale"
//                                        (used by scripts/bench); prints
//                                        "seconds=S cpu=C rows=R maxrss_kb=K" (LUMO_BENCH_CHECKSUM=1
//                                        adds "rows_fnv=X", a hash of the rows)
//   PHASE: filter (functions, time range, cores) | filter-time (time range
//          and cores: no binding)

#include "project/CRAFilterMgr.h"
#include "filter/ViewFilterHook.h"
#include "support/ScaleBench.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportDataMgr.h"
#include "report/CMarkData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace lumo;
using bench::Clock;
using bench::PeakMemoryKb;
using bench::Seconds;
using Workspace = bench::ScaleProject;

// The view filter the environment keeps.
CRARepViewFilter& SavedFilter(CRAProject& project)
{
    CRAFilterMgr& filters = project.FirstProfile()->FilterMgr();
    return filters.Filter(static_cast<size_t>(filters.CurrentIndex()));
}

// Every other function shown, the middle 80 % of the report's time, core 0.
void SetFilter(CRARepViewFilter& filter, CMXReportDataEx& data, bool functions)
{
    filter.Clear(kFilterAll);
    if (functions) {
        bool take = true;
        for (const auto& source : filter.Project()->FirstTestEnv()->Sources())
            for (CRAFuncProp* function : source->Functions()) {
                if (take)
                    filter.Functions().push_back(function);
                take = !take;
            }
        filter.SetOn(kFilterFunctions, true);
    }
    MXRecord first;
    MXRecord last;
    data.ReadRecord(RecordNumber(0), first);
    data.ReadRecord(RecordNumber(data.TotalRecords() - 1), last);
    const uint64_t span = last.TimeStamp() - first.TimeStamp();
    filter.SetOn(kFilterTime, true);
    filter.Time().startOpen = false;
    filter.Time().start = (first.TimeStamp() + span / 10) * 10;
    filter.Time().endOpen = false;
    filter.Time().end = (last.TimeStamp() - span / 10) * 10;
    filter.SetOn(kFilterCores, true);
    filter.CoreMask() = {0x1, 0};
    filter.RebuildSets();
}

// One loader pass through the filter's hook; seconds, or -1 on failure.
double FilterPass(CMXReportDataMgr& mgr, CRARepViewFilter& filter)
{
    std::unique_ptr<IRecordFilterHook> hook = MakeViewFilterHook(filter, mgr);
    mgr.Data().SetExcludeDump(hook->Switches().excludeDump);
    if (!mgr.Data().SetViewFilter(std::move(hook)))
        return -1;
    const Clock::time_point start = Clock::now();
    if (mgr.Data().Load(nullptr) != 1)
        return -1;
    return Seconds(start);
}

int RunPhase(const std::string& phase, const std::string& projectFile, const std::string& report)
{
    if (phase != "filter" && phase != "filter-time") {
        std::fprintf(stderr, "unknown phase %s\n", phase.c_str());
        return 2;
    }
    Workspace workspace;
    if (!workspace.Load(projectFile))
        return 2;
    CMXReportDataMgr mgr;
    ReportOpenOptions options;
    options.indexTempFolder = std::filesystem::temp_directory_path().string();
    if (!mgr.Open(report, &workspace.project, options)) {
        std::fprintf(stderr, "the report could not be opened\n");
        return 2;
    }
    CRARepViewFilter& filter = SavedFilter(workspace.project);
    SetFilter(filter, mgr.Data(), phase == "filter");
    const double cpuBefore = bench::CpuSeconds();
    const double seconds = FilterPass(mgr, filter);
    const double cpu = bench::CpuSeconds() - cpuBefore;
    if (seconds < 0)
        return 2;
    std::printf("seconds=%.4f cpu=%.4f rows=%llu maxrss_kb=%ld", seconds, cpu,
                static_cast<unsigned long long>(mgr.Data().RowCount()), PeakMemoryKb());
    if (bench::ChecksumWanted())
        std::printf(" rows_fnv=%016llx", static_cast<unsigned long long>(bench::RowsChecksum(mgr.Data())));
    std::printf("\n");
    return 0;
}

bench::GeneratedScale& Report()
{
    static bench::GeneratedScale generated("bm-filter");
    return generated;
}

void BM_LoaderPassThroughTheFilter(benchmark::State& state)
{
    CMXReportDataMgr mgr;
    ReportOpenOptions options;
    options.indexTempFolder = Report().root;
    if (!mgr.Open(Report().workspace.reportFolders[0], &Report().project.project, options))
        std::abort();
    CRARepViewFilter& filter = SavedFilter(Report().project.project);
    SetFilter(filter, mgr.Data(), state.range(0) != 0);
    for (auto _ : state)
        if (FilterPass(mgr, filter) < 0)
            state.SkipWithError("loader failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mgr.Data().TotalRecords()));
    state.counters["rows"] = double(mgr.Data().RowCount());
}
BENCHMARK(BM_LoaderPassThroughTheFilter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The hook alone: batches of bound records of a few hundred steps.
void BM_HookPerRecord(benchmark::State& state)
{
    CRAProject& project = Report().project.project;
    CMXReportDataMgr mgr;
    ReportOpenOptions options;
    options.indexTempFolder = Report().root;
    if (!mgr.Open(Report().workspace.reportFolders[0], &project, options))
        std::abort();
    CRARepViewFilter& filter = SavedFilter(Report().project.project);
    SetFilter(filter, mgr.Data(), true);

    constexpr size_t kBatch = 4096;
    std::vector<MXRecord> records(kBatch);
    std::vector<uint8_t> candidates(kBatch, 1);
    std::vector<CRASourceProp*> sources(kBatch);
    std::vector<CRAFuncProp*> functions(kBatch);
    std::vector<CRAStepSimple*> steps(kBatch);
    std::mt19937_64 random(7);
    for (size_t i = 0; i < kBatch; ++i) {
        mgr.Data().ReadRecord(RecordNumber(random() % mgr.Data().TotalRecords()), records[i]);
        StepBinding binding = mgr.Data().BindRecord(records[i]);
        sources[i] = binding.source;
        functions[i] = binding.function;
        steps[i] = binding.step;
    }
    FilterBatch batch;
    batch.records = records.data();
    batch.count = kBatch;
    batch.candidates = candidates.data();
    batch.sources = sources.data();
    batch.functions = functions.data();
    batch.steps = steps.data();
    std::vector<uint8_t> pass(kBatch);

    ViewFilterHook hook(filter, &mgr.Marks());
    hook.BeginPass({&mgr.Data().Field(), mgr.Data().StartTime(), false});
    for (auto _ : state) {
        hook.TestRecords(batch, pass.data());
        benchmark::DoNotOptimize(pass.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBatch));
}
BENCHMARK(BM_HookPerRecord);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "phase")
        return RunPhase(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
