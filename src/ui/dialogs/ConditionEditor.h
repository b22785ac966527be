#pragma once
// The editor of one view filter condition, shown in the filter dialog when
// the condition is chosen: it shows the condition's data from a filter and
// writes its edits back into one. Loading never signals a change.

#include <QStringList>
#include <QWidget>

namespace lumo {
class CRARepViewFilter;
class FilterChoices;
}

namespace lumo::ui {

// What the editors offer besides the filter itself.
struct FilterEditorContext {
    const FilterChoices* choices = nullptr;  // the report's project
    QStringList markTexts;                   // the report's marks
    QStringList contextNames;                // the report's task table, when there is one
    bool multiCore = false;                  // the report records core numbers
    int coreCount = 64;                      // cores the report's records can name
};

class ConditionEditor : public QWidget {
    Q_OBJECT
public:
    explicit ConditionEditor(int kind, QWidget* parent = nullptr) : QWidget(parent), m_kind(kind) {}

    int Kind() const { return m_kind; }
    // Shows the condition's data of the filter.
    void Load(const CRARepViewFilter& filter)
    {
        m_loading = true;
        DoLoad(filter);
        m_loading = false;
    }
    // Writes the condition's data into the filter (sets not rebuilt).
    virtual void Store(CRARepViewFilter& filter) const = 0;
    // What keeps the typed input from being stored (empty when nothing).
    virtual QString InputProblem() const { return {}; }

signals:
    void changed();

protected:
    virtual void DoLoad(const CRARepViewFilter& filter) = 0;
    // For the editors' own widgets: tells the dialog unless loading.
    void Changed()
    {
        if (!m_loading)
            emit changed();
    }

private:
    int m_kind;
    bool m_loading = false;
};

// The editor of a condition kind (1..24).
ConditionEditor* MakeConditionEditor(int kind, const FilterEditorContext& context, QWidget* parent);

}  // namespace lumo::ui
