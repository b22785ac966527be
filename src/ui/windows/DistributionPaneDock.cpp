/*
 * Shows, in a dock, the distribution of one comparison-list function's measurements in both
 * reports. ShowEntry reads both sides through DistributionPane on the job runner. The result then
 * feeds the histogram, a 3×6 figures table of count and percentiles per side, and a rich-text
 * block with the rank test and the list's adjusted verdict. m_entry and m_mode remember what is
 * shown, so ListChanged can either refresh the test text alone or empty the pane once the list no
 * longer matches. A time-unit change in the display settings updates the histogram and every text.
 * Clear starts every ShowEntry.
 */
#include "ui/windows/DistributionPaneDock.h"

#include "app/ComparisonModes.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "report/TimeText.h"
#include "ui/bridge/DisplaySettings.h"
#include "ui/bridge/JobRunner.h"
#include "ui/models/ComparisonListModel.h"
#include "ui/views/HistogramView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

namespace lumo::ui {

namespace {

constexpr int kTextTitle = 29423;
constexpr int kTextReading = 29424;
constexpr int kTextCancelled = 29400;
constexpr int kTextExecutionTime = 29010;
constexpr int kTextPeriod = 29011;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// Only positive shifts get an added "+"; zero and negative shifts take whatever TimeText returns.
QString ShiftText(int64_t shift, int unit)
{
    return (shift > 0 ? QStringLiteral("+") : QString()) + FromStd(TimeText(shift, unit, true));
}

// A whole U is shown with no decimals and any other U with one, so 42.0 gives "42" and 42.5 gives
// "42.5", using the locale's separator.
QString UText(double u) { return QLocale().toString(u, 'f', u == std::floor(u) ? 0 : 1); }

}  // namespace

DistributionPaneDock::DistributionPaneDock(const ComparisonModes& modes, JobRunner& runner, DisplaySettings& display,
                                           QWidget* parent)
    : QDockWidget(parent), m_modes(modes), m_runner(runner), m_display(display), m_histogram(new HistogramView),
      m_test(new QLabel)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_histogram, 1);

    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(14);
    figures->setVerticalSpacing(2);
    for (int row = 0; row < kFigureRows; ++row)
        for (int column = 0; column < kFigureColumns; ++column) {
            auto* cell = new QLabel;
            cell->setAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Row 0 and column 0 hold titles and are bold. Column 0 is left-aligned and the number
            // columns are right-aligned.
            if (row == 0 || column == 0) {
                QFont bold = cell->font();
                bold.setBold(true);
                cell->setFont(bold);
            }
            // Each side's row title takes that side's histogram colour. darker(100) leaves row 1's
            // colour unchanged, and row 2's is darkened by a factor of 1.4.
            if (row > 0 && column == 0) {
                QPalette palette = cell->palette();
                palette.setColor(QPalette::WindowText, HistogramView::SideColor(row - 1).darker(row == 1 ? 100 : 140));
                cell->setPalette(palette);
            }
            figures->addWidget(cell, row, column);
            m_figures[size_t(row)][size_t(column)] = cell;
        }
    // The stretch goes on a column past the last one, so the figures stay packed to the left.
    figures->setColumnStretch(kFigureColumns, 1);
    layout->addLayout(figures);
    m_test->setWordWrap(true);
    m_test->setTextFormat(Qt::RichText);
    m_test->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_test);
    setWidget(content);

    m_histogram->SetTimeUnit(display.TimeUnit());
    connect(&display, &DisplaySettings::timeUnitChanged, this, [this](int unit) {
        m_histogram->SetTimeUnit(unit);
        UpdateTexts();
    });
    // This starts the dock with the hint text in the histogram and all figures blank.
    Clear();
}

