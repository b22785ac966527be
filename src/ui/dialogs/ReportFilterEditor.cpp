/*
 * Turns an open report into the filter dialog's setup and runs the dialog modally. EditorContext
 * collects distinct mark texts, the core count and task names. FilterSetupFor adds the title and,
 * only with open data, the preview. Edit hands the shown dialog to any driver.
 */
#include "ui/dialogs/ReportFilterEditor.h"

#include "app/CLumoReport.h"
#include "report/CMXReportDataMgr.h"
#include "report/CMarkData.h"
#include "ui/dialogs/FilterDialog.h"

#include <QTimer>
#include <set>

namespace lumo::ui {

namespace {

constexpr int kFormatOneCores = 4;  // format 1 keeps the core in two bits

FilterEditorContext EditorContext(CLumoReport& report)
{
    FilterEditorContext context;
    if (CMXReportDataMgr* data = report.ReportData(); data != nullptr && data->IsOpen()) {
        // Only for duplicate checks: texts keep first-seen order, and empty ones are skipped.
        std::set<std::string> seen;
        for (const std::string& text : data->Marks().Texts())
            if (!text.empty() && seen.insert(text).second)
                context.markTexts << QString::fromStdString(text);
        context.multiCore = data->Data().MultiCore();
        // Single-core data gives 1, format 1 gives 4, and any other format gives 64.
        context.coreCount = !context.multiCore ? 1 : data->Data().FormatType() == 1 ? kFormatOneCores : 64;
    }
    const CRoutedProcData& tasks = report.TaskTable();
    for (size_t index = 1; index < tasks.Count(); ++index)  // item 0 is "<Unknown>"
        context.contextNames << QString::fromStdString(tasks.ItemName(int32_t(index)));
    return context;
}

}  // namespace

FilterDialog::Setup FilterSetupFor(CLumoReport& report)
{
    FilterDialog::Setup setup;
    setup.reportTitle = QString::fromStdString(ComparisonModes::CaptionText(report));
    setup.editors = EditorContext(report);
    if (CMXReportDataMgr* data = report.ReportData(); data != nullptr && data->IsOpen())
        setup.preview = FilterPreviewInput{report.ReportFolder(), &report.Project(), &data->Marks(), {}};
    return setup;
}

bool ReportFilterEditor::Edit(CLumoReport& report, CRARepViewFilter& filter)
{
    FilterDialog dialog(filter, FilterSetupFor(report), m_parent);
    // A zero-delay shot fires once exec runs the event loop, so the driver sees the shown dialog.
    if (m_driver)
        QTimer::singleShot(0, &dialog, [this, &dialog] { m_driver(dialog); });
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace lumo::ui
