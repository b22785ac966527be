#pragma once
// The report filter commands' editor: runs the filter dialog on a report's
// filter copy, with the report's project, marks, task table and, when the
// report data is open, a preview of the records that pass.

#include "app/ComparisonModes.h"
#include "ui/dialogs/FilterDialog.h"

#include <functional>

class QWidget;

namespace lumo::ui {

// The dialog's setup for a report: its title, what its marks and task table
// offer, the cores its records can name and, when its data is open, the
// preview of the records that pass.
FilterDialog::Setup FilterSetupFor(CLumoReport& report);

class ReportFilterEditor : public IReportFilterEditor {
public:
    explicit ReportFilterEditor(QWidget* parent) : m_parent(parent) {}

    bool Edit(CLumoReport& report, CRARepViewFilter& filter) override;

    // Called with the dialog once it is shown (tests and tools drive it).
    void SetDriver(std::function<void(FilterDialog&)> driver) { m_driver = std::move(driver); }

private:
    QWidget* m_parent;
    std::function<void(FilterDialog&)> m_driver;
};

}  // namespace lumo::ui
