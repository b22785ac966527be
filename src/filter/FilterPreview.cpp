/*
 * Counts a filter's rows on report data of its own: it opens the folder and takes the record
 * total. Only when the filter's kind 0 is on does it install a ViewFilterHook, run a full load and
 * read the row count.
 */
#include "filter/FilterPreview.h"

#include "filter/ViewFilterHook.h"
#include "platform/IProgress.h"
#include "report/CMXReportDataEx.h"

#include <memory>

namespace lumo {

std::optional<FilterPreviewCount> CountFilterRows(const FilterPreviewInput& input, const CRARepViewFilter& filter,
                                                  IProgress* progress)
{
    CMXReportDataEx data;
    data.SetIndexTempFolder(input.indexTempFolder);
    if (!data.OpenFolder(input.project, input.reportFolder, true, CReportSharedBase::kReportWindow, nullptr))
        return std::nullopt;
    FilterPreviewCount count;
    count.total = data.TotalRecords();
    if (!filter.IsOn(0)) {
        // The loader does not run without a condition: every record is a row.
        count.passing = count.total;
        return count;
    }
    auto hook = std::make_unique<ViewFilterHook>(filter, input.marks);
    // The switch must be read before the hook is moved into the data, because after the move hook
    // is empty.
    data.SetExcludeDump(hook->Switches().excludeDump);
    if (!data.SetViewFilter(std::move(hook)) || data.Load(progress) != 1)
        return std::nullopt;
    if (progress != nullptr && !progress->Report(100))
        return std::nullopt;
    count.passing = data.RowCount();
    return count;
}

}  // namespace lumo
