// The distribution statistics at scale, each figure beside its reference:
//
//   bm_significance WORK [--records N] [--measurements M] [--runs R]
//     1. one function with M measurements on each side (default 10 M), as a
//        measurement pane holds them: per-function indexes built and sorted
//        by value on file, then the percentiles, the rank test and the
//        overlaid histograms read from the sorted files (goal: under 2 s);
//        and the same through the comparison list's sorted groups. Run in
//        a child for M / 10 and M: the peak memory must not grow with M.
//     2. mxlumo compare --mode exec|period with and without --stats over two
//        reports of N records each (default 10 M) written into WORK once
//        (goal: --stats within 1.5x the plain compare), best of R runs.
//   bm_significance sample M FOLDER
//     one run of figure 1; prints "measurements=M index=S sort=S stats=S
//     groups=S maxrss_kb=K"
//
// The reports are two runs of the "mxgen scale" generator with different
// seeds, with the generator's own project listing both.

#include "analysis/CFuncPeriodData.h"
#include "analysis/CFuncPeriodIdx.h"
#include "analysis/FuncIdxSortedValues.h"
#include "analysis/SampleComparison.h"
#include "analysis/SortedMeasurementGroups.h"
#include "mxgen/ScaleReport.h"
#include "mxgen/ScaleWorkspace.h"
#include "report/ReportFolder.h"
#include "support/ChildRun.h"
#include "support/ScaleBench.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumo::bench::ChildFigure;
using lumo::bench::Clock;
using lumo::bench::Field;
using lumo::bench::RunChild;
using lumo::bench::Seconds;

constexpr uint32_t kSource = 0x80000010;
constexpr uint16_t kExitStep = 7;

// Execution times of 20 us with 2 us of jitter and a rare long tail, in
// 10 ns units; the second side 2 % slower. Many values repeat, as they do in
// recorded times.
int64_t Measurement(uint64_t& state, int side)
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const uint64_t r = state * 0x2545F4914F6CDD1Dull;
    const int64_t tail = (r >> 20) % 1000 == 0 ? int64_t((r >> 32) % 50000) : 0;
    return 2000 + side * 40 + int64_t(r % 200) + tail;
}

int Sample(uint64_t measurements, const std::string& folder)
{
    fs::create_directories(folder);
    std::array<lumo::CFuncPeriodData, 2> tables;
    std::array<lumo::CFuncPeriodIdx, 2> indexes;
    uint64_t state = 88172645463325252ull;
    lumo::CMXReportField field;
    field.SetFormatType(4);
    for (int side = 0; side < 2; ++side) {
        tables[side].SetTempFolder(folder);
        indexes[side].SetTempFolder(folder);
        if (!tables[side].Open(side == 0 ? "$$_MX_FUNC_TIME_$$.idx" : "$$_MX_FUNC_TIME_$$2.idx"))
            return 2;
        tables[side].SetDescriptor(field);
        for (uint64_t i = 0; i < measurements; ++i)
            tables[side].AddRecord(uint32_t(i), Measurement(state, side), kSource, kExitStep, uint32_t(i), false);
    }

    auto start = Clock::now();
    for (int side = 0; side < 2; ++side)
        if (!indexes[side].Build(tables[side], side == 0 ? "$$_MX_FUNC_IDX_$$2.idx" : "$$_MX_FUNC_TIME_IDX_$$.idx",
                                 kSource, kExitStep))
            return 2;
    const double index = Seconds(start);
    const long indexKb = lumo::bench::PeakResidentKb();
    start = Clock::now();
    std::array<lumo::FuncIdxSortedValues, 2> values;
    for (int side = 0; side < 2; ++side)
        if (!values[side].Attach(indexes[side]))
            return 2;
    const double sort = Seconds(start);
    const long sortKb = lumo::bench::PeakResidentKb();

    start = Clock::now();
    const lumo::SampleComparison comparison = lumo::CompareSamples(values[0], values[1]);
    const lumo::OverlaidHistogram histogram = lumo::OverlayHistograms(values[0], values[1], comparison);
    const double stats = Seconds(start);
    const long statsKb = lumo::bench::PeakResidentKb();

    start = Clock::now();
    std::array<lumo::SortedMeasurementGroups, 2> groups;
    for (int side = 0; side < 2; ++side) {
        groups[side].SetTempFolder(folder);
        if (!groups[side].Build(tables[side], {{tables[side].Key(kSource, kExitStep), 0}}, 1))
            return 2;
    }
    lumo::SortedMeasurementGroups::Group first = groups[0].Values(0);
    lumo::SortedMeasurementGroups::Group second = groups[1].Values(0);
    const lumo::SampleComparison fromGroups = lumo::CompareSamples(first, second);
    const double grouped = Seconds(start);
    if (!(fromGroups.test == comparison.test) || !(fromGroups.sides == comparison.sides)) {
        std::fprintf(stderr, "bm_significance: the two ways gave different results\n");
        return 1;
    }
    std::printf("measurements=%llu index=%.3f sort=%.3f stats=%.3f groups=%.3f maxrss_kb=%ld (after index %ld, "
                "sort %ld, stats %ld) p50=%lld/%lld delta=%.4f p=%.3g bins=%zu\n",
                (unsigned long long)measurements, index, sort, stats, grouped, lumo::bench::PeakResidentKb(), indexKb,
                sortKb, statsKb,
                (long long)comparison.sides[0].p50, (long long)comparison.sides[1].p50, comparison.test.cliffsDelta,
                comparison.test.p, histogram.bins.Count());
    return 0;
}

