/*
 * Builds a window, titled after both reports, that shows a heading, a note pointing to the Compare
 * menu's comparisons, and two side-by-side boxes with each report's environment, name, recording
 * date, comment, record count and folder. A null second report is replaced by report #1
 * everywhere, in the title and in the #2 box. The content sits in one panel that is centred
 * horizontally between stretches and held at the top by a trailing stretch.
 */
#include "ui/windows/DiffTracerPlaceholder.h"

#include "app/CLumoReport.h"
#include "report/CMXReportDataMgr.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

// The comment is appended in square brackets only when it is not empty: name "A" with comment "x"
// gives "A[x]", and with no comment just "A".
QString NameWithComment(const CLumoReport& report)
{
    QString text = QString::fromStdString(report.ReportName());
    if (!report.Comment().empty())
        text += QLatin1Char('[') + QString::fromStdString(report.Comment()) + QLatin1Char(']');
    return text;
}

// A report with no data manager, or one that is not open, gives the translated "not open".
// Otherwise the total is formatted with the current locale's digit grouping.
QString RecordCount(CLumoReport& report)
{
    CMXReportDataMgr* data = report.ReportData();
    if (data == nullptr || !data->IsOpen())
        return QObject::tr("not open");
    return QLocale().toString(qulonglong(data->Data().TotalRecords()));
}

QGroupBox* ReportBox(const QString& title, const CLumoReport& report)
{
    auto* box = new QGroupBox(title);
    auto* form = new QFormLayout(box);
    // Each value label can be selected with the mouse and repeats its text as a tooltip.
    auto add = [form](const QString& label, const QString& value) {
        auto* text = new QLabel(value);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setToolTip(value);
        form->addRow(label, text);
    };
    add(QObject::tr("Environment:"), QString::fromStdString(report.EnvironmentName()));
    add(QObject::tr("Report:"), QString::fromStdString(report.ReportName()));
    add(QObject::tr("Recorded:"), QString::fromStdString(report.DateText()));
    add(QObject::tr("Comment:"), QString::fromStdString(report.Comment()));
    // RecordCount takes a non-const report, so the const is cast away here.
    add(QObject::tr("Records:"), RecordCount(const_cast<CLumoReport&>(report)));
    add(QObject::tr("Folder:"), QString::fromStdString(report.ReportFolder()));
    return box;
}

}  // namespace

// A null report2 falls back to report1, so the title then names report #1 on both sides of " -- ".
QString DiffTracerPlaceholder::Title(const CLumoReport& report1, const CLumoReport* report2)
{
    return QStringLiteral("ReportDiff: ") + NameWithComment(report1) + QStringLiteral(" -- ") +
           NameWithComment(report2 ? *report2 : report1);
}

DiffTracerPlaceholder::DiffTracerPlaceholder(const CLumoReport& report1, const CLumoReport* report2, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(Title(report1, report2));
    auto* heading = new QLabel(tr("Difference step tracer"));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);

    auto* note = new QLabel(
        tr("The records of both reports side by side, aligned by their difference, will be shown here in a "
           "later version. Until then, compare the reports through the Compare menu: execution times (Ctrl+1), "
           "periods (Ctrl+2) and call sequences (Ctrl+3), and double-click a function to list its measurements."));
    note->setWordWrap(true);

    auto* reports = new QGridLayout;
    reports->setHorizontalSpacing(16);
    reports->addWidget(ReportBox(QStringLiteral("#1"), report1), 0, 0);
    reports->addWidget(ReportBox(QStringLiteral("#2"), report2 ? *report2 : report1), 0, 1);

    auto* panel = new QFrame;
    // The panel's width is kept between 760 and 1100 pixels however wide the window is.
    panel->setMinimumWidth(760);
    panel->setMaximumWidth(1100);
    auto* inner = new QVBoxLayout(panel);
    inner->setSpacing(14);
    inner->addWidget(heading);
    inner->addWidget(note);
    inner->addLayout(reports);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The stretch factors 1:4:1 centre the panel, which takes most of any extra width up to its
    // maximum.
    row->addWidget(panel, 4);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
}

}  // namespace lumo::ui
