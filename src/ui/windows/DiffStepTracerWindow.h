#pragma once
// The difference step tracer's window (command 10587): above, the function
// tree and source view of report #1 and of #2; below, the difference list.
// The current pair of rows drives everything: stepping (F10, Shift+F10),
// the difference commands, a chosen row or a clicked band move the document,
// both lists show its rows and both sides show their rows' steps.
// Beside the list, the coverage pane names the functions with steps that
// ran in one report only; the source views mark those lines, and
// Ctrl+J goes to the next one.

#include "ui/docs/CDiffStepTracerDoc.h"
#include "ui/docs/DiffCoverage.h"
#include "ui/windows/StepTracerWindow.h"

#include <memory>

class QSplitter;

namespace lumo::ui {

class CoveragePane;
class DiffListView;
class RecordListModel;
class SourcePanel;

class DiffStepTracerWindow : public StepTracerWindow {
    Q_OBJECT
public:
    // The tracer's commands.
    enum Command : int {
        kCmdStepNext = 10561,
        kCmdStepPrevious = 10562,
        kCmdNextDifference = 10592,
        kCmdPreviousDifference = 10593,
        kCmdRelativeAndDateTime = 10391,  // display setting 0x806c = 3
        kCmdRelativeAndClock = 10392,     // 2
        kCmdRelativeTime = 10393,         // 0
        kCmdDateTime = 10394,             // 1
        kCmdStepNumbers = 10213,          // option 0 = 0 (also 10478)
        kCmdStepTexts = 10214,            // option 0 = 1 (also 10479)
        kCmdDecimalIds = 10215,           // option 1 = 0 (also 10480)
        kCmdHexadecimalIds = 10216,       // option 1 = 1 (also 10481)
        kCmdFilterReport1 = 10603,
        kCmdFilterReport2 = 10604,
        kCmdToggleTrees = 33012,
        kCmdNextCoverageChange = 33101,
        kCmdToggleCoverage = 33102,
    };

    DiffStepTracerWindow(Shell& shell, CLumoReport& report1, CLumoReport& report2, QWidget* parent = nullptr);
    ~DiffStepTracerWindow() override;

    // Builds the record difference (asking first when it is large) and
    // shows both lists at their first rows with a step.
    void Open();

    CDiffStepTracerDoc& Document() { return m_doc; }
    DiffListView* List() const { return m_list; }
    SourcePanel* Panel(int side) const { return m_panels[side & 1]; }
    const DiffCoverage& Coverage() const { return m_coverage; }
    CoveragePane* Coverages() const { return m_coveragePane; }
    // The main window's report filter commands, whose state 10603 and 10604 follow.
    void FollowFilterActions(QAction* filter1, QAction* filter2);

    void RunCommand(int command) override;
    void ColumnsChanged() override;
    void DisplayChanged() override;

signals:
    // A command of the main frame (the report filters).
    void mainCommand(int command);

protected:
    int CanonicalCommand(int command) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateActions();
    void UpdateActions();
    void UpdateBar();
    // Shows the current rows in both lists and both rows' steps.
    void ShowCurrent(int leadSide, bool jump);
    // Builds the coverage difference (analysing the reports as needed).
    void BuildCoverage();
    // Shows a changed step on a side and its partner on the other side.
    void ShowCoverageChange(int side, const StepLocation& location);
    // The side whose source view or tree has the focus; #1 otherwise.
    int FocusedSide() const;

    CDiffStepTracerDoc m_doc;
    std::unique_ptr<RecordListModel> m_models[2];
    SourcePanel* m_panels[2];
    DiffListView* m_list;
    DiffCoverage m_coverage;
    CoveragePane* m_coveragePane;
    QSplitter* m_lower;
};

}  // namespace lumo::ui
