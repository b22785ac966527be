// The route pass and the net-time pass on a workspace written by
// "mxgen scale" (used by scripts/bench-routing).
//
//   bm_routing route PROJECT_FILE REPORT_FOLDER
//   bm_routing nettime PROJECT_FILE REPORT_FOLDER
//
// "route" times the route pass alone; "nettime" routes first (not timed) and
// then times the net-time pass. Prints one line:
// "seconds=S cpu=C records=N items=I calls=C maxrss_kb=K"; LUMO_BENCH_CHECKSUM=1
// adds "route_fnv=X" (a hash of every route item, with the function's name
// for its id) and, for "nettime", "net_fnv=X" (a hash of the sequence table).

#include "analysis/CFuncPeriodData.h"
#include "analysis/NetTimePass.h"
#include "analysis/RoutePass.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProject.h"
#include "report/CMXReportDataMgr.h"
#include "routing/CRoutedCoreProcTable.h"
#include "routing/CRoutedItemList.h"
#include "routing/CRoutedProcData.h"
#include "support/ScaleBench.h"

#include <cstdio>
#include <filesystem>
#include <string>

using lumo::bench::Clock;
using lumo::bench::PeakMemoryKb;
using lumo::bench::Seconds;

namespace {

// FNV-1a over count elements, each read by read(i, element) and added by
// add(element, hash); 0 when one cannot be read.
template <typename Element, typename Read, typename Add>
uint64_t Checksum(uint64_t count, Read read, Add add)
{
    uint64_t hash = lumo::bench::kFnvStart;
    for (uint64_t i = 0; i < count; ++i) {
        Element element;
        if (!read(i, element))
            return 0;
        hash = add(element, hash);
    }
    return hash;
}

// Every route item; a function id is hashed as its function's source key and name (ids
// depend on the order the pass met the functions in).
uint64_t RouteChecksum(lumo::CRoutedItemList& route)
{
    return Checksum<lumo::stRoutedItem>(
        route.Count(), [&](uint64_t i, lumo::stRoutedItem& item) { return route.Read(i, item); },
        [&](lumo::stRoutedItem item, uint64_t hash) {
            const lumo::CRAFuncProp* function = route.Function(item.function);
            const std::string name = function != nullptr
                                         ? std::to_string(function->Key().Value()) + ":" + function->Name()
                                         : std::string();
            item.function = 0;
            hash = lumo::bench::Fnv1a(&item, sizeof item, hash);
            return lumo::bench::Fnv1a(name.data(), name.size() + 1, hash);
        });
}

uint64_t TableChecksum(lumo::CFuncPeriodData& table)
{
    return Checksum<lumo::stFuncPeriod>(
        table.Count(), [&](uint64_t i, lumo::stFuncPeriod& record) { return table.ReadRecord(i, record); },
        [](const lumo::stFuncPeriod& record, uint64_t hash) { return lumo::bench::Fnv1a(&record, sizeof record, hash); });
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string phase = argc == 4 ? argv[1] : "";
    if (phase != "route" && phase != "nettime") {
        std::fprintf(stderr, "usage: bm_routing route|nettime PROJECT_FILE REPORT_FOLDER\n");
        return 2;
    }
    const std::string projectFile = argv[2];
    const std::string report = argv[3];
    lumo::bench::ScaleProject scale;
    if (!scale.Load(projectFile)) {
        std::fprintf(stderr, "bm_routing: the project could not be read\n");
        return 2;
    }
    lumo::CRAProject& project = scale.project;
    const std::string temp = std::filesystem::temp_directory_path().string();
    lumo::CRoutedProcData tasks;
    lumo::CRoutedCoreProcTable timeline;
    lumo::CRoutedItemList route;
    timeline.SetTempFolder(temp);
    route.SetTempFolder(temp);

    lumo::RoutePass pass(&project);
    double cpuBefore = lumo::bench::CpuSeconds();
    Clock::time_point start = Clock::now();
    if (!pass.Run(report, tasks, timeline, route, nullptr)) {
        std::fprintf(stderr, "bm_routing: the route pass failed at record %llu\n",
                     (unsigned long long)pass.Counters().failedRecord);
        return 2;
    }
    double seconds = Seconds(start);
    double cpu = lumo::bench::CpuSeconds() - cpuBefore;
    uint64_t calls = 0;
    uint64_t netHash = lumo::bench::kFnvStart;
    if (phase == "nettime") {
        lumo::CMXReportDataMgr mgr;
        lumo::ReportOpenOptions options;
        options.indexTempFolder = temp;
        if (!mgr.Open(report, &project, options)) {
            std::fprintf(stderr, "bm_routing: the report could not be opened\n");
            return 2;
        }
        lumo::CFuncPeriodData table;
        table.SetTempFolder(temp);
        if (!table.Open(lumo::kSequenceTableName))
            return 2;
        table.SetDescriptor(mgr.Data().Field());
        cpuBefore = lumo::bench::CpuSeconds();
        start = Clock::now();
        if (lumo::RunNetTimePass(mgr.Data(), project, route, table, nullptr) != lumo::NetTimeResult::kOk) {
            std::fprintf(stderr, "bm_routing: the net-time pass failed\n");
            return 2;
        }
        seconds = Seconds(start);
        cpu = lumo::bench::CpuSeconds() - cpuBefore;
        calls = table.Count();
        if (lumo::bench::ChecksumWanted())
            netHash = TableChecksum(table);
    }
    std::printf("seconds=%.4f cpu=%.4f records=%llu items=%llu calls=%llu maxrss_kb=%ld", seconds, cpu,
                (unsigned long long)pass.Counters().records, (unsigned long long)route.Count(),
                (unsigned long long)calls, PeakMemoryKb());
    if (lumo::bench::ChecksumWanted()) {
        std::printf(" route_fnv=%016llx", (unsigned long long)RouteChecksum(route));
        if (phase == "nettime")
            std::printf(" net_fnv=%016llx", (unsigned long long)netHash);
    }
    std::printf("\n");
    return 0;
}
