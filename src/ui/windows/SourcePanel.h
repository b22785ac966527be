#pragma once
// One side of a step tracer's upper row: the report's function tree and the
// source view, with a caption naming the shown file and line. The tracer
// hands it the step of its current row: the tree selects the step's
// function and the view loads the step's source (on a worker behind a
// progress window, once per file) and goes to the step's line. A view whose
// load failed once refuses every later request, as the source views do.

#include "source/SourceViewSession.h"
#include "ui/docs/RecordStep.h"
#include "ui/views/SourceView.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QSplitter;
class QToolButton;
class QTreeView;

namespace lumo {
class CLumoReport;
}

namespace lumo::ui {

class FunctionTreeModel;
struct Shell;

class SourcePanel : public QWidget {
    Q_OBJECT
public:
    SourcePanel(Shell& shell, CLumoReport& report, const QString& sideName, QWidget* parent = nullptr);
    ~SourcePanel() override;

    // Shows a step: selects its function and its source line.
    void ShowStep(const StepLocation& location);
    // Selects the function in the tree (messages 32981, 33015, 33016).
    void SelectFunction(const CRAFuncProp* function);
    // Shows a 0-based line of a file (messages 32982, 33017, 33018): 0 when
    // the file cannot be shown, else 1 (also when the line does not exist,
    // which is told with text 20472).
    int ShowLine(const std::string& file, int64_t line);
    // Message 33012: the function tree collapses to a narrow strip, or comes back.
    void ToggleTree();
    bool TreeCollapsed() const;
    // The display settings changed: font, tabs, gutter and colours again.
    void ApplySettings();
    // The title the progress of a load names.
    void SetDocumentTitle(const std::string& title) { m_documentTitle = title; }

    // The marks of a file the view shows: the view gets a mark column, and
    // its marks whenever a file loads or RefreshMarks is called.
    using Marker = std::function<std::vector<SourceView::Mark>(const std::string& file)>;
    void SetMarker(Marker marker, const QString& lostTip, const QString& gainedTip);
    void RefreshMarks();
    // The file the view shows (empty before one loaded) and its selected 0-based line (-1 for none).
    std::string ShownFile() const;
    int64_t SelectedLine() const;

    SourceView* View() const { return m_view; }
    QTreeView* Tree() const { return m_tree; }
    const SourceViewSession& Session() const { return m_session; }

private:
    void UpdateCaption(int64_t line);

    Shell& m_shell;
    CLumoReport& m_report;
    QString m_sideName;
    std::string m_documentTitle;
    SourceViewSession m_session;
    std::unique_ptr<FunctionTreeModel> m_model;
    QLabel* m_caption;
    QToolButton* m_treeButton;
    QSplitter* m_splitter;
    QTreeView* m_tree;
    SourceView* m_view;
    int m_treeWidth = 220;
    Marker m_marker;
};

}  // namespace lumo::ui
