/*
 * Presents the function comparison list held by ComparisonModes as a table. m_rows maps each view
 * row to the index of a shown list entry, in the current sort order. Rebuild refills it from the
 * entries' shown flags and sorts it. BeginChange and EndChange bracket outside changes with one
 * model reset. `sort` keeps persistent indexes on their entries across a reorder. Source, function
 * and report columns come from the list entries. The figure columns come from the significance
 * rows, and only while those count exactly as many rows as the list.
 */
#include "ui/models/ComparisonListModel.h"

#include "app/ComparisonModes.h"
#include "platform/ResourceTexts.h"
#include "report/TimeText.h"
#include "ui/models/Colors.h"

#include <algorithm>

namespace lumo::ui {

namespace {
// Resource text ids of the source and function column titles.
constexpr int kTextSourceTitle = 29008;
constexpr int kTextFunctionTitle = 29009;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// The figure columns run from kMedian1Column up to the last column.
bool IsFigureColumn(int column)
{
    return column >= ComparisonListModel::kMedian1Column && column < ComparisonListModel::kColumnCount;
}

// Numbers to the right; names, texts and verdicts to the left.
Qt::Alignment Alignment(int column)
{
    // Every figure column except the verdict is right-aligned; the verdict reads as a word.
    const bool number = IsFigureColumn(column) && column != ComparisonListModel::kVerdictColumn;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Report #2 for its statistics and percentile columns, else report #1.
int SideOfColumn(int column)
{
    using Model = ComparisonListModel;
    return column == Model::kReport2Column || column == Model::kMedian2Column || column == Model::kHigh2Column ? 1 : 0;
}

bool IsHighColumn(int column)
{
    return column == ComparisonListModel::kHigh1Column || column == ComparisonListModel::kHigh2Column;
}

QString VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::kSlower: return ComparisonListModel::tr("slower");
    case Verdict::kFaster: return ComparisonListModel::tr("faster");
    case Verdict::kNoChange: return ComparisonListModel::tr("no change");
    // Any verdict other than slower, faster or no change shows a dash.
    default: return QStringLiteral("–");
    }
}

// Changes first (slower, then faster), then the rest.
int VerdictRank(Verdict verdict) { return verdict == Verdict::kSlower ? 0 : verdict == Verdict::kFaster ? 1 : 2; }

}  // namespace

// Three significant digits, for example 0.000123 or 0.05.
QString ComparisonListModel::PValueText(double p) { return QString::number(p, 'g', 3); }

ComparisonListModel::ComparisonListModel(const ComparisonModes& modes, QObject* parent)
    : QAbstractTableModel(parent), m_modes(modes)
{
    // The model is filled from the start, so a view attached at once sees rows.
    Rebuild();
}

void ComparisonListModel::SetTimeUnit(int unit)
{
    if (unit == m_timeUnit)
        return;
    m_timeUnit = unit;
    // Only the time-bearing columns from report #1 to the last can change with the unit, so only
    // they are announced; an empty list announces nothing.
    if (!m_rows.empty())
        emit dataChanged(index(0, kReport1Column), index(int(m_rows.size()) - 1, columnCount() - 1));
}

void ComparisonListModel::BeginChange()
{
    // Nested begins are ignored, so only one reset is open at a time.
    if (m_changing)
        return;
    m_changing = true;
    beginResetModel();
    // Rows are cleared at once, so nothing reads stale entry indexes while the change runs.
    m_rows.clear();
}

void ComparisonListModel::EndChange()
{
    // An end without a begin does nothing.
    if (!m_changing)
        return;
    // The rows are rebuilt before endResetModel, so views see the new list. The header signal
    // follows because the column count depends on the captions.
    Rebuild();
    m_changing = false;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ComparisonListModel::Rebuild()
{
    m_rows.clear();
    const auto& entries = m_modes.List().Rows();
    // Stores entry indexes rather than copies; the list must not change without BeginChange and
    // EndChange around it.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].shown)
            m_rows.push_back(int(i));
    ApplySort();
}

// Report statistics columns cannot be sorted.
bool ComparisonListModel::IsSortable(int column)
{
    return column == kSourceColumn || column == kFunctionColumn || IsFigureColumn(column);
}

std::optional<double> ComparisonListModel::SortKey(int entry, int column) const
{
    const RowSignificance* test = Significance(entry);
    // With no significance rows, every figure key is missing.
    if (test == nullptr)
        return std::nullopt;
    // The verdict key is its rank plus half the adjusted p. Slower with p 0.01 gives 0.005 and
    // faster with p 0.2 gives 1.1. Any adjusted p below 2 keeps each verdict inside its own unit.
    if (column == kVerdictColumn || column == kAdjustedPColumn) {
        if (!test->Tested())
            return std::nullopt;
        // Within a verdict the most significant change first.
        return column == kAdjustedPColumn ? test->adjustedP : VerdictRank(test->verdict) + test->adjustedP / 2;
    }
    // The column picks report #1's or report #2's percentiles. A side without measurements has no
    // key.
    const PercentileSummary& side = test->comparison.sides[size_t(SideOfColumn(column))];
    if (side.count == 0)
        return std::nullopt;
    return double(IsHighColumn(column) ? side.p99 : side.p50);
}

void ComparisonListModel::ApplySort()
{
    // An unsortable column leaves the rows in entry order, as Rebuild collected them.
    if (!IsSortable(m_sortColumn))
        return;
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // Source and function sort by their text.
    if (!IsFigureColumn(m_sortColumn)) {
        const auto& entries = m_modes.List().Rows();
        auto key = [&](int entry) -> const std::string& {
            return m_sortColumn == kSourceColumn ? entries[size_t(entry)].sourceText
                                                 : entries[size_t(entry)].functionText;
        };
        // Byte order of UTF-8 is code point order: a case-sensitive comparison.
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&](int a, int b) { return ascending ? key(a) < key(b) : key(b) < key(a); });
        return;
    }
    // Each key is computed once, before sorting, instead of on every comparison.
    std::vector<std::pair<std::optional<double>, int>> keyed;
    keyed.reserve(m_rows.size());
    for (int entry : m_rows)
        keyed.emplace_back(SortKey(entry, m_sortColumn), entry);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        // A missing key sorts after any present key in both directions. Stable sorting keeps entry
        // order among missing keys and among equal ones.
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return ascending ? *a.first < *b.first : *b.first < *a.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_rows[i] = keyed[i].second;
}

