/*
 * Holds both reports and the current row pair, and counts each side's rows when constructed. Build
 * runs the record difference once through the job runner. It moves the blocks into m_items, the
 * vector m_alignment points at, so Step, GoToDifference, ChooseRow and CurrentItem see the new
 * blocks without a new alignment. ShownRow maps the pair to each list's row. CurrentStep turns
 * that row into a record and then its step.
 */
#include "ui/docs/CDiffStepTracerDoc.h"

#include "app/CLumoReport.h"
#include "app/ComparisonModes.h"
#include "compare/CMXTestReportDiff.h"
#include "platform/INotifier.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"

#include <exception>
#include <new>

namespace lumo::ui {

namespace {

// Resource text shown when the comparison throws bad_alloc.
constexpr int kTextOutOfMemory = 26022;

std::string NameWithComment(const CLumoReport& report)
{
    std::string text = report.ReportName();
    // The brackets appear only when the report has a comment.
    if (!report.Comment().empty())
        text += "[" + report.Comment() + "]";
    return text;
}

CMXReportDataEx* OpenData(CLumoReport& report)
{
    CMXReportDataMgr* manager = report.ReportData();
    return manager != nullptr && manager->IsOpen() ? &manager->Data() : nullptr;
}

}  // namespace

CDiffStepTracerDoc::CDiffStepTracerDoc(CLumoReport& report1, CLumoReport& report2)
    : m_reports{&report1, &report2}, m_title(TitleOf(report1, report2))
{
    // A side whose data is not open keeps count 0 and stays unfiltered.
    for (int side = 0; side < 2; ++side)
        if (CMXReportDataEx* data = OpenData(Report(side))) {
            m_counts[side] = static_cast<int64_t>(data->RowCount());
            m_filtered[side] = !data->RowsAreRecords();
        }
    // Replaces the alignment built with zero counts now that the counts are known. It still points
    // at m_items, which is empty until Build.
    m_alignment = DiffAlignment(m_items, m_counts[0], m_counts[1]);
}

std::string CDiffStepTracerDoc::TitleOf(const CLumoReport& report1, const CLumoReport& report2)
{
    return "ReportDiff: " + NameWithComment(report1) + " -- " + NameWithComment(report2);
}

CDiffStepTracerDoc::BuildOutcome CDiffStepTracerDoc::Build(IJobRunner& runner, INotifier& notifier,
                                                           const std::string& workFolder)
{
    // m_buildTried is set before any work, so no second comparison ever runs. A refused or
    // cancelled first build reports Failed on later calls.
    if (m_buildTried)
        return m_built ? BuildOutcome::Built : BuildOutcome::Failed;
    m_buildTried = true;
    CMXReportDataEx* data1 = OpenData(Report(0));
    CMXReportDataEx* data2 = OpenData(Report(1));
    // The question is asked only when the row counts call for it. A refusal returns before the
    // blocks or the current pair change.
    if (CMXTestReportDiff::NeedsConfirmation(m_counts[0], m_counts[1]) && !notifier.Ask(ResText(kTextConfirm)))
        return BuildOutcome::Refused;

    std::vector<CDiffItem> items;
    std::string error;
    bool exact = true;
    // Starts as a code other than finished, so a throw before Run returns cannot count as built.
    int result = CDiffEngineBase::kInputMissing;
    try {
        // The lambda captures the locals by reference and copies the items, exactness and message
        // out of diff before diff goes out of scope.
        result = runner.Run([&](IProgress& progress) {
            progress.SetTitle(ResText(kTextProgressTitle));
            progress.SetText(ResText(kTextProgress));
            CMXTestReportDiff diff;
            diff.SetWorkFolder(workFolder);
            // All rows of each side: the records its view filter lets through.
            diff.SetInputs(&Report(0).Project(), data1, 0, -1, &Report(1).Project(), data2, 0, -1);
            const int run = diff.Run(&progress, true);
            items = diff.Items();
            exact = diff.IsExact();
            error = diff.GetErrorMessage();
            return run;
        });
    } catch (const std::bad_alloc&) {
        error = ResText(kTextOutOfMemory);
    } catch (const std::exception& e) {
        error = e.what();
        result = CDiffEngineBase::kInputMissing;
    }
    // The blocks found are kept even when the comparison did not finish, and both lists go back to
    // row 0.
    m_items = std::move(items);
    m_exact = exact;
    m_current = {0, 0};
    if (result == CDiffEngineBase::kFinished) {
        m_built = true;
        return BuildOutcome::Built;
    }
    // A cancel counts whether the engine's result code or the runner reports it.
    if (result == CDiffEngineBase::kCancelled || runner.LastRunCancelled())
        return BuildOutcome::Cancelled;
    if (!error.empty())
        notifier.Message(error);
    return BuildOutcome::Failed;
}

int64_t CDiffStepTracerDoc::ShownRow(int side) const
{
    // Takes this side's half of the pair; the alignment turns a row past the end into the last
    // row.
    return m_alignment.ShownRow(side, side == 0 ? m_current.left : m_current.right);
}

bool CDiffStepTracerDoc::Step(bool forward)
{
    const DiffRowPair next = forward ? m_alignment.Next(m_current) : m_alignment.Previous(m_current);
    // At either end of the walk the stepper returns the same pair.
    if (next == m_current)
        return false;
    m_current = next;
    return true;
}

bool CDiffStepTracerDoc::GoToDifference(bool next)
{
    const std::optional<int64_t> item =
        next ? m_alignment.NextDifference(m_current) : m_alignment.PreviousDifference(m_current);
    if (!item)
        return false;
    // Moves both lists to the block's first rows, which on a side with no records is the record
    // before which the block stands.
    m_current = m_alignment.FirstRowsOf(*item);
    return true;
}

void CDiffStepTracerDoc::MoveToFirstStep(int limit)
{
    const DiffRowPair start = m_current;
    // Walks forward at most limit pairs and looks only for a step on the left side. If none is
    // found within the limit, or the walk ends, the starting pair comes back.
    for (int step = 0; step < limit; ++step) {
        if (CurrentStep(0))
            return;
        if (!Step(true))
            break;
    }
    m_current = start;
}

std::optional<RecordNumber> CDiffStepTracerDoc::RecordOfRow(int side, int64_t row) const
{
    CMXReportDataEx* data = OpenData(Report(side));
    // Rows are checked against this side's count before mapping to a record.
    if (data == nullptr || row < 0 || row >= RowCount(side))
        return std::nullopt;
    return data->RowToRecord(RowNumber(static_cast<uint64_t>(row)));
}

std::optional<StepLocation> CDiffStepTracerDoc::CurrentStep(int side) const
{
    const std::optional<RecordNumber> record = RecordOfRow(side, ShownRow(side));
    if (!record)
        return std::nullopt;
    // RecordOfRow found a record, so the data is open here.
    return LocateStep(*OpenData(Report(side)), *record);
}

}  // namespace lumo::ui
