/*
 * Builds the step tracer's record list rows on demand. RecordOf maps a list row to a record
 * number, either directly or through the report's row-to-record mapping. MakeRow reads that record
 * and has CRecordText make each visible column's text and colour-column match. Row keeps up to
 * kCachedRows of these rows and drops the one inserted first. TextSource hands CRecordText the
 * records, rows and marks it needs beyond the row itself. When the report has no open data, no
 * text maker is made and the list holds no rows.
 */
#include "ui/models/RecordListModel.h"

#include "app/CLumoReport.h"
#include "report/CMarkData.h"
#include "report/CMXReportDataMgr.h"
#include "ui/models/Colors.h"

namespace lumo::ui {

// The records the texts read besides a row's own: rows of this list, records
// of the report, its marks.
class RecordListModel::TextSource : public IRecordTextSource {
public:
    TextSource(CMXReportDataMgr& data, const RecordListModel& model) : m_data(data), m_model(model) {}

    bool ReadRecord(RecordNumber record, MXRecord& out) override { return m_data.Data().ReadRecord(record, out); }
    bool ReadRow(RowNumber row, MXRecord& out) override
    {
        // A row outside the list's stretch has no record, so nothing is read for it.
        const std::optional<RecordNumber> record = m_model.RecordOf(qint64(row.Value()));
        return record && ReadRecord(*record, out);
    }
    std::optional<std::string> MarkText(RecordNumber record) override { return m_data.Marks().MarkText(record); }
    std::optional<int32_t> MarkOptions(RecordNumber record) override
    {
        // A record with neither mark text nor mark option has no options; a mark with text but no
        // option gives 0.
        if (!m_data.Marks().MarkText(record) && !m_data.Marks().MarkOption(record))
            return std::nullopt;
        return m_data.Marks().MarkOption(record).value_or(0);
    }

private:
    CMXReportDataMgr& m_data;
    const RecordListModel& m_model;
};

namespace {

// Only time and time-difference columns are right-aligned; every other kind is left-aligned.
bool RightAligned(int kind) { return kind == kColTime || kind == kColTimeDifference; }

}  // namespace

RecordListModel::RecordListModel(CLumoReport& report, const std::vector<CRepoWndColorCol>& columns, QObject* parent)
    : VirtualListModel(parent), m_report(report)
{
    // Without open report data, m_text stays null, and SetRows and RecordOf then yield no rows.
    if (CMXReportDataMgr* data = report.ReportData(); data != nullptr && data->IsOpen()) {
        m_source = std::make_unique<TextSource>(*data, *this);
        m_text = std::make_unique<CRecordText>(report.Project(), data->Data().Header(), *m_source);
        m_text->SetStepTracerList(true);
    }
    SetColumns(columns);
}

RecordListModel::~RecordListModel() = default;

void RecordListModel::SetRows(Rows rows)
{
    // Without a text maker the rows are dropped, so the count stays zero.
    m_rows = m_text ? rows : Rows{};
    // Cached rows are keyed by list row, and after new rows that key may stand for another record.
    Forget();
    emit reset();
}

void RecordListModel::SetColumns(const std::vector<CRepoWndColorCol>& columns)
{
    m_columns.clear();
    m_kinds.clear();
    // Hidden columns are skipped, so m_columns and m_kinds stay the same length and both are
    // indexed by visible column.
    for (const CRepoWndColorCol& column : columns) {
        if (!column.visible)
            continue;
        m_columns.push_back(column);
        m_kinds.push_back(column.kind);
    }
    // Cached texts and colours are stored per column, so they no longer match the new columns.
    Forget();
    emit headerChanged();
    emit rowsChanged();
}

void RecordListModel::SetOptions(const RecordDisplayOptions& options)
{
    m_options = options;
    // The header is also retitled, because time column titles use options.timeUnit.
    if (m_text)
        m_text->SetOptions(options);
    Forget();
    emit headerChanged();
    emit rowsChanged();
}

void RecordListModel::Refill()
{
    Forget();
    emit rowsChanged();
}

void RecordListModel::SetRowTint(RowTint tint)
{
    m_tint = std::move(tint);
    // The tint is asked for at each paint and is never cached, so the cache is kept.
    emit rowsChanged();
}

std::optional<RecordNumber> RecordListModel::RecordOf(qint64 row) const
{
    if (row < 0 || row >= m_rows.count || !m_text)
        return std::nullopt;
    // For example, with first 1000 and row 5 this gives 1005. Shown records read record 1005;
    // shown rows map row 1005 through RowToRecord, which may give no record.
    const int64_t at = m_rows.first + row;
    if (m_rows.records)
        return RecordNumber(uint64_t(at));
    // A non-null m_text means the report data was present and open at construction.
    return m_report.ReportData()->Data().RowToRecord(RowNumber(uint64_t(at)));
}

void RecordListModel::Forget() const
{
    // The map and its insertion order are cleared together so that eviction stays in step.
    m_cache.clear();
    m_cacheOrder.clear();
}

RecordListModel::CachedRow RecordListModel::MakeRow(qint64 row) const
{
    CachedRow cached;
    RecordRow record;
    record.row = RowNumber(uint64_t(row));
    const std::optional<RecordNumber> number = RecordOf(row);
    if (number) {
        record.record = *number;
        // readable stays false when the row has no record or the read fails.
        cached.readable = m_report.ReportData()->Data().ReadRecord(*number, record.bytes);
    }
    if (!cached.readable) {
        // What can be read of an unreadable row: its number.
        cached.texts.fill(QString(), int(m_kinds.size()));
        for (size_t column = 0; column < m_kinds.size(); ++column)
            if (m_kinds[column] == kColRowNumber)
                cached.texts[int(column)] = QString::number(row + 1);
        cached.colours.resize(m_kinds.size());
        return cached;
    }
    // The record is bound once, and every column's text comes from that one binding. Each cell's
    // colour-column match is tested on its finished text.
    const BoundRow bound = m_text->Bind(record);
    for (size_t column = 0; column < m_kinds.size(); ++column) {
        const std::string text = m_text->Text(m_kinds[column], bound);
        cached.texts << QString::fromStdString(text);
        cached.colours.push_back(MatchCellColors(m_columns[column], text));
    }
    return cached;
}

const RecordListModel::CachedRow& RecordListModel::Row(qint64 row) const
{
    if (const auto found = m_cache.find(row); found != m_cache.end())
        return found->second;
    // Eviction is first in, first out: a cache hit does not move a row, so the oldest insertion
    // goes even if it was just painted.
    if (m_cache.size() >= kCachedRows) {
        m_cache.erase(m_cacheOrder.front());
        m_cacheOrder.pop_front();
    }
    m_cacheOrder.push_back(row);
    // The returned reference stays valid until that row is evicted or the cache is forgotten.
    return m_cache.emplace(row, MakeRow(row)).first->second;
}

QVariant RecordListModel::Data(qint64 row, int column, int role) const
{
    // Range checks come before any use of m_kinds or the cache, so out-of-range cells never build
    // a row.
    if (row < 0 || row >= m_rows.count || column < 0 || column >= ColumnCount())
        return {};
    switch (role) {
    // QStringList::value gives an empty string when a row has fewer texts than columns.
    case Qt::DisplayRole: return Row(row).texts.value(column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue((RightAligned(m_kinds[size_t(column)]) ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // A matching colour column sets the text colour; otherwise the list's own text colour is
        // used.
        if (const std::optional<CellColors>& colours = Row(row).colours[size_t(column)])
            return ToQColor(ColorRef(colours->text));
        return {};
    case Qt::BackgroundRole:
        if (const std::optional<CellColors>& colours = Row(row).colours[size_t(column)])
            return ToQColor(ColorRef(colours->back));
        // With no colour-column match, the cell falls back to the row's tint.
        return RowBackground(row);
    case RecordRole:
        // The record number is worked out each time, without building or caching the row.
        if (const std::optional<RecordNumber> record = RecordOf(row))
            return quint64(record->Value());
        return {};
    case KindRole: return m_kinds[size_t(column)];
    default: return {};
    }
}

QVariant RecordListModel::HeaderData(int column, int role) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    const CRepoWndColorCol& description = m_columns[size_t(column)];
    if (role == Qt::DisplayRole)
        return QString::fromStdString(RecordColumnTitle(description.kind, description.title, m_options.timeUnit));
    return {};
}

QVariant RecordListModel::RowBackground(qint64 row) const
{
    // Without a tint function, or for a row out of range, the list paints its own background.
    if (!m_tint || row < 0 || row >= m_rows.count)
        return {};
    const QColor tint = m_tint(row);
    return tint.isValid() ? QVariant(tint) : QVariant();
}

int RecordListModel::DefaultColumnWidth(int column) const
{
    // Widths are at least 24, and an out-of-range column gets 80.
    return column >= 0 && column < ColumnCount() ? std::max(24, int(m_columns[size_t(column)].width)) : 80;
}

}  // namespace lumo::ui
