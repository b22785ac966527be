#pragma once
// The function comparison list as a table: source file, function, and the
// statistics of report #1 and #2, for the rows either report measured. Rows
// of equal statistics are grey; coloured rows carry the compare settings'
// colour. Columns 0 and 1 sort by their text (case-sensitive). The raw
// statistics are in their own roles; the texts are made in the current time
// unit.
//
// After the two report columns come the distributions and the rank test of
// each row (once the list was tested): the median and the 99th percentile
// of each side, the verdict and the adjusted p-value. They sort by value;
// rows without one go last either way. A row that changed significantly and
// has no colour of the compare settings is drawn on the verdict's colour,
// and the verdict cell always is.

#include <QAbstractTableModel>
#include <QColor>
#include <optional>
#include <vector>

namespace lumo {
class ComparisonModes;
struct CFuncCompareListData;
struct RowSignificance;
}

namespace lumo::ui {

class ComparisonListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kSourceColumn = 0,
        kFunctionColumn = 1,
        kReport1Column = 2,
        kReport2Column = 3,
        kMedian1Column = 4,
        kHigh1Column = 5,  // p99
        kMedian2Column = 6,
        kHigh2Column = 7,
        kVerdictColumn = 8,
        kAdjustedPColumn = 9,
        kColumnCount = 10,
    };
    enum Role {
        EntryRole = Qt::UserRole + 1,  // int: the row's index in the comparison list
        DiffersRole,                   // bool
        CountRole,                     // qint64 of the column's report
        AverageRole,                   // qint64, time-stamp units
        MinimumRole,
        MaximumRole,
        // Of the column's report (columns 2, 4, 5: #1; 3, 6, 7: #2); none
        // before the list was tested or without measurements.
        P50Role,  // qint64, time-stamp units
        P90Role,
        P99Role,
        P999Role,
        // Of the row; none when it was not tested.
        VerdictRole,      // int: lumo::Verdict
        PValueRole,       // double, two-sided
        AdjustedPRole,    // double, across the list
        CliffsDeltaRole,  // double, of #2 over #1
        MedianShiftRole,  // qint64, p50 of #2 - p50 of #1
    };
    // Rows whose statistics are equal in both reports.
    static QColor EqualRowColor() { return QColor(96, 96, 96); }
    // Light amber and light blue: apart for every kind of colour vision.
    static QColor SlowerRowColor() { return QColor(255, 221, 170); }
    static QColor FasterRowColor() { return QColor(194, 215, 255); }
    // A p-value as the list, the distribution pane and the command line write it ("%.3g").
    static QString PValueText(double p);
    static constexpr int kTextColumnWidth = 200;
    static constexpr int kReportColumnWidth = 600;
    static constexpr int kFigureColumnWidth = 90;

    explicit ComparisonListModel(const ComparisonModes& modes, QObject* parent = nullptr);

    void SetTimeUnit(int unit);
    // Call around every change of the list (the core's ListChanging/ListChanged).
    void BeginChange();
    void EndChange();

    // Sorts by column 0 or 1 (text) or by a figure column (value); the
    // report columns are ignored. The order stays through re-evaluations
    // until the rows change.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    static bool IsSortable(int column);
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    // The comparison list entry of a table row; -1 outside.
    int EntryOfRow(int row) const;
    // The table row of a comparison list entry; -1 when it is not shown.
    int RowOfEntry(int entry) const;
    // The first row whose statistics differ; -1 when none.
    int FirstDifferingRow() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CFuncCompareListData& Entry(int row) const;
    // The row's test; null before the list was tested.
    const RowSignificance* Significance(int entry) const;
    QString Text(int entry, int column) const;
    QString FigureText(const RowSignificance& test, int column) const;
    QVariant FigureData(int entry, int column, int role) const;
    QVariant Background(int entry, int column) const;
    // The value a figure column sorts by; none for a row without it.
    std::optional<double> SortKey(int entry, int column) const;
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
