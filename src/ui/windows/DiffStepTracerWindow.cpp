/*
 * Builds the two-report difference tracer: two SourcePanels side by side above, and below a
 * DiffListView beside a CoveragePane, all over one m_doc and one m_coverage. Open fills it: it
 * builds the document, gives both models their rows, moves to the first step and then builds
 * coverage. Coverage marks reach the panels through SetMarker callbacks. RunCommand maps alternate
 * ids to canonical ones, then moves the document or changes the shared display settings. It ends
 * every command with UpdateActions, which sets enabled and checked states again and rebuilds the
 * bar text.
 */
#include "ui/windows/DiffStepTracerWindow.h"

#include "app/CLumoReport.h"
#include "ui/models/RecordListModel.h"
#include "ui/views/DiffListView.h"
#include "ui/windows/CoveragePane.h"
#include "ui/windows/Icons.h"
#include "ui/windows/Shell.h"
#include "ui/windows/SourcePanel.h"
#include "ui/windows/TracerBar.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <algorithm>

namespace lumo::ui {

namespace {

// A command id with its menu text, marked for translation in the DiffStepTracerWindow context so
// that tr() in the window finds it.
struct Choice {
    int command;
    const char* text;
};
// UpdateActions picks the entry at index RecordDisplay() clamped to 0..3, so this order follows
// the display setting's values.
const Choice kTimeDisplays[] = {{DiffStepTracerWindow::kCmdRelativeTime, QT_TRANSLATE_NOOP("DiffStepTracerWindow", "Relative Time")},
                                {DiffStepTracerWindow::kCmdDateTime, QT_TRANSLATE_NOOP("DiffStepTracerWindow", "Date and Time")},
                                {DiffStepTracerWindow::kCmdRelativeAndClock,
                                 QT_TRANSLATE_NOOP("DiffStepTracerWindow", "Relative Time [Clock Time]")},
                                {DiffStepTracerWindow::kCmdRelativeAndDateTime,
                                 QT_TRANSLATE_NOOP("DiffStepTracerWindow", "Relative Time [Date and Time]")}};
const Choice kStepColumns[] = {{DiffStepTracerWindow::kCmdStepNumbers, QT_TRANSLATE_NOOP("DiffStepTracerWindow", "Step Numbers")},
                               {DiffStepTracerWindow::kCmdStepTexts, QT_TRANSLATE_NOOP("DiffStepTracerWindow", "Step Texts")}};
const Choice kRadixes[] = {{DiffStepTracerWindow::kCmdDecimalIds, QT_TRANSLATE_NOOP("DiffStepTracerWindow", "Decimal Identifiers")},
                           {DiffStepTracerWindow::kCmdHexadecimalIds,
                            QT_TRANSLATE_NOOP("DiffStepTracerWindow", "Hexadecimal Identifiers")}};

// Side 1 of a report named "B" gives "#2 B".
QString SideName(int side, const CLumoReport& report)
{
    return QStringLiteral("#%1 %2").arg(side + 1).arg(QString::fromStdString(report.ReportName()));
}

}  // namespace

DiffStepTracerWindow::DiffStepTracerWindow(Shell& shell, CLumoReport& report1, CLumoReport& report2, QWidget* parent)
    : StepTracerWindow(shell, parent),
      m_doc(report1, report2),
      m_list(new DiffListView(this)),
      m_coveragePane(new CoveragePane(this)),
      m_lower(new QSplitter(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("DiffStepTracer"));
    setWindowTitle(QString::fromStdString(m_doc.Title()));
    // The two panels share a horizontal splitter, side 0 on the left.
    auto* sides = new QSplitter(Qt::Horizontal, this);
    for (int side = 0; side < 2; ++side) {
        CLumoReport& report = m_doc.Report(side);
        m_models[side] = std::make_unique<RecordListModel>(report, shell.app.EnvSettings().ColorColumns());
        m_models[side]->SetOptions(shell.display.RecordOptions());
        m_panels[side] = new SourcePanel(shell, report, SideName(side, report), sides);
        m_panels[side]->SetDocumentTitle(m_doc.Title());
        // The callback runs for each file and turns that side's coverage line marks into
        // source-view marks: kLost becomes Lost, any other change Gained. It reads m_coverage at
        // call time, so the panels get new marks after RefreshMarks.
        m_panels[side]->SetMarker(
            [this, side](const std::string& file) {
                std::vector<SourceView::Mark> marks;
                for (const LineMark& mark : m_coverage.MarksOf(side, file))
                    marks.push_back({mark.line, mark.change == CoverageChange::kLost ? SourceView::MarkKind::Lost
                                                                                     : SourceView::MarkKind::Gained});
                return marks;
            },
            CoveragePane::LostText(), CoveragePane::GainedText());
        sides->addWidget(m_panels[side]);
    }
    m_lower->addWidget(m_list);
    m_lower->addWidget(m_coveragePane);
    // On resize the list takes the extra width and the coverage pane keeps its size. 700 and 340
    // are the starting widths in pixels.
    m_lower->setStretchFactor(0, 1);
    m_lower->setStretchFactor(1, 0);
    m_lower->setSizes({700, 340});
    SetFrame(sides, m_lower);
    CreateActions();
    // A chosen function shows its first change on side 0 and the partner line on side 1. A
    // function without a first change does nothing.
    connect(m_coveragePane, &CoveragePane::functionChosen, this, [this](const FunctionCoverage* function) {
        if (const std::optional<StepLocation> change = m_coverage.FirstChange(*function))
            ShowCoverageChange(0, *change);
    });
    // A row picked in either list becomes that side's current row, shown without a jump.
    connect(m_list, &DiffListView::rowChosen, this, [this](int side, qint64 row) {
        m_doc.ChooseRow(side, row);
        ShowCurrent(side, false);
    });
    // A clicked difference moves to the first rows of that alignment item and shows them with the
    // Third placement.
    connect(m_list, &DiffListView::differenceClicked, this, [this](qint64 item) {
        m_doc.SetCurrent(m_doc.Alignment().FirstRowsOf(item));
        ShowCurrent(0, true);
    });
}

DiffStepTracerWindow::~DiffStepTracerWindow()
{
    // The lists let go of the models before they go.
    delete m_list;
    m_list = nullptr;
}

// Maps the alternate ids onto the named commands so that RunCommand handles both alike. Other ids
// pass unchanged.
int DiffStepTracerWindow::CanonicalCommand(int command) const
{
    switch (command) {
    case 10478: return kCmdStepNumbers;
    case 10479: return kCmdStepTexts;
    case 10480: return kCmdDecimalIds;
    case 10481: return kCmdHexadecimalIds;
    default: return command;
    }
}

void DiffStepTracerWindow::CreateActions()
{
    AddAction(kCmdStepNext, tr("Next Step"), QKeySequence(Qt::Key_F10), icons::StepForward());
    AddAction(kCmdStepPrevious, tr("Previous Step"), QKeySequence(Qt::SHIFT | Qt::Key_F10), icons::StepBack());
    AddAction(kCmdNextDifference, tr("Next Difference"), QKeySequence(Qt::ALT | Qt::Key_Down), icons::NextDifference());
    AddAction(kCmdPreviousDifference, tr("Previous Difference"), QKeySequence(Qt::ALT | Qt::Key_Up),
              icons::PreviousDifference());
    // These toggles are checkable. UpdateActions sets their checks from the real state after each
    // command.
    AddAction(kCmdToggleTrees, tr("Function Trees"), QKeySequence(Qt::CTRL | Qt::Key_T), icons::FunctionTree())
        ->setCheckable(true);
    AddAction(kCmdNextCoverageChange, tr("Next Coverage Change"), QKeySequence(Qt::CTRL | Qt::Key_J),
              icons::NextCoverageChange());
    AddAction(kCmdToggleCoverage, tr("Coverage Pane"), QKeySequence())->setCheckable(true);
    // Each group gets its own QActionGroup, which is exclusive by default, so checking one choice
    // unchecks the others in that group.
    for (const auto& group : {std::vector<Choice>(std::begin(kTimeDisplays), std::end(kTimeDisplays)),
                              std::vector<Choice>(std::begin(kStepColumns), std::end(kStepColumns)),
                              std::vector<Choice>(std::begin(kRadixes), std::end(kRadixes))}) {
        auto* exclusive = new QActionGroup(this);
        for (const Choice& choice : group)
            exclusive->addAction(AddAction(choice.command, tr(choice.text), QKeySequence()))->setCheckable(true);
    }
    // The filter actions start disabled until FollowFilterActions ties them to the actions it is
    // given.
    AddAction(kCmdFilterReport1, tr("Filter Report #1…"), QKeySequence())->setEnabled(false);
    AddAction(kCmdFilterReport2, tr("Filter Report #2…"), QKeySequence())->setEnabled(false);
    Bar()->SetActions({Action(kCmdPreviousDifference), Action(kCmdNextDifference), nullptr, Action(kCmdStepPrevious),
                       Action(kCmdStepNext), nullptr, Action(kCmdNextCoverageChange), nullptr,
                       Action(kCmdToggleTrees)});
    // Sets the first checks and enabled states.
    UpdateActions();
}

// Each filter action copies the enabled state of the given action now and on every later change.
// The connection uses the window's own action as its context, so it ends when that action goes.
void DiffStepTracerWindow::FollowFilterActions(QAction* filter1, QAction* filter2)
{
    QAction* mine[2] = {Action(kCmdFilterReport1), Action(kCmdFilterReport2)};
    QAction* main[2] = {filter1, filter2};
    for (int side = 0; side < 2; ++side) {
        auto follow = [own = mine[side], other = main[side]] { own->setEnabled(other->isEnabled()); };
        connect(main[side], &QAction::changed, mine[side], follow);
        follow();
    }
}

void DiffStepTracerWindow::Open()
{
    // The document is built with the shell's runner and notifier before the row counts are read
    // below.
    m_doc.Build(m_shell.runner, m_shell.notifier);
    for (int side = 0; side < 2; ++side)
        m_models[side]->SetRows({0, m_doc.RowCount(side), false});
    m_list->SetContent(&m_doc, m_models[0].get(), m_models[1].get());
    // The document moves to the first step before it is shown. Coverage is built last, once the
    // records are already on screen.
    m_doc.MoveToFirstStep();
    ShowCurrent(0, false);
    BuildCoverage();
}

void DiffStepTracerWindow::BuildCoverage()
{
    // Only a built coverage fills the pane's list. A cancelled or failed build leaves a note
    // saying why.
    switch (m_coverage.Build(m_doc.Report(0), m_doc.Report(1), m_shell.runner, m_shell.notifier)) {
    case DiffCoverage::BuildOutcome::Built: m_coveragePane->Show(m_coverage); break;
    case DiffCoverage::BuildOutcome::Cancelled:
        m_coveragePane->ShowNote(tr("Coverage not compared: the function analysis was cancelled"));
        break;
    case DiffCoverage::BuildOutcome::Failed:
        m_coveragePane->ShowNote(tr("Coverage not compared: the function analysis failed"));
        break;
    }
    // Marks are refreshed whatever the outcome, so the panels match m_coverage.
    for (SourcePanel* panel : m_panels)
        panel->RefreshMarks();
    UpdateActions();
}

int DiffStepTracerWindow::FocusedSide() const
{
    QWidget* focus = focusWidget();
    // Side 1 only when focus is inside the right panel. Anything else, including no focus widget,
    // counts as side 0.
    return focus != nullptr && m_panels[1]->isAncestorOf(focus) ? 1 : 0;
}

void DiffStepTracerWindow::ShowCoverageChange(int side, const StepLocation& location)
{
    m_panels[side]->ShowStep(location);
    // The other panel moves only when coverage knows a partner for this location.
    if (const std::optional<StepLocation> partner = m_coverage.PartnerOf(side, location))
        m_panels[1 - side]->ShowStep(*partner);
}

void DiffStepTracerWindow::RunCommand(int command)
{
    DisplaySettings& display = m_shell.display;
    // Alternate ids are mapped first, so both ids of a choice reach the same case.
    switch (CanonicalCommand(command)) {
    case kCmdStepNext:
    case kCmdStepPrevious:
        // Views move only if the document stepped. UpdateActions still runs below either way.
        if (m_doc.Step(command == kCmdStepNext))
            ShowCurrent(0, false);
        break;
    case kCmdNextDifference:
    case kCmdPreviousDifference:
        // Differences are shown with jump placement and steps without, so a difference lands at a
        // fixed spot in the list.
        if (m_doc.GoToDifference(command == kCmdNextDifference))
            ShowCurrent(0, true);
        break;
    // These cases write the shared display settings rather than this window's models.
    case kCmdRelativeAndDateTime: display.SetRecordDisplay(DisplaySettings::kRelativeAndDateTime); break;
    case kCmdRelativeAndClock: display.SetRecordDisplay(DisplaySettings::kRelativeAndClock); break;
    case kCmdRelativeTime: display.SetRecordDisplay(DisplaySettings::kRelativeTime); break;
    case kCmdDateTime: display.SetRecordDisplay(DisplaySettings::kDateTime); break;
    case kCmdStepNumbers: display.SetOption(DisplaySettings::kStepTextOption, 0); break;
    case kCmdStepTexts: display.SetOption(DisplaySettings::kStepTextOption, 1); break;
    case kCmdDecimalIds: display.SetOption(DisplaySettings::kHexadecimalOption, 0); break;
    case kCmdHexadecimalIds: display.SetOption(DisplaySettings::kHexadecimalOption, 1); break;
    // Filter commands are passed on through mainCommand with fixed ids.
    case kCmdFilterReport1: emit mainCommand(10601); break;
    case kCmdFilterReport2: emit mainCommand(10602); break;
    case kCmdToggleTrees:
        for (SourcePanel* panel : m_panels)
            panel->ToggleTree();
        break;
    case kCmdNextCoverageChange: {
        // The search starts from the focused panel's shown file and selected line.
        const int side = FocusedSide();
        SourcePanel* panel = m_panels[side];
        if (const std::optional<StepLocation> next =
                m_coverage.NextChange(side, panel->ShownFile(), panel->SelectedLine()))
            ShowCoverageChange(side, *next);
        break;
    }
    // isVisibleTo(this) ignores whether the window itself is shown, so the toggle works from the
    // pane's own visibility.
    case kCmdToggleCoverage: m_coveragePane->setVisible(!m_coveragePane->isVisibleTo(this)); break;
    default: break;
    }
    UpdateActions();
}

void DiffStepTracerWindow::ShowCurrent(int leadSide, bool jump)
{
    // A jump places the current row with Third placement; otherwise it is only kept in sight.
    m_list->ShowCurrent(leadSide, jump ? DiffListView::Placement::Third : DiffListView::Placement::InSight);
    // Each panel shows its own side's step when that side has one.
    for (int side = 0; side < 2; ++side)
        if (const std::optional<StepLocation> step = m_doc.CurrentStep(side))
            m_panels[side]->ShowStep(*step);
    UpdateActions();
}

void DiffStepTracerWindow::UpdateActions()
{
    const DiffRowPair current = m_doc.Current();
    const DiffAlignment& alignment = m_doc.Alignment();
    Action(kCmdNextDifference)->setEnabled(alignment.NextDifference(current).has_value());
    Action(kCmdPreviousDifference)->setEnabled(alignment.PreviousDifference(current).has_value());
    const DisplaySettings& display = m_shell.display;
    // Clamping keeps an out-of-range display value inside the four entries: 7 checks entry 3, and
    // -1 checks entry 0.
    Action(kTimeDisplays[std::clamp(display.RecordDisplay(), 0, 3)].command)->setChecked(true);
    // Only the value 1 checks texts (or hexadecimal). Any other value checks the other choice.
    Action(display.Option(DisplaySettings::kStepTextOption) == 1 ? kCmdStepTexts : kCmdStepNumbers)->setChecked(true);
    Action(display.Option(DisplaySettings::kHexadecimalOption) == 1 ? kCmdHexadecimalIds : kCmdDecimalIds)
        ->setChecked(true);
    // The tree check follows panel 0 only, while the toggle flips both panels together.
    Action(kCmdToggleTrees)->setChecked(!m_panels[0]->TreeCollapsed());
    const CoverageCounts& coverage = m_coverage.Difference().Totals();
    // "Next Coverage Change" needs a built coverage with at least one change.
    Action(kCmdNextCoverageChange)->setEnabled(m_coverage.IsBuilt() && coverage.HasChanges());
    Action(kCmdToggleCoverage)->setChecked(m_coveragePane->isVisibleTo(this));
    UpdateBar();
}

void DiffStepTracerWindow::UpdateBar()
{
    // The state reads "Not compared" before a build, then "do not differ" for zero items. At item
    // 2 of 12 it reads "Difference 3 of 12", and with no current item it gives the total.
    const qint64 items = qint64(m_doc.Items().size());
    const qint64 item = m_doc.CurrentItem();
    QString state;
    if (!m_doc.IsBuilt())
        state = tr("Not compared: the records are shown without alignment");
    else if (items == 0)
        state = tr("The reports do not differ");
    else if (item >= 0)
        state = tr("Difference %1 of %2").arg(QLocale().toString(item + 1)).arg(QLocale().toString(items));
    else
        state = tr("%1 differences").arg(QLocale().toString(items));
    // The note is appended whenever a built alignment is not exact.
    if (m_doc.IsBuilt() && !m_doc.IsExact())
        state += tr(" (approximate: not the shortest, work limit reached)");
    QStringList rows;
    for (int side = 0; side < 2; ++side) {
        const qint64 row = m_doc.ShownRow(side);
        // A negative shown row reads as an en dash. Row 4 of 100 reads "record 5 of 100".
        const QString shown = row >= 0 ? QLocale().toString(row + 1) : QStringLiteral("–");
        const QString count = QLocale().toString(m_doc.RowCount(side));
        if (!m_doc.IsFiltered(side)) {
            rows << tr("#%1 record %2 of %3").arg(side + 1).arg(shown, count);
            continue;
        }
        // Filtered rows: the row and the record it shows, both counted from
        // 1 as the lists' number column shows them.
        const std::optional<RecordNumber> record = m_doc.RecordOfRow(side, row);
        // When filtered, the row and count refer to the filtered list and the record number to the
        // report. Both are shown counted from 1.
        rows << tr("#%1 row %2 of %3 (filtered), record %4")
                    .arg(side + 1)
                    .arg(shown, count,
                         record ? QLocale().toString(qulonglong(record->Value() + 1)) : QStringLiteral("–"));
    }
    // The two sides' texts are joined with a middle dot.
    Bar()->SetTexts(state, rows.join(QStringLiteral("   ·   ")));
}

void DiffStepTracerWindow::ColumnsChanged()
{
    for (const auto& model : m_models)
        model->SetColumns(m_shell.app.EnvSettings().ColorColumns());
}

void DiffStepTracerWindow::DisplayChanged()
{
    for (const auto& model : m_models)
        model->SetOptions(m_shell.display.RecordOptions());
    for (SourcePanel* panel : m_panels)
        panel->ApplySettings();
    // Row text depends on the options, so the lists are repainted.
    m_list->Repaint();
    UpdateActions();
}

void DiffStepTracerWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (int command : {kCmdPreviousDifference, kCmdNextDifference, kCmdStepPrevious, kCmdStepNext})
        menu.addAction(Action(command));
    menu.addSeparator();
    AddMainParts(menu);
    // Titles are marked with QT_TR_NOOP and translated by tr() as each menu is built. The submenus
    // reuse the same checkable actions, so their checks match UpdateActions.
    const struct {
        const char* title;
        const Choice* choices;
        size_t count;
    } groups[] = {{QT_TR_NOOP("Time Display"), kTimeDisplays, std::size(kTimeDisplays)},
                  {QT_TR_NOOP("Step Column"), kStepColumns, std::size(kStepColumns)},
                  {QT_TR_NOOP("Identifiers"), kRadixes, std::size(kRadixes)}};
    for (const auto& group : groups) {
        QMenu* submenu = menu.addMenu(tr(group.title));
        for (size_t i = 0; i < group.count; ++i)
            submenu->addAction(Action(group.choices[i].command));
    }
    menu.addAction(Action(kCmdToggleTrees));
    menu.addSeparator();
    menu.addAction(Action(kCmdNextCoverageChange));
    menu.addAction(Action(kCmdToggleCoverage));
    menu.addSeparator();
    menu.addAction(Action(kCmdFilterReport1));
    menu.addAction(Action(kCmdFilterReport2));
    menu.exec(event->globalPos());
}

}  // namespace lumo::ui
