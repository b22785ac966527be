/*
 * Presents the view filter's conditions as a three-column table, one row per entry of a fixed
 * table of kinds, names and groups, in that table's order. Switch, mode and summary are read from
 * the filter on every call, so the model keeps no copy of the filter's state beyond the row order,
 * and Refresh repaints every row after the filter changes elsewhere. Only the switch is ever
 * written, through the condition column's check box, and each write repaints the row before
 * switchToggled is emitted.
 */
#include "ui/models/FilterConditionModel.h"

#include "filter/FilterSummary.h"
#include "project/CRARepViewFilter.h"

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QGuiApplication>

namespace lumo::ui {

namespace {

// Ties a filter kind to its untranslated condition name and group; both are marked for translation
// in the FilterConditionModel context and passed through tr only when read.
struct ConditionText {
    int kind;
    const char* name;
    const char* group;
};

// The display order: what the program shows, then when, then where it ran.
const ConditionText kConditions[] = {
    {kFilterSources, QT_TRANSLATE_NOOP("FilterConditionModel", "Source files"), QT_TRANSLATE_NOOP("FilterConditionModel", "Program")},
    {kFilterFunctions, QT_TRANSLATE_NOOP("FilterConditionModel", "Functions"), QT_TRANSLATE_NOOP("FilterConditionModel", "Program")},
    {kFilterSteps, QT_TRANSLATE_NOOP("FilterConditionModel", "Steps"), QT_TRANSLATE_NOOP("FilterConditionModel", "Program")},
    {kFilterStepKinds, QT_TRANSLATE_NOOP("FilterConditionModel", "Step kinds"), QT_TRANSLATE_NOOP("FilterConditionModel", "Program")},
    {kFilterModules, QT_TRANSLATE_NOOP("FilterConditionModel", "Modules"), QT_TRANSLATE_NOOP("FilterConditionModel", "Program")},
    {kFilterModuleNames, QT_TRANSLATE_NOOP("FilterConditionModel", "Module names"), QT_TRANSLATE_NOOP("FilterConditionModel", "Program")},
    {kFilterMemberships, QT_TRANSLATE_NOOP("FilterConditionModel", "Module memberships"), QT_TRANSLATE_NOOP("FilterConditionModel", "Program")},
    {kFilterHideSpecial, QT_TRANSLATE_NOOP("FilterConditionModel", "Hide special steps"), QT_TRANSLATE_NOOP("FilterConditionModel", "Program")},
    {kFilterTime, QT_TRANSLATE_NOOP("FilterConditionModel", "Time range"), QT_TRANSLATE_NOOP("FilterConditionModel", "Time and load")},
    {kFilterPerformance, QT_TRANSLATE_NOOP("FilterConditionModel", "Performance load"), QT_TRANSLATE_NOOP("FilterConditionModel", "Time and load")},
    {kFilterMarkTexts, QT_TRANSLATE_NOOP("FilterConditionModel", "Mark texts"), QT_TRANSLATE_NOOP("FilterConditionModel", "Marks")},
    {kFilterMarkTypes, QT_TRANSLATE_NOOP("FilterConditionModel", "Mark types"), QT_TRANSLATE_NOOP("FilterConditionModel", "Marks")},
    {kFilterCores, QT_TRANSLATE_NOOP("FilterConditionModel", "Cores"), QT_TRANSLATE_NOOP("FilterConditionModel", "Hardware and contexts")},
    {kFilterInputs, QT_TRANSLATE_NOOP("FilterConditionModel", "Digital and analog inputs"), QT_TRANSLATE_NOOP("FilterConditionModel", "Hardware and contexts")},
    {kFilterContextNumbers, QT_TRANSLATE_NOOP("FilterConditionModel", "Context numbers"), QT_TRANSLATE_NOOP("FilterConditionModel", "Hardware and contexts")},
    {kFilterContextNames, QT_TRANSLATE_NOOP("FilterConditionModel", "Context names"), QT_TRANSLATE_NOOP("FilterConditionModel", "Hardware and contexts")},
    {kFilterObjectA, QT_TRANSLATE_NOOP("FilterConditionModel", "A: module of the function"), QT_TRANSLATE_NOOP("FilterConditionModel", "Object attributes")},
    {kFilterObjectB, QT_TRANSLATE_NOOP("FilterConditionModel", "B: lists of the function"), QT_TRANSLATE_NOOP("FilterConditionModel", "Object attributes")},
    {kFilterObjectC, QT_TRANSLATE_NOOP("FilterConditionModel", "C: entry object of the step"), QT_TRANSLATE_NOOP("FilterConditionModel", "Object attributes")},
    {kFilterObjectD, QT_TRANSLATE_NOOP("FilterConditionModel", "D: exit object of the step"), QT_TRANSLATE_NOOP("FilterConditionModel", "Object attributes")},
    {kFilterObjectE, QT_TRANSLATE_NOOP("FilterConditionModel", "E: third function or text 1"), QT_TRANSLATE_NOOP("FilterConditionModel", "Object attributes")},
    {kFilterObjectF, QT_TRANSLATE_NOOP("FilterConditionModel", "F: fourth function or text 2"), QT_TRANSLATE_NOOP("FilterConditionModel", "Object attributes")},
    {kFilterObjectKinds, QT_TRANSLATE_NOOP("FilterConditionModel", "G: kinds"), QT_TRANSLATE_NOOP("FilterConditionModel", "Object attributes")},
    {kFilterCondition11, QT_TRANSLATE_NOOP("FilterConditionModel", "Condition 11"), QT_TRANSLATE_NOOP("FilterConditionModel", "Object attributes")},
};

// Linear search of the table; null for a kind that is not listed, which makes the name and group
// getters return an empty string.
const ConditionText* Find(int kind)
{
    for (const ConditionText& condition : kConditions)
        if (condition.kind == kind)
            return &condition;
    return nullptr;
}

}  // namespace

FilterConditionModel::FilterConditionModel(CRARepViewFilter& filter, QObject* parent)
    : QAbstractTableModel(parent), m_filter(filter)
{
    // Rows follow the table's order, not the kind numbers, so rows and kinds are mapped through
    // m_kinds (KindAt, RowOf).
    for (const ConditionText& condition : kConditions)
        m_kinds.push_back(condition.kind);
}

QString FilterConditionModel::ConditionName(int kind)
{
    const ConditionText* condition = Find(kind);
    return condition ? tr(condition->name) : QString();
}

QString FilterConditionModel::GroupName(int kind)
{
    const ConditionText* condition = Find(kind);
    return condition ? tr(condition->group) : QString();
}

QStringList FilterConditionModel::ModeNames(int kind)
{
    // The list is {mode 1 name, mode 0 name}: data picks index 0 when the filter's mode is 1 and
    // index 1 for any other mode, so Time range in mode 0 reads Outside. Switch-only kinds get an
    // empty list and therefore an empty mode cell.
    switch (kind) {
    case kFilterCondition11:
    case kFilterHideSpecial: return {};
    case kFilterTime:
    case kFilterPerformance: return {tr("Inside"), tr("Outside")};
    case kFilterInputs: return {tr("Show matching"), tr("Hide matching")};
    default: return {tr("Show only"), tr("Hide")};
    }
}

int FilterConditionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_kinds.size());
}

int FilterConditionModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

int FilterConditionModel::KindAt(int row) const
{
    // Rows outside the table yield kind 0 instead of indexing past the vector.
    return row >= 0 && size_t(row) < m_kinds.size() ? m_kinds[size_t(row)] : 0;
}

int FilterConditionModel::RowOf(int kind) const
{
    for (size_t row = 0; row < m_kinds.size(); ++row)
        if (m_kinds[row] == kind)
            return int(row);
    return -1;
}

QVariant FilterConditionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int kind = KindAt(index.row());
    const bool on = m_filter.IsOn(kind);
    // KindRole is answered before the column is looked at, so every cell of a row gives its kind.
    if (role == KindRole)
        return kind;
    // A switched-off condition greys its mode and summary cells with the palette's disabled text
    // brush; the condition column falls through to the switch below and keeps the default colour.
    if (role == Qt::ForegroundRole && !on && index.column() != kConditionColumn)
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    switch (index.column()) {
    case kConditionColumn:
        if (role == Qt::DisplayRole)
            return ConditionName(kind);
        if (role == Qt::CheckStateRole)
            return on ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::ToolTipRole)
            return tr("%1, condition %2 (%3)").arg(ConditionName(kind)).arg(kind).arg(GroupName(kind));
        if (role == Qt::FontRole && on) {
            QFont font;
            font.setBold(true);
            return font;
        }
        break;
    case kModeColumn: {
        const QStringList modes = ModeNames(kind);
        if (role == Qt::DisplayRole && !modes.isEmpty())
            return modes[m_filter.Mode(kind) == 1 ? 0 : 1];
        break;
    }
    case kSummaryColumn:
        // The summary is asked of the filter on each call and left empty while the condition is
        // off; the tool tip shows the same text.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return on ? QString::fromStdString(FilterSummaryText(m_filter, kind)) : QString();
        break;
    default: break;
    }
    return {};
}

bool FilterConditionModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check box of the condition column is writable; every other edit is refused with
    // false.
    if (!index.isValid() || index.column() != kConditionColumn || role != Qt::CheckStateRole)
        return false;
    const int kind = KindAt(index.row());
    // Only Qt::Checked switches the condition on; unchecked and partially checked both switch it
    // off.
    m_filter.SetOn(kind, value.toInt() == Qt::Checked);
    // The whole row is repainted because the font, the greyed colour and the summary depend on the
    // switch; the signal comes after, so listeners see the model already updated.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
    emit switchToggled(kind);
    return true;
}

Qt::ItemFlags FilterConditionModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // No cell is marked editable, so setData is reached only through this check box.
    if (index.isValid() && index.column() == kConditionColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant FilterConditionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kConditionColumn: return tr("Condition");
    case kModeColumn: return tr("Mode");
    case kSummaryColumn: return tr("Summary");
    default: return {};
    }
}

void FilterConditionModel::Refresh()
{
    // The guard keeps rowCount() - 1 from making an index for row -1 when there are no rows.
    if (!m_kinds.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

}  // namespace lumo::ui
