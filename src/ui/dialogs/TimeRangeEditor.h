#pragma once
// Condition 4: a time range over the records' time stamps (start and end in
// ns, us, ms or s) or over calendar time (date and time of day); either
// bound may be open. Both bounds are inclusive.

#include "ui/dialogs/ConditionEditor.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace lumo::ui {

class TimeRangeEditor : public ConditionEditor {
    Q_OBJECT
public:
    explicit TimeRangeEditor(QWidget* parent = nullptr);
    void Store(CRARepViewFilter& filter) const override;
    QString InputProblem() const override;

    QRadioButton* StampKind() const { return m_stamps; }
    QRadioButton* CalendarKind() const { return m_calendar; }
    QCheckBox* StartSet() const { return m_startSet; }
    QLineEdit* Start() const { return m_start; }
    QComboBox* StartUnit() const { return m_startUnit; }
    QCheckBox* EndSet() const { return m_endSet; }
    QLineEdit* End() const { return m_end; }
    QComboBox* EndUnit() const { return m_endUnit; }
    QCheckBox* DateStartSet() const { return m_dateStartSet; }
    QDateTimeEdit* DateStart() const { return m_dateStart; }
    QCheckBox* DateEndSet() const { return m_dateEndSet; }
    QDateTimeEdit* DateEnd() const { return m_dateEnd; }

protected:
    void DoLoad(const CRARepViewFilter& filter) override;

private:
    void UpdateEnabled();
    QRadioButton* m_stamps;
    QRadioButton* m_calendar;
    QStackedWidget* m_pages;
    QCheckBox* m_startSet;
    QLineEdit* m_start;
    QComboBox* m_startUnit;
    QCheckBox* m_endSet;
    QLineEdit* m_end;
    QComboBox* m_endUnit;
    QCheckBox* m_dateStartSet;
    QDateTimeEdit* m_dateStart;
    QCheckBox* m_dateEndSet;
    QDateTimeEdit* m_dateEnd;
};

}  // namespace lumo::ui
