/*
 * Maintains the environment list and the report choices the selection offers. It prunes
 * environments whose folders are gone and adds a browsed folder by name. It also lists a
 * catalogue's reports with their first times and picks the two newest reports of the current
 * environment as the default pair.
 */
#include "app/ReportSelectionRules.h"

#include "project/CRAProfileMgr.h"
#include "project/CRAProject.h"
#include "project/ProjectPaths.h"
#include "project/CRAReportMgr.h"

#include <algorithm>
#include <exception>

namespace lumo {

void RemoveMissingEnvironments(CRAProfileMgr& list)
{
    // Walks from the end so a removal does not shift entries still to visit; an empty list starts
    // at -1 and skips the loop.
    for (int64_t index = int64_t(list.Count()) - 1; index >= 0; --index)
        if (!HostPathIsFolder(list.FolderAt(index)))
            list.RemoveAt(index);
}

BrowsedEnvironment AddBrowsedEnvironment(CRAProfileMgr& list, const std::string& folder)
{
    const std::string name = LastPathComponent(folder);
    // Names compare exactly, while the added folder is found again below through
    // SamePathIgnoringCase; when it is not found, the result keeps index -1.
    for (size_t index = 0; index < list.Count(); ++index)
        if (list.NameAt(int64_t(index)) == name)
            return {int(index), true};
    list.Add(name, folder);
    for (size_t index = 0; index < list.Count(); ++index)
        if (SamePathIgnoringCase(list.FolderAt(int64_t(index)), folder))
            return {int(index), false};
    return {};
}

std::vector<CatalogueChoice> CatalogueChoices(const CRAProfileMgr& list, int index)
{
    std::vector<CatalogueChoice> choices;
    if (index < 0 || size_t(index) >= list.Count())
        return choices;
    const std::string folder = list.FolderAt(index);
    const std::string name = FileTitle(folder);
    CRAReportMgr catalogue;
    const std::vector<CatalogueRow> rows = catalogue.OpenForSelection(folder, name);
    // Rows beyond the catalogue's entry count, and entries beyond the rows, are left out.
    for (size_t i = 0; i < rows.size() && i < catalogue.Count(); ++i) {
        const CatalogueEntry entry = catalogue.Entry(i);
        choices.push_back({{name, entry.path, rows[i].date, rows[i].comment}, entry.firstTime});
    }
    return choices;
}

std::pair<ReportChoice, ReportChoice> DefaultReportChoices(const CRAProject& project)
{
    const CRAProfileMgr& list = project.EnvironmentList();
    const int current = list.CurrentIndex();
    const int index = current >= 0 && size_t(current) < list.Count() ? current : 0;
    std::vector<CatalogueChoice> choices;
    try {
        choices = CatalogueChoices(list, index);
    } catch (const std::exception&) {
        return {};  // the dialog shows why when the user opens the environment
    }
    if (choices.empty())
        return {};
    // Newest first; of equal times the later catalogue entry counts as newer.
    std::vector<size_t> order(choices.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Example: first times 5, 9, 9 give the order 2, 1, 0, so entry 2 becomes #2 and entry 1
    // becomes #1.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return choices[a].firstTime > choices[b].firstTime || (choices[a].firstTime == choices[b].firstTime && a > b);
    });
    const ReportChoice& newest = choices[order[0]].choice;
    return {order.size() > 1 ? choices[order[1]].choice : newest, newest};
}

}  // namespace lumo
