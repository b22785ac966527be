// The route pass and the net-time pass on a workspace written by
// "mxgen scale" (used by scripts/bench-routing).
//
//   bm_routing route PROJECT_FILE REPORT_FOLDER
//   bm_routing nettime PROJECT_FILE REPORT_FOLDER
//
// "route" times the route pass alone; "nettime" routes first (not timed) and
// then times the net-time pass. Prints one line:
// "seconds=S records=N items=I calls=C maxrss_kb=K".

#include "analysis/CFuncPeriodData.h"
#include "analysis/NetTimePass.h"
#include "analysis/RoutePass.h"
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
    Clock::time_point start = Clock::now();
    if (!pass.Run(report, tasks, timeline, route, nullptr)) {
        std::fprintf(stderr, "bm_routing: the route pass failed at record %llu\n",
                     (unsigned long long)pass.Counters().failedRecord);
        return 2;
    }
    double seconds = Seconds(start);
    uint64_t calls = 0;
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
        start = Clock::now();
        if (lumo::RunNetTimePass(mgr.Data(), project, route, table, nullptr) != lumo::NetTimeResult::kOk) {
            std::fprintf(stderr, "bm_routing: the net-time pass failed\n");
            return 2;
        }
        seconds = Seconds(start);
        calls = table.Count();
    }
    std::printf("seconds=%.4f records=%llu items=%llu calls=%llu maxrss_kb=%ld\n", seconds,
                (unsigned long long)pass.Counters().records, (unsigned long long)route.Count(),
                (unsigned long long)calls, PeakMemoryKb());
    return 0;
}