void DistributionPaneDock::Clear()
{
    m_pane.Clear();
    // An entry of -1 together with kModeNone marks that nothing is shown, which ListChanged relies
    // on to return early.
    m_entry = -1;
    m_mode = kModeNone;
    m_histogram->Clear();
    m_histogram->SetPlaceholderText(tr("Double-click a function in the comparison list to see the distribution of "
                                       "its measurements in both reports."));
    setWindowTitle(tr("Distribution"));
    UpdateTexts();
}

bool DistributionPaneDock::ShowEntry(int entry)
{
    // Clearing first means that a failed or cancelled read never leaves the previous function's
    // figures on screen.
    Clear();
    const auto& rows = m_modes.List().Rows();
    // With no mode or an out-of-range entry, the method returns false without even showing the
    // dock.
    if (m_modes.Mode() == kModeNone || entry < 0 || size_t(entry) >= rows.size())
        return false;
    const CFuncCompareListData& row = rows[size_t(entry)];
    // Side 0 is function1 in report #1's measurement table, and side 1 is function2 in report
    // #2's.
    const std::array<DistributionPane::Source, 2> sources{
        {{m_modes.MeasurementTable(0), row.function1}, {m_modes.MeasurementTable(1), row.function2}}};
    const int listMode = m_modes.ListMode();
    // The lambda returns 1 only when the pane was filled, so any other result covers both failure
    // and cancellation. LastRunCancelled tells the two apart below.
    const int shown = m_runner.Run([&](IProgress& progress) {
        progress.SetTitle(ResText(kTextTitle));
        progress.SetText(ResText(kTextReading));
        return m_pane.Show(sources, listMode, &progress) ? 1 : 0;
    });
    // The dock is shown and raised even on failure, so the reason written into the histogram can
    // be seen.
    show();
    raise();
    if (shown != 1) {
        m_pane.Clear();
        m_histogram->SetPlaceholderText(m_runner.LastRunCancelled()
                                            ? FromStd(ResText(kTextCancelled))
                                            : tr("The measurements of %1 could not be read.")
                                                  .arg(FromStd(row.functionText)));
        return false;
    }
    // The entry and mode are recorded only on success, so after a failure m_entry stays -1.
    m_entry = entry;
    m_mode = m_modes.Mode();
    setWindowTitle(tr("Distribution — %1").arg(FromStd(row.functionText)));
    m_histogram->SetData(m_pane.Histogram(), m_pane.Comparison().sides);
    UpdateTexts();
    return true;
}

void DistributionPaneDock::ListChanged()
{
    if (m_entry < 0)
        return;
    const auto& rows = m_modes.List().Rows();
    // The entry still matches only if the mode is unchanged, the index is still in range and that
    // row still names the same function on both sides. For example, a re-sorted list that puts
    // another function at m_entry empties the pane. A match refreshes just the test text, which
    // holds the list's verdicts.
    const bool same = m_modes.Mode() == m_mode && size_t(m_entry) < rows.size() &&
                      rows[size_t(m_entry)].function1 == m_pane.Function(0) &&
                      rows[size_t(m_entry)].function2 == m_pane.Function(1);
    if (same)
        UpdateTest();
    else
        Clear();
}

QString DistributionPaneDock::AxisTitle() const
{
    switch (m_mode) {
    case kModePeriod: return FromStd(ResText(kTextPeriod));
    case kModeSequence: return tr("Net time");
    // The default branch covers execution times and also kModeNone.
    default: return FromStd(ResText(kTextExecutionTime));
    }
}

void DistributionPaneDock::UpdateTexts()
{
    m_histogram->SetAxisTitle(AxisTitle());
    m_histogram->SetSideNames(tr("#1 %1").arg(FromStd(m_modes.Caption(0))),
                              tr("#2 %1").arg(FromStd(m_modes.Caption(1))));
    UpdateFigures();
    UpdateTest();
}

