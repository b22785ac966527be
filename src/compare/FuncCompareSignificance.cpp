/*
 * Tests, for each shown row of the function comparison list, whether the two reports' measurements
 * of its functions differ. Evaluate first gives each distinct function on each side a dense group
 * number and registers the table keys of its measured steps under that group. BuildBothSides then
 * sorts both tables into groups in one pass each, running them in parallel. Each shown row then
 * compares its two groups, and Judge adjusts the tested p-values across the list and sets
 * verdicts. Judge can run again alone on the stored comparisons.
 */
#include "compare/FuncCompareSignificance.h"

#include "analysis/BenjaminiHochberg.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/SortedMeasurementGroups.h"
#include "compare/CFuncCompareList.h"
#include "compare/FunctionMeasurements.h"
#include "compare/ScaledProgress.h"
#include "project/CRAFuncProp.h"

#include <array>
#include <atomic>
#include <exception>
#include <thread>
#include <unordered_map>

namespace lumo {
namespace {

// The distinct functions of one side of the list, each a group of the keys
// of its measured steps.
struct SideGroups {
    std::unordered_map<const CRAFuncProp*, uint32_t> groupOfFunction;
    SortedMeasurementGroups::GroupOfKey groupOfKey;

    uint32_t GroupOf(const CRAFuncProp* function, const CFuncPeriodData& table, int mode)
    {
        // A new function gets the next number, so groups run 0..Count()-1 in first-seen order. A
        // repeated function keeps its number and its keys are added once: rows with functions A,
        // B, A give 0, 1, 0.
        auto [at, added] = groupOfFunction.try_emplace(function, uint32_t(groupOfFunction.size()));
        if (added)
            for (uint16_t number : MeasuredStepNumbers(*function, mode))
                groupOfKey.emplace(table.Key(function->Key().Value(), number), at->second);
        return at->second;
    }
    uint32_t Count() const { return uint32_t(groupOfFunction.size()); }
};

// Answers the worker's progress with the calling thread's last answer.
class CancelFlag : public IProgress {
public:
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
    // The worker's Build polls this, so a cancel set by either thread stops it at its next report.
    bool Report(int) override { return !cancelled.load(); }
    std::atomic<bool> cancelled{false};
};

// Reports to the whole and remembers a cancel for the worker.
class ForwardingProgress : public ScaledProgress {
public:
    ForwardingProgress(IProgress& whole, CancelFlag& flag) : ScaledProgress(whole, 0, 90), m_flag(flag) {}
    bool Report(int percent) override
    {
        // A failure or cancel on the worker also stops the calling thread's build. A cancel from
        // the whole progress sets the flag so the worker stops too. Reports are scaled into 0..90,
        // leaving 90..100 for Evaluate's row loop.
        const bool goOn = !m_flag.cancelled.load() && ScaledProgress::Report(percent);
        if (!goOn)
            m_flag.cancelled = true;
        return goOn;
    }

private:
    CancelFlag& m_flag;
};

// Both reports' tables at once, report #2's on a worker thread: the two
// passes share only the tables' read mutex, taken once per block of
// records. The calling thread keeps the progress; a cancel stops both.
bool BuildBothSides(std::array<SortedMeasurementGroups, 2>& values, std::array<CFuncPeriodData*, 2> tables,
                    const std::array<SideGroups, 2>& sides, IProgress& whole)
{
    CancelFlag flag;
    ForwardingProgress forward(whole, flag);
    bool second = false;
    std::thread worker([&] {
        try {
            // second is captured by reference and read only after join, so the calling thread
            // never sees it mid-write.
            second = values[1].Build(*tables[1], sides[1].groupOfKey, sides[1].Count(), &flag);
        } catch (const std::exception&) {  // no memory for the buffer
            second = false;
        }
        if (!second)
            flag.cancelled = true;
    });
    const bool first = values[0].Build(*tables[0], sides[0].groupOfKey, sides[0].Count(), &forward);
    // Without this the worker would keep building a side whose result is discarded, and join would
    // wait for it.
    if (!first)
        flag.cancelled = true;
    worker.join();
    return first && second;
}

}  // namespace

bool FuncCompareSignificance::Evaluate(const CFuncCompareList& list, int mode, CFuncPeriodData& table1,
                                       CFuncPeriodData& table2, const SignificanceSettings& settings,
                                       IProgress* progress)
{
    // Every row starts untested, so hidden rows stay kNotTested and results line up with the
    // list's rows by index.
    m_rows.assign(list.Rows().size(), RowSignificance{});
    std::array<SideGroups, 2> sides;
    std::vector<std::array<uint32_t, 2>> groupsOfRow(list.Rows().size());
    for (size_t r = 0; r < list.Rows().size(); ++r) {
        const CFuncCompareListData& row = list.Rows()[r];
        // Hidden rows keep groups {0, 0}, but the loop below skips them before reading those
        // groups.
        if (row.shown)
            groupsOfRow[r] = {sides[0].GroupOf(row.function1, table1, mode), sides[1].GroupOf(row.function2, table2, mode)};
    }
    NullProgress quiet;
    IProgress& whole = progress ? *progress : quiet;
    std::array<SortedMeasurementGroups, 2> values;
    if (!BuildBothSides(values, {&table1, &table2}, sides, whole)) {
        m_rows.clear();
        return false;
    }
    try {
        for (size_t r = 0; r < m_rows.size(); ++r) {
            if (!list.Rows()[r].shown)
                continue;
            // Maps the row position onto 90..99: row 5 of 10 reports 95.
            if (!whole.Report(90 + int(r * 10 / m_rows.size()))) {
                m_rows.clear();
                return false;
            }
            SortedMeasurementGroups::Group first = values[0].Values(groupsOfRow[r][0]);
            SortedMeasurementGroups::Group second = values[1].Values(groupsOfRow[r][1]);
            m_rows[r].comparison = CompareSamples(first, second);
        }
    } catch (const std::exception&) {  // a value file that cannot be read
        m_rows.clear();
        return false;
    }
    Judge(settings);
    return true;
}

void FuncCompareSignificance::Judge(const SignificanceSettings& settings)
{
    std::vector<double> pValues;
    std::vector<size_t> tested;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_rows[r].comparison.Tested())
            continue;
        tested.push_back(r);
        pValues.push_back(m_rows[r].comparison.test.p);
    }
    // adjusted[t] belongs to pValues[t], so tested[t] finds its row.
    const std::vector<double> adjusted = AdjustBenjaminiHochberg(pValues);
    for (RowSignificance& row : m_rows) {
        // Reset every row first so rows without a test lose any verdict from an earlier Judge.
        row.adjustedP = 1;
        row.verdict = Verdict::kNotTested;
    }
    for (size_t t = 0; t < tested.size(); ++t) {
        RowSignificance& row = m_rows[tested[t]];
        row.adjustedP = adjusted[t];
        // The verdict combines the adjusted p-value with the effect size, Cliff's delta, under the
        // settings.
        row.verdict = settings.Judge(row.adjustedP, row.comparison.test.cliffsDelta);
    }
}

}  // namespace lumo
