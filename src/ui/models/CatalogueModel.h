#pragma once
// The reports of one test environment's catalogue as the test report dialog
// lists them: date, report name and comment, with the report folder and the
// first time (seconds since 1970) in their own roles.

#include "app/ReportSelectionRules.h"

#include <QAbstractTableModel>
#include <vector>

namespace lumo::ui {

class CatalogueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kDateColumn = 0, kNameColumn = 1, kCommentColumn = 2, kColumnCount = 3 };
    enum Role { FolderRole = Qt::UserRole + 1, FirstTimeRole };

    using QAbstractTableModel::QAbstractTableModel;

    void SetChoices(std::vector<CatalogueChoice> choices);
    void Clear() { SetChoices({}); }
    const ReportChoice& Choice(int row) const { return m_choices.at(size_t(row)).choice; }
    // The row of the report folder; -1 when the catalogue does not list it.
    int RowOfFolder(const std::string& folder) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<CatalogueChoice> m_choices;
};

}  // namespace lumo::ui