void DistributionPaneDock::UpdateFigures()
{
    // The titles are only marked for translation here and are translated through tr when used. The
    // empty first title is the corner cell. There are six entries, one per figure column.
    static const char* const kTitles[] = {"", QT_TR_NOOP("Count"), "p50", "p90", "p99", "p99.9"};
    const bool shown = m_pane.IsShown();
    for (int column = 0; column < kFigureColumns; ++column)
        m_figures[0][size_t(column)]->setText(shown ? tr(kTitles[column]) : QString());
    const int unit = m_display.TimeUnit();
    for (int side = 0; side < 2; ++side) {
        auto& cells = m_figures[size_t(side) + 1];
        const PercentileSummary& summary = m_pane.Comparison().sides[size_t(side)];
        const int64_t values[] = {summary.p50, summary.p90, summary.p99, summary.p999};
        cells[0]->setText(shown ? QStringLiteral("#%1").arg(side + 1) : QString());
        // Column 1 is the count and columns 2 to 5 are p50, p90, p99 and p99.9. A side with no
        // measurements shows its count of 0 and a dash in each percentile cell.
        cells[1]->setText(shown ? QLocale().toString(qulonglong(summary.count)) : QString());
        for (int i = 0; i < 4; ++i)
            cells[size_t(i) + 2]->setText(!shown ? QString()
                                          : summary.count == 0 ? QStringLiteral("–")
                                                               : FromStd(TimeText(values[i], unit, true)));
    }
}

void DistributionPaneDock::UpdateTest()
{
    QStringList lines;
    const SampleComparison& comparison = m_pane.Comparison();
    if (!m_pane.IsShown()) {
        m_test->clear();
        return;
    }
    if (!comparison.Tested()) {
        // Report #1 is named whenever its side is empty, even if both sides are.
        const int missing = comparison.sides[0].count == 0 ? 1 : 2;
        lines << tr("No rank test: report #%1 has no measurements of this function.").arg(missing);
    } else {
        const RankTest& test = comparison.test;
        lines << tr("Mann–Whitney U = %1, p = %2 (%3)")
                     .arg(UText(test.u), ComparisonListModel::PValueText(test.p),
                          test.exact ? tr("exact") : tr("normal approximation with tie correction"));
        lines << tr("Cliff's delta = %1, median shift = %2")
                     .arg(QString::asprintf("%+.3f", test.cliffsDelta),
                          ShiftText(comparison.medianShift, m_display.TimeUnit()));
        const auto& rows = m_modes.Significance().Rows();
        // The significance rows are used only when there is one per list row and an entry is
        // shown. Otherwise the adjusted line says that the list was not tested.
        const RowSignificance* judged =
            rows.size() == m_modes.List().Rows().size() && m_entry >= 0 ? &rows[size_t(m_entry)] : nullptr;
        if (judged == nullptr || !judged->Tested()) {
            lines << tr("Adjusted p and verdict: – (the comparison list was not tested)");
        } else {
            const QString verdict = judged->verdict == Verdict::kSlower ? tr("<b>slower</b>: report #2 takes longer")
                                    : judged->verdict == Verdict::kFaster
                                        ? tr("<b>faster</b>: report #2 takes less time")
                                        : tr("<b>no change</b>");
            lines << tr("Adjusted p = %1 (across the list) · verdict: %2")
                         .arg(ComparisonListModel::PValueText(judged->adjustedP), verdict);
        }
    }
    // The label is rich text, so the lines are joined with <br>. TestText turns this back into
    // newlines.
    m_test->setText(lines.join(QStringLiteral("<br>")));
}

QString DistributionPaneDock::FigureText(int row, int column) const
{
    // Out-of-range cells give an empty string.
    if (row < 0 || row >= kFigureRows || column < 0 || column >= kFigureColumns)
        return {};
    return m_figures[size_t(row)][size_t(column)]->text();
}

// The plain text is made by turning <br> into newlines and removing the bold tags, which are the
// only markup UpdateTest writes.
QString DistributionPaneDock::TestText() const
{
    QString text = m_test->text();
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    text.remove(QStringLiteral("<b>"));
    text.remove(QStringLiteral("</b>"));
    return text;
}

}  // namespace lumo::ui
