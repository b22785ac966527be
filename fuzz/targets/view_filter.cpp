// The view filter settings of a test environment (".lumo.settings"): read
// into the demo report's filter as opening a report reads them; a filter
// with a condition switched on is summarised and applied to the demo
// report's records through the loader, as `records --filter` does.

#include "FuzzSupport.h"

#include "app/CLumoReport.h"
#include "filter/FilterSummary.h"
#include "filter/ViewFilterHook.h"
#include "project/CRARepViewFilter.h"
#include "report/CMXReportDataMgr.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CLumoReport& report = [] () -> CLumoReport& {
        fuzz::Demo& demo = fuzz::TheDemo();
        demo.report->SetEnvironmentFolder(fuzz::ScratchSubfolder("filter"));
        return *demo.report;
    }();
    fuzz::WriteInput(report.FilterSettingsPath(), data, size);
    if (report.ReadFilterSettings() != FilterSettingsStatus::kRead)
        return 0;
    CRARepViewFilter& filter = *report.ViewFilter();
    for (int kind = CRARepViewFilter::kFirstKind; kind <= CRARepViewFilter::kLastKind; ++kind)
        FilterSummaryText(filter, kind);
    if (!filter.IsOn(0))
        return 0;
    report.SetFilterHookFactory([](CRARepViewFilter& f, CMXReportDataMgr& m) { return MakeViewFilterHook(f, m); });
    report.SetNeedsReopen(true);
    report.Reopen();
    return 0;
}
