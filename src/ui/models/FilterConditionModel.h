#pragma once
// The 24 conditions of a view filter as rows: the condition with its switch
// (a check box), its mode and the summary text the record lists show. Rows
// come in groups of related conditions; KindRole gives a row's kind. The
// model reads the filter it is given and writes only the switches.

#include <QAbstractTableModel>
#include <vector>

namespace lumo {
class CRARepViewFilter;
}

namespace lumo::ui {

class FilterConditionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : int { kConditionColumn = 0, kModeColumn = 1, kSummaryColumn = 2, kColumnCount = 3 };
    enum Role : int { KindRole = Qt::UserRole + 1 };

    explicit FilterConditionModel(CRARepViewFilter& filter, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int KindAt(int row) const;
    int RowOf(int kind) const;
    // The filter changed behind the model: every row shows it again.
    void Refresh();

    // "Source files", "Time range", ...
    static QString ConditionName(int kind);
    // What the condition's modes are called: {mode 1, mode 0}; empty for
    // the switch-only conditions.
    static QStringList ModeNames(int kind);
    // The group a condition is listed in.
    static QString GroupName(int kind);

signals:
    // The user switched a condition on or off in the list.
    void switchToggled(int kind);

private:
    CRARepViewFilter& m_filter;
    std::vector<int> m_kinds;  // display order
};

}  // namespace lumo::ui
