#pragma once
// The view filter of one report: all 24 conditions in one list (switch,
// mode and the summary text the record lists will show), the editor of the
// chosen condition beside it, what is wrong with the filter (OK stays off
// until it is mended) and a preview of how many records pass, counted on a
// worker thread as the user edits. The dialog edits the filter it is given
// in place: hand it a copy and take the copy on OK.

#include "filter/FilterPreview.h"
#include "ui/dialogs/ConditionEditor.h"

#include <QDialog>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;

namespace lumo {
class CRARepViewFilter;
class FilterChoices;
}

namespace lumo::ui {

class FilterConditionModel;
class FilterPreviewer;

class FilterDialog : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString reportTitle;                       // "#1: controller / run1"
        FilterEditorContext editors;               // choices are set by the dialog
        std::optional<FilterPreviewInput> preview; // none: no preview (report not open)
        int previewDelayMs = 250;                  // quiet time before a new count
    };

    FilterDialog(CRARepViewFilter& filter, Setup setup, QWidget* parent = nullptr);
    ~FilterDialog() override;

    CRARepViewFilter& Filter() { return m_filter; }
    FilterConditionModel* Model() const { return m_model; }
    QTableView* Conditions() const { return m_conditions; }
    // Shows the condition's editor (made on first use).
    void SelectCondition(int kind);
    int CurrentKind() const { return m_kind; }
    ConditionEditor* Editor(int kind);
    QCheckBox* SwitchBox() const { return m_switch; }
    QComboBox* ModeBox() const { return m_mode; }
    QPushButton* OkButton() const;
    QLabel* ProblemLabel() const { return m_problems; }
    QLabel* PreviewLabel() const { return m_preview; }
    FilterPreviewer* Previewer() const { return m_previewer.get(); }
    // Whether the last finished count belongs to the filter as it is now.
    bool PreviewCurrent() const { return m_previewCurrent; }

    void ClearCondition();
    void ClearAll();

private:
    void BuildLayout();
    void ShowCondition();
    void EditorChanged();
    void FilterChanged();
    void UpdateProblems();
    void RequestPreview();

    CRARepViewFilter& m_filter;
    Setup m_setup;
    std::unique_ptr<FilterChoices> m_choices;
    FilterConditionModel* m_model;
    QTableView* m_conditions;
    QLabel* m_title;
    QLabel* m_group;
    QCheckBox* m_switch;
    QComboBox* m_mode;
    QPushButton* m_clear;
    QStackedWidget* m_editors;
    std::map<int, ConditionEditor*> m_editorOf;
    QLabel* m_problems;
    QLabel* m_preview;
    QProgressBar* m_previewBar;
    QDialogButtonBox* m_buttons;
    QTimer* m_previewTimer;
    std::unique_ptr<FilterPreviewer> m_previewer;
    bool m_previewCurrent = false;
    int m_kind = 0;
};

}  // namespace lumo::ui
