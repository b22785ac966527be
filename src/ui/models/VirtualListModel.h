#pragma once
// The rows of a list that may hold billions of them: 64-bit row numbers,
// cells asked for one at a time, nothing kept per row. VirtualListView
// shows one; QAbstractItemModel cannot (its rows are int).

#include <QObject>
#include <QVariant>

namespace lumo::ui {

class VirtualListModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int ColumnCount() const = 0;
    virtual qint64 RowCount() const = 0;
    // Qt's item roles: DisplayRole, TextAlignmentRole, ForegroundRole,
    // BackgroundRole, and the model's own from Qt::UserRole on.
    virtual QVariant Data(qint64 row, int column, int role) const = 0;
    virtual QVariant HeaderData(int column, int role) const = 0;
    // The header width a column starts with.
    virtual int DefaultColumnWidth(int column) const = 0;
    // The background of a whole row (a cell's own BackgroundRole paints over
    // it); invalid for the list's own colours.
    virtual QVariant RowBackground(qint64 row) const { return Data(row, 0, Qt::BackgroundRole); }

signals:
    // The row count or every row changed.
    void reset();
    // Cells changed in place (a new unit, a sort): repaint.
    void rowsChanged();
    void headerChanged();
};

}  // namespace lumo::ui
