#pragma once
// The single-report step tracer's window, opened from a measurement pane
// row: above, the report's function tree and source view; below, the
// records of that measurement. F10 and Shift+F10 step through them and
// every other open single-report tracer follows by time (TracerTimeLink).

#include "ui/windows/StepTracerWindow.h"

#include <memory>

namespace lumo::ui {

class CAdvStepTracerDoc;
class RecordListModel;
class SourcePanel;
class TracerTimeLink;
class VirtualListView;

class AdvStepTracerWindow : public StepTracerWindow {
    Q_OBJECT
public:
    static constexpr int kCmdStepNext = 10561;
    static constexpr int kCmdStepPrevious = 10562;
    static constexpr int kCmdToggleTree = 33012;

    AdvStepTracerWindow(Shell& shell, TracerTimeLink& link, std::unique_ptr<CAdvStepTracerDoc> doc,
                        QWidget* parent = nullptr);
    ~AdvStepTracerWindow() override;

    CAdvStepTracerDoc& Document() { return *m_doc; }
    VirtualListView* List() const { return m_list; }
    SourcePanel* Panel() const { return m_panel; }

    void RunCommand(int command) override;
    void ColumnsChanged() override;
    void DisplayChanged() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Selects the document's current row and shows its step.
    void ShowCurrent();
    void UpdateBar();

    TracerTimeLink& m_link;
    std::unique_ptr<CAdvStepTracerDoc> m_doc;
    std::unique_ptr<RecordListModel> m_model;
    SourcePanel* m_panel;
    VirtualListView* m_list;
    bool m_showing = false;
};

}  // namespace lumo::ui
