#pragma once
// Choosing one test report: the project's test environments on the left
// (those whose folders are gone are dropped; "Add Folder…" adds one), the
// chosen environment's reports on the right. OK takes the selected report.

#include "app/CMXLumoApp.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace lumo {
class CRAProfileMgr;
class INotifier;
}

namespace lumo::ui {

class CatalogueModel;

class TestReportDialog : public QDialog {
    Q_OBJECT
public:
    TestReportDialog(CRAProfileMgr& environments, INotifier& notifier, const ReportChoice& current,
                     QWidget* parent = nullptr);

    // The chosen report (valid after OK).
    ReportChoice Choice() const;

    // The parts (for tests and tools).
    QListWidget* Environments() const { return m_environments; }
    QTableView* Reports() const { return m_reports; }
    QPushButton* OkButton() const { return m_ok; }
    // What "Add Folder…" does with the folder the user picked.
    void AddEnvironmentFolder(const QString& folder);
    void SelectEnvironment(int index);

private:
    void FillEnvironments();
    void LoadReports();
    void UpdateOk();

    CRAProfileMgr& m_list;
    INotifier& m_notifier;
    ReportChoice m_initial;
    QListWidget* m_environments;
    QTableView* m_reports;
    CatalogueModel* m_catalogue;
    QLabel* m_status;
    QPushButton* m_ok;
};

}  // namespace lumo::ui
