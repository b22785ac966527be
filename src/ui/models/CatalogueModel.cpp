/*
 * A flat table model over a vector of catalogue choices. SetChoices replaces the whole list inside
 * a model reset. `data` maps each row to one choice: date, folder title and comment as display
 * text, the folder for tool tips and FolderRole, and the first time as a 64-bit number.
 */
#include "ui/models/CatalogueModel.h"

#include "project/ProjectPaths.h"

namespace lumo::ui {

void CatalogueModel::SetChoices(std::vector<CatalogueChoice> choices)
{
    // The reset brackets make the attached views drop every index into the old list.
    beginResetModel();
    m_choices = std::move(choices);
    endResetModel();
}

int CatalogueModel::RowOfFolder(const std::string& folder) const
{
    // Linear search with an exact string comparison; with duplicate folders the first row wins.
    for (size_t row = 0; row < m_choices.size(); ++row)
        if (m_choices[row].choice.reportFolder == folder)
            return int(row);
    return -1;
}

// A valid parent has no children: the model is a flat table.
int CatalogueModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_choices.size()); }

int CatalogueModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CatalogueModel::data(const QModelIndex& index, int role) const
{
    // Indexes that are out of range or that belong to a child are rejected before m_choices is
    // indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CatalogueChoice& report = m_choices[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kDateColumn: return QString::fromStdString(report.choice.dateText);
        // The name column shows the title derived from the report folder, not the folder itself.
        case kNameColumn: return QString::fromStdString(FileTitle(report.choice.reportFolder));
        // The default branch serves the comment column.
        default: return QString::fromStdString(report.choice.comment);
        }
    // Tool tips fall through to the folder role and show the full report folder.
    case Qt::ToolTipRole:
    case FolderRole: return QString::fromStdString(report.choice.reportFolder);
    case FirstTimeRole: return QVariant::fromValue(qint64(report.firstTime));
    default: return {};
    }
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers have text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kDateColumn: return tr("Recorded");
    case kNameColumn: return tr("Report");
    case kCommentColumn: return tr("Comment");
    default: return {};
    }
}

}  // namespace lumo::ui