void ComparisonListModel::sort(int column, Qt::SortOrder order)
{
    // A click on an unsortable column leaves both the order and the sort setting unchanged.
    if (!IsSortable(column))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are remembered by entry, since their rows move.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entries;
    for (const QModelIndex& index : before)
        entries.push_back(EntryOfRow(index.row()));
    m_sortColumn = column;
    m_sortOrder = order;
    // Rebuild re-reads the shown flags as well as sorting.
    Rebuild();
    QModelIndexList after;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int row = RowOfEntry(entries[i]);
        // An entry that no longer has a row gets an invalid index.
        after.push_back(row < 0 ? QModelIndex() : index(row, before[int(i)].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ComparisonListModel::EntryOfRow(int row) const
{
    // Rows out of range give -1.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : -1;
}

int ComparisonListModel::RowOfEntry(int entry) const
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), entry);
    // Linear search; an entry that is not shown gives -1.
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

int ComparisonListModel::FirstDifferingRow() const
{
    // The first differing row in view order, so the result follows the current sort.
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (Entry(int(row)).differs)
            return int(row);
    return -1;
}

const CFuncCompareListData& ComparisonListModel::Entry(int row) const
{
    // No bounds check: `row` must be a valid view row.
    return m_modes.List().Rows()[size_t(m_rows[size_t(row)])];
}

const RowSignificance* ComparisonListModel::Significance(int entry) const
{
    const auto& rows = m_modes.Significance().Rows();
    // A significance table whose size differs from the list is treated as absent. The figure cells
    // then show nothing.
    return rows.size() == m_modes.List().Rows().size() ? &rows[size_t(entry)] : nullptr;
}

int ComparisonListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ComparisonListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The report columns exist only with their captions (column 3 only with
    // column 2); the figures compare both reports.
    if (m_modes.Caption(0).empty())
        return 2;
    return m_modes.Caption(1).empty() ? 3 : kColumnCount;
}

QString ComparisonListModel::FigureText(const RowSignificance& test, int column) const
{
    if (column == kVerdictColumn)
        return VerdictText(test.verdict);
    if (column == kAdjustedPColumn)
        return test.Tested() ? PValueText(test.adjustedP) : QStringLiteral("–");
    const PercentileSummary& side = test.comparison.sides[size_t(SideOfColumn(column))];
    // A side without measurements shows a dash instead of a time.
    if (side.count == 0)
        return QStringLiteral("–");
    return FromStd(TimeText(IsHighColumn(column) ? side.p99 : side.p50, m_timeUnit, true));
}

QString ComparisonListModel::Text(int entry, int column) const
{
    const CFuncCompareListData& data = m_modes.List().Rows()[size_t(entry)];
    // The list mode chooses how each report's statistics become text.
    const int mode = m_modes.ListMode();
    switch (column) {
    case kSourceColumn: return FromStd(data.sourceText);
    case kFunctionColumn: return FromStd(data.functionText);
    case kReport1Column: return FromStd(StatisticsText(mode, data.statistics1, m_timeUnit));
    case kReport2Column: return FromStd(StatisticsText(mode, data.statistics2, m_timeUnit));
    default: {
        const RowSignificance* test = Significance(entry);
        // Without significance rows the figure cells stay empty.
        return test ? FigureText(*test, column) : QString();
    }
    }
}

QVariant ComparisonListModel::FigureData(int entry, int column, int role) const
{
    const RowSignificance* test = Significance(entry);
    if (test == nullptr)
        return {};
    // Each of the four percentile roles picks its value by its distance from P50Role, taken from
    // the column's side.
    if (role >= P50Role && role <= P999Role) {
        const PercentileSummary& side = test->comparison.sides[size_t(SideOfColumn(column))];
        if (side.count == 0)
            return {};
        const int64_t values[] = {side.p50, side.p90, side.p99, side.p999};
        return QVariant::fromValue(qint64(values[role - P50Role]));
    }
    // An untested entry answers only its verdict; the test figures stay empty.
    if (!test->Tested())
        return role == VerdictRole ? QVariant(int(test->verdict)) : QVariant();
    switch (role) {
    case VerdictRole: return int(test->verdict);
    case PValueRole: return test->comparison.test.p;
    case AdjustedPRole: return test->adjustedP;
    case CliffsDeltaRole: return test->comparison.test.cliffsDelta;
    case MedianShiftRole: return QVariant::fromValue(qint64(test->comparison.medianShift));
    default: return {};
    }
}

QVariant ComparisonListModel::Background(int entry, int column) const
{
    const CFuncCompareListData& data = m_modes.List().Rows()[size_t(entry)];
    const RowSignificance* test = Significance(entry);
    const Verdict verdict = test ? test->verdict : Verdict::kNotTested;
    const bool changed = verdict == Verdict::kSlower || verdict == Verdict::kFaster;
    // Every verdict other than slower takes the faster colour, but that colour is used only for
    // changed rows.
    const QColor verdictColour = verdict == Verdict::kSlower ? SlowerRowColor() : FasterRowColor();
    // The verdict cell of a changed row always shows the verdict colour. Other cells prefer the
    // entry's own colour and fall back to the verdict colour; unchanged, uncoloured rows get none.
    if (changed && column == kVerdictColumn)
        return verdictColour;
    if (data.coloured)
        return ToQColor(data.colour);
    return changed ? QVariant(verdictColour) : QVariant();
}

QVariant ComparisonListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex above guarantees the row lies inside m_rows.
    const int entry = m_rows[size_t(index.row())];
    const CFuncCompareListData& data = m_modes.List().Rows()[size_t(entry)];
    const int column = index.column();
    // Report #2's statistics serve the report #2, #2 p50 and #2 p99 columns; all other columns
    // read report #1.
    const FunctionStatistics& statistics = SideOfColumn(column) == 1 ? data.statistics2 : data.statistics1;
    switch (role) {
    case Qt::DisplayRole: return Text(entry, column);
    case Qt::ToolTipRole: {
        const RowSignificance* test = Significance(entry);
        // Only the verdict cell of a tested entry shows the test's figures; every other cell
        // repeats its text.
        if (column != kVerdictColumn || test == nullptr || !test->Tested())
            return Text(entry, column);
        return tr("p = %1, adjusted p = %2, Cliff's delta = %3, median shift = %4")
            .arg(PValueText(test->comparison.test.p), PValueText(test->adjustedP))
            .arg(test->comparison.test.cliffsDelta, 0, 'f', 3)
            .arg(FromStd(TimeText(test->comparison.medianShift, m_timeUnit, true)));
    }
    // Rows without differences are drawn in the equal-row colour.
    case Qt::ForegroundRole: return data.differs ? QVariant() : QVariant(EqualRowColor());
    case Qt::BackgroundRole: return Background(entry, column);
    case Qt::TextAlignmentRole: return QVariant::fromValue(Alignment(column));
    case EntryRole: return entry;
    case DiffersRole: return data.differs != 0;
    case CountRole: return QVariant::fromValue(qint64(statistics.count));
    case AverageRole: return QVariant::fromValue(qint64(statistics.values[0]));
    case MinimumRole: return QVariant::fromValue(qint64(statistics.values[1]));
    case MaximumRole: return QVariant::fromValue(qint64(statistics.values[2]));
    // Every role from P50Role to MedianShiftRole goes to FigureData.
    default: return role >= P50Role && role <= MedianShiftRole ? FigureData(entry, column, role) : QVariant();
    }
}

