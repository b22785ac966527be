/*
 * Builds and evaluates the function comparison list. Fill pairs the functions of matching sources
 * by shown name and keeps both projects only when it succeeds. Evaluate, which works on the rows
 * Fill left, queries each report's statistics for every row and derives visibility, the difference
 * flag, the per-value grades, the colour and the display texts. StatisticsText formats one
 * report's average, minimum, maximum and count with the mode's resource format.
 */
#include "compare/CFuncCompareList.h"

#include "compare/CLumoCompareSettings.h"
#include "compare/IFunctionStatistics.h"
#include "platform/ResourceTexts.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectPaths.h"
#include "report/TimeText.h"

#include <exception>

namespace lumo {
namespace {

constexpr int kExecutionTimeRowText = 29012;  // "%s %s %s %s": average, minimum, maximum, count
constexpr int kPeriodRowText = 29013;

std::vector<CRAFuncProp*> FunctionsOfSource(const CRAProject& project, SourceKey key)
{
    // A key with no source in the project yields an empty list, so that source contributes no
    // rows.
    const CRASourceProp* source = project.FindSource(SourceNumber(key.Value()));
    return source != nullptr ? source->Functions() : std::vector<CRAFuncProp*>();
}

}  // namespace

std::string StatisticsText(int mode, const FunctionStatistics& statistics, int timeUnit)
{
    return ResFormat(mode == CFuncCompareList::kExecutionTimeMode ? kExecutionTimeRowText : kPeriodRowText,
                     {TimeText(statistics.values[0], timeUnit, true), TimeText(statistics.values[1], timeUnit, true),
                      TimeText(statistics.values[2], timeUnit, true), std::to_string(statistics.count)});
}

void CFuncCompareList::Clear()
{
    m_rows.clear();
    m_project1 = nullptr;
    m_project2 = nullptr;
}

bool CFuncCompareList::Fill(const CRAProject* project1, const CRAProject* project2)
{
    Clear();
    if (project1 == nullptr || project2 == nullptr)
        return false;
    // Any exception while filling discards the rows made so far, so a failed Fill never leaves a
    // partial list.
    try {
        FillFrom(*project1, *project2);
    } catch (const std::exception&) {
        Clear();
        return false;
    }
    m_project1 = project1;
    m_project2 = project2;
    return true;
}

void CFuncCompareList::FillFrom(const CRAProject& project1, const CRAProject& project2)
{
    const CRATestEnv* env = project1.FirstTestEnv();
    if (env == nullptr)
        return;
    for (const auto& source : env->Sources()) {
        const std::vector<CRAFuncProp*> list1 = FunctionsOfSource(project1, source->Key());
        // list2 is a local vector, so erasing taken functions only removes them from this search
        // and does not offer them to later report #1 functions.
        std::vector<CRAFuncProp*> list2 = FunctionsOfSource(project2, source->Key());
        for (CRAFuncProp* function1 : list1) {
            if (function1 == nullptr)
                continue;
            // A taken function leaves the list; the one moving into its place
            // is passed over, and later namesakes give further rows.
            for (size_t i = 0; i < list2.size(); ++i) {
                CRAFuncProp* function2 = list2[i];
                if (function2 == nullptr || function2->ShownName() != function1->ShownName())
                    continue;
                CFuncCompareListData row;
                row.function1 = function1;
                row.function2 = function2;
                m_rows.push_back(std::move(row));
                // Erasing while i still advances: with list2 = [f, f, g] and function1 named f, i
                // = 0 takes the first f and the list becomes [f, g]; i = 1 then looks at g.
                list2.erase(list2.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

void CFuncCompareList::Evaluate(int mode, const IFunctionStatistics& report1, const IFunctionStatistics& report2,
                                const CLumoCompareSettings& settings, int timeUnit)
{
    for (CFuncCompareListData& row : m_rows) {
        // Statistics are cleared before each Get and again if Get fails, so a report without
        // values contributes count 0 and zero values.
        row.statistics1 = {};
        row.statistics2 = {};
        if (!report1.Get(*row.function1, mode, row.statistics1))
            row.statistics1 = {};
        if (!report2.Get(*row.function2, mode, row.statistics2))
            row.statistics2 = {};
        row.shown = row.statistics1.count != 0 || row.statistics2.count != 0;
        // differs compares all three values at once, while the grades judge each value separately.
        row.differs = row.statistics1.values == row.statistics2.values ? 0 : 1;
        // With markSmall and smallLimit 100, averages of 500 and 450 differ by 50 and grade small.
        // If the minimums also differ by 2000 with markLarge and largeLimit 1000, that grade is
        // large, and RowGrade then makes the whole row large.
        for (size_t v = 0; v < row.grades.size(); ++v)
            row.grades[v] = settings.Grade(
                CLumoCompareSettings::Difference(row.statistics1.values[v], row.statistics2.values[v]));
        const CFuncCompareListData::Grade grade = row.RowGrade();
        row.coloured = grade != CFuncCompareListData::Grade::kNone ? 1 : 0;
        // An ungraded row gets colour 0 and coloured 0; the colour is taken from the settings only
        // for a small or large row.
        row.colour = grade == CFuncCompareListData::Grade::kLarge   ? settings.largeColor
                     : grade == CFuncCompareListData::Grade::kSmall ? settings.smallColor
                                                                    : 0;
        const CRASourceProp* source = row.function1->Source();
        // Only the last path component of the path recorded for report #1's source is shown. It is
        // empty when the function has no source.
        row.sourceText = source != nullptr ? LastPathComponent(source->RecordedPath()) : std::string();
        row.functionText = row.function1->ShownName();
        row.text1 = StatisticsText(mode, row.statistics1, timeUnit);
        row.text2 = StatisticsText(mode, row.statistics2, timeUnit);
    }
}

}  // namespace lumo
