#pragma once
// The function comparison list as a table: source file, function, and the
// statistics of report #1 and #2, for the rows either report measured. Rows
// of equal statistics are grey; coloured rows carry the compare settings'
// colour. Columns 0 and 1 sort by their text (case-sensitive). The raw
// statistics are in their own roles; the texts are made in the current time
// unit.

#include <QAbstractTableModel>
#include <QColor>
#include <vector>

namespace lumo {
class ComparisonModes;
struct CFuncCompareListData;
}

namespace lumo::ui {

class ComparisonListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kSourceColumn = 0, kFunctionColumn = 1, kReport1Column = 2, kReport2Column = 3 };
    enum Role {
        EntryRole = Qt::UserRole + 1,  // int: the row's index in the comparison list
        DiffersRole,                   // bool
        CountRole,                     // qint64 of the column's report
        AverageRole,                   // qint64, time-stamp units
        MinimumRole,
        MaximumRole,
    };
    // Rows whose statistics are equal in both reports.
    static QColor EqualRowColor() { return QColor(96, 96, 96); }
    static constexpr int kTextColumnWidth = 200;
    static constexpr int kReportColumnWidth = 600;

    explicit ComparisonListModel(const ComparisonModes& modes, QObject* parent = nullptr);

    void SetTimeUnit(int unit);
    // Call around every change of the list (the core's ListChanging/ListChanged).
    void BeginChange();
    void EndChange();

    // Sorts by column 0 or 1; other columns are ignored. The order stays
    // through re-evaluations until the rows change.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    // The comparison list entry of a table row; -1 outside.
    int EntryOfRow(int row) const;
    // The first row whose statistics differ; -1 when none.
    int FirstDifferingRow() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CFuncCompareListData& Entry(int row) const;
    QString Text(const CFuncCompareListData& entry, int column) const;
    void Rebuild();
    void ApplySort();

    const ComparisonModes& m_modes;
    std::vector<int> m_rows;  // table row -> list entry (shown entries only)
    int m_timeUnit = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_changing = false;
};

}  // namespace lumo::ui
