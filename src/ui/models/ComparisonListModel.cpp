#include "ui/models/ComparisonListModel.h"

#include "app/ComparisonModes.h"
#include "platform/ResourceTexts.h"

#include <algorithm>

namespace lumo::ui {

namespace {
constexpr int kTextSourceTitle = 29008;
constexpr int kTextFunctionTitle = 29009;
constexpr int kPeriodListMode = 2;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

QColor FromColorRef(uint32_t colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

}  // namespace

ComparisonListModel::ComparisonListModel(const ComparisonModes& modes, QObject* parent)
    : QAbstractTableModel(parent), m_modes(modes)
{
    Rebuild();
}

void ComparisonListModel::SetTimeUnit(int unit)
{
    if (unit == m_timeUnit)
        return;
    m_timeUnit = unit;
    if (!m_rows.empty())
        emit dataChanged(index(0, kReport1Column), index(int(m_rows.size()) - 1, kReport2Column));
}

void ComparisonListModel::BeginChange()
{
    if (m_changing)
        return;
    m_changing = true;
    beginResetModel();
    m_rows.clear();
}

void ComparisonListModel::EndChange()
{
    if (!m_changing)
        return;
    Rebuild();
    m_changing = false;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ComparisonListModel::Rebuild()
{
    m_rows.clear();
    const auto& entries = m_modes.List().Rows();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].shown)
            m_rows.push_back(int(i));
    ApplySort();
}

void ComparisonListModel::ApplySort()
{
    if (m_sortColumn != kSourceColumn && m_sortColumn != kFunctionColumn)
        return;
    const auto& entries = m_modes.List().Rows();
    auto key = [&](int entry) -> const std::string& {
        return m_sortColumn == kSourceColumn ? entries[size_t(entry)].sourceText : entries[size_t(entry)].functionText;
    };
    // Byte order of UTF-8 is code point order: a case-sensitive comparison.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
        return m_sortOrder == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
    });
}

void ComparisonListModel::sort(int column, Qt::SortOrder order)
{
    if (column != kSourceColumn && column != kFunctionColumn)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entries;
    for (const QModelIndex& index : before)
        entries.push_back(EntryOfRow(index.row()));
    m_sortColumn = column;
    m_sortOrder = order;
    Rebuild();
    QModelIndexList after;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto found = std::find(m_rows.begin(), m_rows.end(), entries[i]);
        after.push_back(found == m_rows.end() ? QModelIndex()
                                              : index(int(found - m_rows.begin()), before[int(i)].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ComparisonListModel::EntryOfRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : -1;
}

int ComparisonListModel::FirstDifferingRow() const
{
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (Entry(int(row)).differs)
            return int(row);
    return -1;
}

const CFuncCompareListData& ComparisonListModel::Entry(int row) const
{
    return m_modes.List().Rows()[size_t(m_rows[size_t(row)])];
}

int ComparisonListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ComparisonListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The report columns exist only with their captions (column 3 only with column 2).
    if (m_modes.Caption(0).empty())
        return 2;
    return m_modes.Caption(1).empty() ? 3 : 4;
}

QString ComparisonListModel::Text(const CFuncCompareListData& entry, int column) const
{
    const int mode = m_modes.Mode() == kModePeriod ? kPeriodListMode : CFuncCompareList::kExecutionTimeMode;
    switch (column) {
    case kSourceColumn: return FromStd(entry.sourceText);
    case kFunctionColumn: return FromStd(entry.functionText);
    case kReport1Column: return FromStd(StatisticsText(mode, entry.statistics1, m_timeUnit));
    case kReport2Column: return FromStd(StatisticsText(mode, entry.statistics2, m_timeUnit));
    default: return {};
    }
}

QVariant ComparisonListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CFuncCompareListData& entry = Entry(index.row());
    const int column = index.column();
    const FunctionStatistics& statistics = column == kReport2Column ? entry.statistics2 : entry.statistics1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return Text(entry, column);
    case Qt::ForegroundRole: return entry.differs ? QVariant() : QVariant(EqualRowColor());
    case Qt::BackgroundRole: return entry.coloured ? QVariant(FromColorRef(entry.colour)) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case EntryRole: return m_rows[size_t(index.row())];
    case DiffersRole: return entry.differs != 0;
    case CountRole: return QVariant::fromValue(qint64(statistics.count));
    case AverageRole: return QVariant::fromValue(qint64(statistics.values[0]));
    case MinimumRole: return QVariant::fromValue(qint64(statistics.values[1]));
    case MaximumRole: return QVariant::fromValue(qint64(statistics.values[2]));
    default: return {};
    }
}

QVariant ComparisonListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kSourceColumn: return FromStd(ResText(kTextSourceTitle));
    case kFunctionColumn: return FromStd(ResText(kTextFunctionTitle));
    case kReport1Column: return QStringLiteral("#1. ") + FromStd(m_modes.Caption(0));
    default: return QStringLiteral("#2. ") + FromStd(m_modes.Caption(1));
    }
}

}  // namespace lumo::ui
