// Time index of a generated report: building it (one sampled record per
// 0x20000-byte block) against a plain read of the same data files, and the
// search by time. Records: LUMO_BENCH_RECORDS (default 16 Mi, 256 MiB).

#include "report/DataFile.h"
#include "report/ReportFileSet.h"
#include "report/ReportTimeIndex.h"

#include "mxgen/ScaleReport.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// A report generated once into a fresh temporary folder and removed with the object; root is that
// folder, folder the report inside it, and records its size.
struct GeneratedReport {
    std::string root;
    std::string folder;
    uint64_t records = 0;

    GeneratedReport()
    {
        const char* size = std::getenv("LUMO_BENCH_RECORDS");
        // When the variable is unset the report has 16 Mi records; when set it is read as a
        // decimal count.
        records = size ? std::strtoull(size, nullptr, 10) : (uint64_t(16) << 20);
        std::string pattern = (std::filesystem::temp_directory_path() / "bm-time-index-XXXXXX").string();
        root = ::mkdtemp(pattern.data()) ? pattern : std::string();
        folder = root + "/Scale.01";
        mxgen::ScaleOptions options;
        options.records = records;
        // records / 3 + 1 per file makes three files: for 16 Mi records that is 5592406 per file,
        // so two files hold fewer records than the report and three hold them all.
        options.recordsPerFile = records / 3 + 1;  // three data files
        mxgen::WriteScaleReport(folder, options);
    }
    ~GeneratedReport()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root, ignored);
    }
};

GeneratedReport& Report()
{
    // Generated on the first call, which each benchmark makes before its timed loop, and removed
    // at process exit.
    static GeneratedReport report;
    return report;
}

void BM_PlainReadOfTheDataFiles(benchmark::State& state)
{
    lumo::ReportFileSet files;
    files.OpenFolder(Report().folder, true, nullptr);
    std::vector<uint8_t> buffer(1 << 20);
    for (auto _ : state) {
        uint64_t bytes = 0;
        for (size_t f = 0; f < files.FileCount(); ++f) {
            lumo::DataFile file(files.File(f).path);
            uint64_t offset = 0;
            // Reads each file from its start until ReadAt returns 0 bytes.
            while (size_t got = file.ReadAt(offset, buffer.data(), buffer.size())) {
                offset += got;
                bytes += got;
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    // Counted in records, like the index build, so the two throughputs compare directly.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Report().records));
}
BENCHMARK(BM_PlainReadOfTheDataFiles)->Unit(benchmark::kMillisecond);

void BM_TimeIndexBuild(benchmark::State& state)
{
    lumo::ReportFileSet files;
    files.OpenFolder(Report().folder, true, nullptr);
    lumo::ReportTimeIndex index;
    for (auto _ : state) {
        // The same index object is rebuilt on every iteration; the items counter below reports the
        // last build.
        index.Build(files, nullptr);
        benchmark::DoNotOptimize(index.Items().data());
    }
    state.counters["items"] = static_cast<double>(index.Items().size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Report().records));
}
BENCHMARK(BM_TimeIndexBuild)->Unit(benchmark::kMillisecond);

void BM_FindRecordByTime(benchmark::State& state)
{
    lumo::ReportFileSet files;
    files.OpenFolder(Report().folder, true, nullptr);
    lumo::ReportTimeIndex index;
    index.Build(files, nullptr);
    // last is one past the newest indexed time, so random() % last draws times from 0 up to that
    // time; an empty index gives 1, so every search then asks for time 0.
    uint64_t last = index.Items().empty() ? 1 : index.Items().back().time + 1;
    std::mt19937_64 random(1);
    bool skip = state.range(0) != 0;
    for (auto _ : state) {
        auto found = index.FindRecordByTime(files, random() % last, skip);
        benchmark::DoNotOptimize(found);
    }
}
// Arg 0 and Arg 1 run the search with skip off and on.
BENCHMARK(BM_FindRecordByTime)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
