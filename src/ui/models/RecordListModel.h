#pragma once
// The rows of a step tracer's record list: a stretch of a report's rows (or
// its records, which the record difference compares), each produced on
// demand with the core's record texts in the columns of the environment
// settings' colour columns. A small cache keeps the texts of the rows last
// painted; nothing is kept per row of the report, so a list of a hundred
// million records costs what a list of a thousand does.

#include "report/CRepoColItem.h"
#include "report/RecordNumber.h"
#include "report/RecordText.h"
#include "ui/models/VirtualListModel.h"

#include <QColor>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lumo {
class CLumoReport;
}

namespace lumo::ui {

class RecordListModel : public VirtualListModel {
    Q_OBJECT
public:
    enum Role {
        RecordRole = Qt::UserRole + 1,  // quint64: the row's record number
        KindRole,                       // int: the column's kind
    };
    static constexpr size_t kCachedRows = 512;

    // Which rows the list shows: `count` rows from `first`, of the report's
    // records (row r is record r) or of its rows through the view filter.
    struct Rows {
        int64_t first = 0;
        int64_t count = 0;
        bool records = true;
    };

    RecordListModel(CLumoReport& report, const std::vector<CRepoWndColorCol>& columns, QObject* parent = nullptr);
    ~RecordListModel() override;

    CLumoReport& Report() const { return m_report; }
    void SetRows(Rows rows);
    // Message 33003: the columns changed; the list is built again.
    void SetColumns(const std::vector<CRepoWndColorCol>& columns);
    // A display setting changed: texts are made again.
    void SetOptions(const RecordDisplayOptions& options);
    // Message 33004: the rows are read again.
    void Refill();
    // The background a row takes unless a cell's colour column says otherwise.
    using RowTint = std::function<QColor(qint64 row)>;
    void SetRowTint(RowTint tint);

    std::optional<RecordNumber> RecordOf(qint64 row) const;
    int ColumnKind(int column) const { return m_columns.at(size_t(column)).kind; }

    int ColumnCount() const override { return int(m_columns.size()); }
    qint64 RowCount() const override { return m_rows.count; }
    QVariant Data(qint64 row, int column, int role) const override;
    QVariant HeaderData(int column, int role) const override;
    int DefaultColumnWidth(int column) const override;
    QVariant RowBackground(qint64 row) const override;

private:
    class TextSource;
    struct CachedRow {
        bool readable = false;
        QStringList texts;
        std::vector<std::optional<CellColors>> colours;
    };

    const CachedRow& Row(qint64 row) const;
    CachedRow MakeRow(qint64 row) const;
    void Forget() const;

    CLumoReport& m_report;
    std::vector<CRepoWndColorCol> m_columns;  // the visible ones, in order
    std::vector<int> m_kinds;
    Rows m_rows;
    RecordDisplayOptions m_options;
    RowTint m_tint;
    std::unique_ptr<TextSource> m_source;
    std::unique_ptr<CRecordText> m_text;
    mutable std::unordered_map<qint64, CachedRow> m_cache;
    mutable std::deque<qint64> m_cacheOrder;
};

}  // namespace lumo::ui