// Two reports of the generator with different seeds, and their project.
void EnsureWorkspace(const fs::path& work, uint64_t records)
{
    if (fs::exists(work / ".complete"))
        return;
    fs::remove_all(work);
    fs::create_directories(work);
    std::printf("writing two reports of %llu records into %s ...\n", (unsigned long long)records, work.c_str());
    mxgen::WriteScaleProject(work.string(), mxgen::ScaleOptions{}, {{"Run1", "seed 1"}, {"Run2", "seed 2"}});
    for (int run = 1; run <= 2; ++run) {
        mxgen::ScaleOptions options;
        options.records = records;
        options.seed = uint64_t(run);
        mxgen::WriteScaleReport((work / "Scale" / ("Run" + std::to_string(run))).string(), options);
    }
    std::ofstream(work / ".complete") << "done\n";
}

ChildFigure Best(int runs, const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    ChildFigure best;
    for (int i = 0; i < runs; ++i) {
        const ChildFigure figure = RunChild(args, "/dev/null", environment);
        if (!figure.ok) {
            std::fprintf(stderr, "bm_significance: %s %s failed\n", args[0].c_str(), args[1].c_str());
            std::exit(2);
        }
        if (i == 0 || figure.seconds < best.seconds)
            best = figure;
        best.maxrssKb = std::max(best.maxrssKb, figure.maxrssKb);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "sample")
        return Sample(std::strtoull(args[1].c_str(), nullptr, 10), args[2]);

    std::string workspace;
    uint64_t records = 10000000;
    uint64_t measurements = 10000000;
    int runs = 3;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--records" && i + 1 < args.size())
            records = std::strtoull(args[++i].c_str(), nullptr, 10);
        else if (args[i] == "--measurements" && i + 1 < args.size())
            measurements = std::strtoull(args[++i].c_str(), nullptr, 10);
        else if (args[i] == "--runs" && i + 1 < args.size())
            runs = std::atoi(args[++i].c_str());
        else
            workspace = args[i];
    }
    if (workspace.empty() || records == 0 || measurements < 10 || runs < 1) {
        std::fprintf(stderr, "usage: bm_significance WORK [--records N] [--measurements M] [--runs R]\n");
        return 2;
    }
    const fs::path work = fs::absolute(workspace);
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    const std::string self = (bin / "bm_significance").string();
    const std::string scratch = (work / "figure.txt").string();

    std::printf("1. one function, percentiles + rank test + histograms from the sorted per-function indexes\n");
    fs::create_directories(work);
    for (uint64_t m : {measurements / 10, measurements}) {
        const std::string folder = (work / "sample").string();
        const ChildFigure figure = RunChild({self, "sample", std::to_string(m), folder}, scratch);
        fs::remove_all(folder);
        if (!figure.ok) {
            std::fprintf(stderr, "bm_significance: the sample of %llu failed\n", (unsigned long long)m);
            return 2;
        }
        std::printf("  %s\n", figure.line.c_str());
    }
    std::printf("  index: building both per-function indexes (one pass over each table); sort: sorting both on\n"
                "  file by value; stats: percentiles, U test and histograms from the sorted files (goal < 2 s);\n"
                "  groups: the comparison list's way (one pass + external sort per table) and the same statistics\n");

    const fs::path reports = work / (std::to_string(records) + "-records");
    EnsureWorkspace(reports, records);
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + (work / "config").string()};
    const std::string mxlumo = (bin / "mxlumo").string();
    const std::string project = (reports / "project.prj").string();
    for (const fs::path& run : {reports / "Scale" / "Run1", reports / "Scale" / "Run2"}) {
        std::vector<std::string> cat = {"cat"};
        for (const std::string& file : lumo::ListDataFiles(run.string()))
            cat.push_back(file);
        RunChild(cat, "/dev/null");  // into the page cache
    }
    std::printf("\n2. mxlumo compare over two reports of %llu records, best of %d\n", (unsigned long long)records,
                runs);
    std::printf("  %-8s %10s %10s %8s %12s %12s\n", "mode", "plain s", "--stats s", "ratio", "plain KiB",
                "--stats KiB");
    for (const char* mode : {"exec", "period"}) {
        std::vector<std::string> command = {mxlumo,      "compare", project, "--env", "Scale", "--report1",
                                            "Run1",      "--report2", "Run2",  "--mode", mode};
        const ChildFigure plain = Best(runs, command, environment);
        command.push_back("--stats");
        const ChildFigure stats = Best(runs, command, environment);
        std::printf("  %-8s %10.3f %10.3f %8.2f %12ld %12ld\n", mode, plain.seconds, stats.seconds,
                    stats.seconds / plain.seconds, plain.maxrssKb, stats.maxrssKb);
    }
    std::printf("  goal: ratio (--stats seconds / plain seconds) at most 1.5\n");
    return 0;
}
