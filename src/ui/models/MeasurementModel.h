#pragma once
// The rows of a measurement pane for the list view: the measurement's number
// and its value, both right-aligned, read on demand through the pane's
// per-function index. Raw values are in their own roles; texts are made in
// the current time unit, so a unit change only retitles and repaints.

#include "app/MeasurementPane.h"
#include "ui/models/VirtualListModel.h"

namespace lumo::ui {

class MeasurementModel : public VirtualListModel {
    Q_OBJECT
public:
    enum Role {
        ValueRole = Qt::UserRole + 1,  // qint64, time-stamp units
        NumberRole,                    // quint64, the measurement's place from 1
        StartRecordRole,               // quint32
        EndRecordRole,                 // quint32
    };

    explicit MeasurementModel(MeasurementPane& pane, QObject* parent = nullptr);

    MeasurementPane& Pane() { return m_pane; }
    int TimeUnit() const { return m_timeUnit; }
    void SetTimeUnit(int unit);

    // While the pane's index changes on a worker (a rebuild or a sort), the
    // model reads nothing: rows keep their place and show empty.
    void SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }
    // Takes the pane's new row count (after a rebuild or clear).
    void Refresh();

    int ColumnCount() const override;
    qint64 RowCount() const override { return m_rows; }
    QVariant Data(qint64 row, int column, int role) const override;
    QVariant HeaderData(int column, int role) const override;
    int DefaultColumnWidth(int column) const override;

    // Forgets the rows read so far (after a sort or a rebuild).
    void Forget() { m_cachedRow = -1; }

private:

    MeasurementPane& m_pane;
    int m_timeUnit = 0;
    qint64 m_rows = 0;
    bool m_busy = false;
    // The last row read: a row's cells are asked for one after the other.
    mutable qint64 m_cachedRow = -1;
    mutable MeasurementPane::Row m_cached;
};

}  // namespace lumo::ui