QVariant ComparisonListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The column count depends on the captions, so sections past it have no header.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Alignment(section));
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case kMedian1Column: return tr("Median (p50) of the measurements of report #1");
        case kHigh1Column: return tr("99th percentile of the measurements of report #1");
        case kMedian2Column: return tr("Median (p50) of the measurements of report #2");
        case kHigh2Column: return tr("99th percentile of the measurements of report #2");
        case kVerdictColumn:
            return tr("Whether report #2 is significantly slower or faster than report #1 (rank test, adjusted "
                      "p-value and minimum effect of the significance settings)");
        case kAdjustedPColumn:
            return tr("p-value of the rank test, adjusted for the number of functions compared");
        default: return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kSourceColumn: return FromStd(ResText(kTextSourceTitle));
    case kFunctionColumn: return FromStd(ResText(kTextFunctionTitle));
    case kReport1Column: return QStringLiteral("#1. ") + FromStd(m_modes.Caption(0));
    case kReport2Column: return QStringLiteral("#2. ") + FromStd(m_modes.Caption(1));
    case kMedian1Column: return tr("#1 p50");
    case kHigh1Column: return tr("#1 p99");
    case kMedian2Column: return tr("#2 p50");
    case kHigh2Column: return tr("#2 p99");
    case kVerdictColumn: return tr("Change");
    // The default branch serves the adjusted p column.
    default: return tr("p adj.");
    }
}

}  // namespace lumo::ui
