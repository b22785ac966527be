/*
 * Picks one test report from the project's environment list. The constructor prunes environments
 * whose folders are gone, lists the rest and selects a starting one. Each change of the current
 * environment row reloads the report table from the catalogue, preselecting the initially chosen
 * report or else the last row. The OK button follows the table's selection, a double click
 * accepts, and Choice() turns the selected row into a ReportChoice.
 */
#include "ui/dialogs/TestReportDialog.h"

#include "app/ReportSelectionRules.h"
#include "platform/INotifier.h"
#include "platform/ResourceTexts.h"
#include "project/CRAProfileMgr.h"
#include "project/ProjectPaths.h"
#include "ui/models/CatalogueModel.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

namespace lumo::ui {

namespace {

// Resource text shown when AddBrowsedEnvironment reports nameTaken.
constexpr int kTextNameTaken = 20445;

// A label that leads to the main widget, the widget, and one below it.
QWidget* LabelledColumn(const QString& label, QWidget* main, QWidget* below)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label);
    title->setBuddy(main);
    layout->addWidget(title);
    layout->addWidget(main, 1);
    layout->addWidget(below);
    return column;
}

}  // namespace

TestReportDialog::TestReportDialog(CRAProfileMgr& environments, INotifier& notifier, const ReportChoice& current,
                                   QWidget* parent)
    : QDialog(parent), m_list(environments), m_notifier(notifier), m_initial(current),
      m_environments(new QListWidget), m_reports(new QTableView), m_catalogue(new CatalogueModel(this)),
      m_status(new QLabel), m_ok(nullptr)
{
    setWindowTitle(tr("Choose Test Report"));
    resize(860, 460);

    auto* addFolder = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), tr("&Add Folder…"));
    // A cancelled folder dialog returns an empty string, so nothing is added.
    connect(addFolder, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("Test Environment Folder"));
        if (!folder.isEmpty())
            AddEnvironmentFolder(folder);
    });
    m_reports->setModel(m_catalogue);
    m_reports->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_reports->setSelectionMode(QAbstractItemView::SingleSelection);
    m_reports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_reports->verticalHeader()->hide();
    m_reports->horizontalHeader()->setStretchLastSection(true);
    m_reports->setColumnWidth(CatalogueModel::kDateColumn, 160);
    m_reports->setColumnWidth(CatalogueModel::kNameColumn, 180);
    m_reports->setAlternatingRowColors(true);
    m_status->setWordWrap(true);
    auto* splitter = new QSplitter;
    splitter->addWidget(LabelledColumn(tr("Test &environments:"), m_environments, addFolder));
    splitter->addWidget(LabelledColumn(tr("Test &reports:"), m_reports, m_status));
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 620});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);

    // Every change of the current environment row reloads the report table; FillEnvironments
    // blocks this while it rebuilds the list.
    connect(m_environments, &QListWidget::currentRowChanged, this, &TestReportDialog::LoadReports);
    connect(m_reports->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TestReportDialog::UpdateOk);
    connect(m_reports, &QTableView::doubleClicked, this, &QDialog::accept);

    // Pruning runs before the list is filled, so indexes into m_list and rows of the widget match.
    RemoveMissingEnvironments(m_list);
    FillEnvironments();
    int initial = m_list.CurrentIndex();
    // Every environment whose folder title equals the initial environment name overrides the
    // list's current index; with several matches the last one wins.
    for (int index = 0; index < int(m_list.Count()); ++index)
        if (!m_initial.environmentName.empty() && FileTitle(m_list.FolderAt(index)) == m_initial.environmentName)
            initial = index;
    // An out-of-range start, such as a negative index, falls back to row 0.
    SelectEnvironment(initial >= 0 && initial < int(m_list.Count()) ? initial : 0);
    UpdateOk();
}

void TestReportDialog::FillEnvironments()
{
    // Blocks currentRowChanged while clearing and refilling, which would otherwise reload reports
    // for passing rows.
    const QSignalBlocker blocker(m_environments);
    m_environments->clear();
    for (size_t index = 0; index < m_list.Count(); ++index) {
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon),
                                         QString::fromStdString(m_list.NameAt(int64_t(index))));
        item->setToolTip(QString::fromStdString(m_list.FolderAt(int64_t(index))));
        m_environments->addItem(item);
    }
}

void TestReportDialog::SelectEnvironment(int index)
{
    // With no such row the table is still reloaded for whatever row is current, possibly none.
    if (index < 0 || index >= m_environments->count()) {
        LoadReports();
        return;
    }
    // setCurrentRow emits no change for the row already current, so the reports are loaded
    // directly in that case.
    if (m_environments->currentRow() == index)
        LoadReports();
    else
        m_environments->setCurrentRow(index);
}

void TestReportDialog::LoadReports()
{
    const int index = m_environments->currentRow();
    m_status->clear();
    // A catalogue that fails to read leaves an empty table and the error text in the status label.
    try {
        m_catalogue->SetChoices(CatalogueChoices(m_list, index));
    } catch (const std::exception& e) {
        m_catalogue->Clear();
        m_status->setText(tr("The report catalogue could not be read: %1").arg(QString::fromUtf8(e.what())));
    }
    // The no-reports note appears only for a real environment and never replaces an error text.
    if (index >= 0 && m_catalogue->rowCount() == 0 && m_status->text().isEmpty())
        m_status->setText(tr("This test environment has no recorded reports."));
    // The initial report stays preferred on every environment switch; where it is absent, the last
    // row is selected.
    int row = m_catalogue->RowOfFolder(m_initial.reportFolder);
    if (row < 0 && m_catalogue->rowCount() > 0)
        row = m_catalogue->rowCount() - 1;
    if (row >= 0)
        m_reports->selectRow(row);
    UpdateOk();
}

void TestReportDialog::AddEnvironmentFolder(const QString& folder)
{
    const BrowsedEnvironment added = AddBrowsedEnvironment(m_list, folder.toStdString());
    if (added.nameTaken)
        m_notifier.Message(ResText(kTextNameTaken));
    FillEnvironments();
    SelectEnvironment(added.index);
}

void TestReportDialog::UpdateOk()
{
    if (m_ok)
        m_ok->setEnabled(m_reports->selectionModel()->hasSelection());
}

ReportChoice TestReportDialog::Choice() const
{
    const QModelIndexList rows = m_reports->selectionModel()->selectedRows();
    // With nothing selected, an empty ReportChoice is returned.
    return rows.isEmpty() ? ReportChoice() : m_catalogue->Choice(rows.first().row());
}

}  // namespace lumo::ui
