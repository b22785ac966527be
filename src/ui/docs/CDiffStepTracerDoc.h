#pragma once
// The difference step tracer's document: both reports, the blocks of their
// record difference and the pair of current rows. Building the difference
// counts both reports' records, asks before a large comparison, runs it on a
// worker behind a progress window and keeps its blocks; a refused,
// cancelled or failed comparison leaves the lists unaligned (no blocks, or
// those found). Each list shows its report's rows: the records that pass
// the report's view filter when one is in force, else every record; the
// record difference aligns those rows.

#include "ui/docs/DiffAlignment.h"
#include "report/RecordNumber.h"
#include "ui/docs/RecordStep.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo {
class CLumoReport;
class IJobRunner;
class INotifier;
}  // namespace lumo

namespace lumo::ui {

class CDiffStepTracerDoc {
public:
    // Resource texts of the comparison.
    static constexpr int kTextConfirm = 26020;
    static constexpr int kTextProgressTitle = 29021;
    static constexpr int kTextProgress = 29022;

    enum class BuildOutcome { Built, Refused, Cancelled, Failed };

    // The same report may stand on both sides.
    CDiffStepTracerDoc(CLumoReport& report1, CLumoReport& report2);
    CDiffStepTracerDoc(const CDiffStepTracerDoc&) = delete;
    CDiffStepTracerDoc& operator=(const CDiffStepTracerDoc&) = delete;

    // "ReportDiff: name1[comment1] -- name2[comment2]" (no brackets without a comment).
    static std::string TitleOf(const CLumoReport& report1, const CLumoReport& report2);
    const std::string& Title() const { return m_title; }

    CLumoReport& Report(int side) const { return *m_reports[side & 1]; }
    // The rows of a side's list (0 when its report data is not open).
    int64_t RowCount(int side) const { return m_counts[side & 1]; }
    // Whether a side's rows are its records passed through a view filter.
    bool IsFiltered(int side) const { return m_filtered[side & 1]; }
    // The record a row of a side's list shows.
    std::optional<RecordNumber> RecordOfRow(int side, int64_t row) const;

    // Builds the record difference once; messages and the question go to
    // the notifier. Work files go to the folder (the settings folder when empty).
    BuildOutcome Build(IJobRunner& runner, INotifier& notifier, const std::string& workFolder = {});
    bool IsBuilt() const { return m_built; }
    // False when the comparison hit its work limit: the blocks are a valid
    // difference, but not the shortest one.
    bool IsExact() const { return m_exact; }
    const std::vector<CDiffItem>& Items() const { return m_items; }
    const DiffAlignment& Alignment() const { return m_alignment; }

    // The current rows (a side waiting past its end stands at its count).
    DiffRowPair Current() const { return m_current; }
    void SetCurrent(DiffRowPair pair) { m_current = pair; }
    // The row a list shows as current on a side; -1 for an empty list.
    int64_t ShownRow(int side) const;
    // A row chosen in one list: the pair that shows it.
    void ChooseRow(int side, int64_t row) { m_current = m_alignment.PairOfRow(side, row); }
    // The block of the current rows, else -1.
    int64_t CurrentItem() const { return m_alignment.CurrentItem(m_current); }

    // F10 / Shift+F10: true when the rows moved.
    bool Step(bool forward);
    // 10592 / 10593: the first rows of the next or previous block; false
    // (nothing moves) at the last or first block.
    bool GoToDifference(bool next);

    // Where the tracer opens: the first pair whose left record has a step
    // (within `limit` steps of the walk), so that the source views show
    // something; else the pair stays.
    void MoveToFirstStep(int limit = 256);

    // The step of the current row of a side, if the record has one.
    std::optional<StepLocation> CurrentStep(int side) const;

private:
    CLumoReport* m_reports[2];
    int64_t m_counts[2] = {0, 0};
    bool m_filtered[2] = {false, false};
    std::string m_title;
    std::vector<CDiffItem> m_items;
    DiffAlignment m_alignment{m_items, 0, 0};
    bool m_built = false;
    bool m_exact = true;
    bool m_buildTried = false;
    DiffRowPair m_current{0, 0};
};

}  // namespace lumo::ui
