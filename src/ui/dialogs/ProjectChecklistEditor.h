#pragma once
// Conditions that choose project objects (sources, functions, steps,
// modules, module memberships, the objects of the attribute conditions): a
// checkable tree over the project with a search box, "All" and "None" for
// what the search shows, and the count chosen. Conditions 15, 18 and 19
// also take a list of names below the tree.

#include "ui/dialogs/ConditionEditor.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumo::ui {

class StringListWidget;

class ProjectChecklistEditor : public ConditionEditor {
    Q_OBJECT
public:
    ProjectChecklistEditor(int kind, const FilterEditorContext& context, QWidget* parent = nullptr);

    void Store(CRARepViewFilter& filter) const override;

    QTreeWidget* Tree() const { return m_tree; }
    QLineEdit* Search() const { return m_search; }
    QLabel* CountLabel() const { return m_count; }
    // Checks the choosable item shown with this text (tests and tools).
    bool Choose(const QString& text, bool chosen = true);
    void ChooseAll(bool chosen);

protected:
    void DoLoad(const CRARepViewFilter& filter) override;

private:
    enum Tag : int { kNone = 0, kSource, kFunction, kStep, kModule, kListModule };

    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, Tag tag, void* object, bool choosable);
    void FillSourceTree(int depth);  // 1 sources, 2 functions, 3 steps
    void FillModuleTree(QTreeWidgetItem* under);
    void FillModuleList();
    void ApplySearch(const QString& text);
    bool ApplySearch(QTreeWidgetItem* item, const QString& text);
    void UpdateCount();
    std::vector<QTreeWidgetItem*> ChoosableItems() const;
    std::vector<std::pair<Tag, void*>> Chosen() const;

    const FilterEditorContext& m_context;
    QLineEdit* m_search;
    QTreeWidget* m_tree;
    QLabel* m_count;
    StringListWidget* m_names = nullptr;
    int m_nullMemberships = 0;  // entries that named no module when read
};

}  // namespace lumo::ui
