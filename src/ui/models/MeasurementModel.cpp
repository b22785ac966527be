/*
 * Serves a measurement pane's rows to the virtual list, reading each row through the pane's
 * ReadRow into a one-row cache, so the cells of a row asked for in turn cost one read. The row
 * count is taken from the pane only at construction and in Refresh. SetBusy blanks every row
 * without changing the count, and a Refresh after it takes the pane's new count. Texts are built
 * at each Data call, so a time unit change only retitles the header and repaints.
 */
#include "ui/models/MeasurementModel.h"

#include "app/MeasurementPane.h"
#include "report/TimeText.h"

namespace lumo::ui {

namespace {
constexpr int kNumberWidth = 80;
constexpr int kValueWidth = 100;
}  // namespace

MeasurementModel::MeasurementModel(MeasurementPane& pane, QObject* parent) : VirtualListModel(parent), m_pane(pane)
{
    m_rows = qint64(m_pane.Count());
}

void MeasurementModel::SetTimeUnit(int unit)
{
    if (unit == m_timeUnit)
        return;
    m_timeUnit = unit;
    emit headerChanged();
    emit rowsChanged();
}

void MeasurementModel::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Forget();
    emit rowsChanged();
}

void MeasurementModel::Refresh()
{
    Forget();
    // While busy the count drops to zero, so a Refresh made during a busy spell leaves the list
    // empty until the next Refresh.
    m_rows = m_busy ? 0 : qint64(m_pane.Count());
    emit headerChanged();
    // The row count may have changed, so this is a reset and not just a repaint.
    emit reset();
}

int MeasurementModel::ColumnCount() const { return MeasurementPane::kColumnCount; }

QVariant MeasurementModel::Data(qint64 row, int column, int role) const
{
    // Alignment is answered before the range and busy checks, so even blank rows are
    // right-aligned.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (m_busy || row < 0 || row >= m_rows)
        return {};
    // Any other Qt role, and Qt::UserRole itself, is refused here, before the pane is read.
    if (role != Qt::DisplayRole && role < ValueRole)
        return {};
    if (row != m_cachedRow) {
        if (!m_pane.ReadRow(quint64(row), m_cached))
            return {};
        m_cachedRow = row;
    }
    const MeasurementPane::Row& values = m_cached;
    switch (role) {
    case Qt::DisplayRole:
        // The number column shows the measurement's number; every other column shows the value in
        // the current time unit.
        return column == MeasurementPane::kNumberColumn
                   ? QString::number(values.number)
                   : QString::fromStdString(TimeText(values.value, m_timeUnit));
    case ValueRole: return QVariant::fromValue(qint64(values.value));
    case NumberRole: return QVariant::fromValue(quint64(values.number));
    case StartRecordRole: return QVariant::fromValue(values.startRecord);
    case EndRecordRole: return QVariant::fromValue(values.endRecord);
    default: return {};
    }
}

QVariant MeasurementModel::HeaderData(int column, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || column < 0 || column >= ColumnCount())
        return {};
    // The column was bounds-checked above, so indexing the titles stays within the columns.
    return QString::fromStdString(m_pane.Titles(m_timeUnit)[size_t(column)]);
}

int MeasurementModel::DefaultColumnWidth(int column) const
{
    return column == MeasurementPane::kNumberColumn ? kNumberWidth : kValueWidth;
}

}  // namespace lumo::ui
