#pragma once
// The editors of the conditions that hold values rather than project
// objects: texts and numbers, step kinds, object kinds, mark types, the
// performance load, the inputs, the cores and the switch-only conditions.

#include "ui/dialogs/ConditionEditor.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace lumo::ui {

// An editable list of texts: a line to type in with the offered texts as
// completions, Add, Remove and the list itself.
class StringListWidget : public QWidget {
    Q_OBJECT
public:
    StringListWidget(const QStringList& offered, const QString& placeholder, QWidget* parent = nullptr);
    QStringList Texts() const;
    void SetTexts(const QStringList& texts);
    QLineEdit* Input() const { return m_input; }
    QListWidget* List() const { return m_list; }
    // Adds the typed text (tests and tools).
    void AddTyped();

signals:
    void changed();

private:
    QLineEdit* m_input;
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
};

// Conditions 6, 7, 23, 24: texts or numbers typed in.
class TextListEditor : public ConditionEditor {
    Q_OBJECT
public:
    TextListEditor(int kind, const FilterEditorContext& context, QWidget* parent = nullptr);
    void Store(CRARepViewFilter& filter) const override;
    StringListWidget* Texts() const { return m_texts; }

protected:
    void DoLoad(const CRARepViewFilter& filter) override;

private:
    StringListWidget* m_texts;
};

// Conditions 3 and 20: entries chosen from a list of named values; entries
// the list does not know are kept and shown by number.
class ValueChecklistEditor : public ConditionEditor {
    Q_OBJECT
public:
    ValueChecklistEditor(int kind, QWidget* parent = nullptr);
    void Store(CRARepViewFilter& filter) const override;
    QListWidget* List() const { return m_list; }
    bool Choose(const QString& text, bool chosen = true);

protected:
    void DoLoad(const CRARepViewFilter& filter) override;

private:
    void AddValue(uint32_t value, const QString& text);
    QListWidget* m_list;
};

// Condition 8.
class MarkTypesEditor : public ConditionEditor {
    Q_OBJECT
public:
    explicit MarkTypesEditor(QWidget* parent = nullptr);
    void Store(CRARepViewFilter& filter) const override;
    QCheckBox* Type(int type) const { return m_types[size_t(type - 1)]; }

protected:
    void DoLoad(const CRARepViewFilter& filter) override;

private:
    std::array<QCheckBox*, 3> m_types{};
};

// Condition 10.
class PerformanceEditor : public ConditionEditor {
    Q_OBJECT
public:
    explicit PerformanceEditor(QWidget* parent = nullptr);
    void Store(CRARepViewFilter& filter) const override;
    QSpinBox* Low() const { return m_low; }
    QSpinBox* High() const { return m_high; }

protected:
    void DoLoad(const CRARepViewFilter& filter) override;

private:
    QSpinBox* m_low;
    QSpinBox* m_high;
};

// Condition 12: per digital input whether it is watched and the level it
// must have; both analog ranges.
class InputsEditor : public ConditionEditor {
    Q_OBJECT
public:
    explicit InputsEditor(QWidget* parent = nullptr);
    void Store(CRARepViewFilter& filter) const override;
    QCheckBox* Watched(int input) const { return m_watched[size_t(input - 1)]; }
    QComboBox* Level(int input) const { return m_levels[size_t(input - 1)]; }
    QCheckBox* AnalogOn(int channel) const { return m_analogOn[size_t(channel - 1)]; }
    QSpinBox* AnalogLow(int channel) const { return m_analogLow[size_t(channel - 1)]; }
    QSpinBox* AnalogHigh(int channel) const { return m_analogHigh[size_t(channel - 1)]; }

protected:
    void DoLoad(const CRARepViewFilter& filter) override;

private:
    void UpdateEnabled();
    std::array<QCheckBox*, 4> m_watched{};
    std::array<QComboBox*, 4> m_levels{};
    std::array<QCheckBox*, 2> m_analogOn{};
    std::array<QSpinBox*, 2> m_analogLow{};
    std::array<QSpinBox*, 2> m_analogHigh{};
};

// Condition 22: the 64-bit core mask as check boxes.
class CoresEditor : public ConditionEditor {
    Q_OBJECT
public:
    CoresEditor(const FilterEditorContext& context, QWidget* parent = nullptr);
    void Store(CRARepViewFilter& filter) const override;
    QCheckBox* Core(int core) const { return m_cores[size_t(core)]; }

protected:
    void DoLoad(const CRARepViewFilter& filter) override;

private:
    std::array<QCheckBox*, 64> m_cores{};
    QLabel* m_count;
};

// Conditions 11 and 21: a switch and what it does.
class SwitchOnlyEditor : public ConditionEditor {
    Q_OBJECT
public:
    SwitchOnlyEditor(int kind, QWidget* parent = nullptr);
    void Store(CRARepViewFilter&) const override {}

protected:
    void DoLoad(const CRARepViewFilter&) override {}
};

}  // namespace lumo::ui
