/*
 * Builds the coverage pane: a plain-text note, a rich-text legend and a sortable QTreeWidget of
 * changed functions. Show fills the list from a DiffCoverage, or only sets the note when nothing
 * matched. ShowNote empties the list and m_functions before setting the note, so every refill
 * starts empty. Each item stores its index into m_functions under kRowRole. That index survives
 * sorting, so activation and FunctionAt can map a shown item back to its function pointer.
 */
#include "ui/windows/CoveragePane.h"

#include "ui/docs/DiffCoverage.h"
#include "ui/views/DiffColors.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

// Item data role, set on column 0, holding the item's index into m_functions.
constexpr int kRowRole = Qt::UserRole + 1;

// A number column that sorts by value.
class CountItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Columns from kLostColumn on compare the numbers stored in Qt::UserRole, so 9 comes before 10
    // where text order would put "10" first. The function and source columns use text order.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Without a tree widget, column 0 is assumed, which falls back to text order.
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        if (column >= CoveragePane::kLostColumn)
            return data(column, Qt::UserRole).toLongLong() < other.data(column, Qt::UserRole).toLongLong();
        return QTreeWidgetItem::operator<(other);
    }
};

// The shown text is locale-formatted (12345 reads "12,345" in English). The raw value goes to
// UserRole for CountItem's sorting.
void SetCount(QTreeWidgetItem& item, int column, int64_t value)
{
    item.setText(column, QLocale().toString(qlonglong(value)));
    item.setData(column, Qt::UserRole, qlonglong(value));
    item.setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

CoveragePane::CoveragePane(QWidget* parent)
    : QWidget(parent), m_note(new QLabel(this)), m_legend(new QLabel(this)), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("CoveragePane"));
    m_note->setObjectName(QStringLiteral("CoverageNote"));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    // The legend draws the marks' shapes in their colours.
    m_legend->setTextFormat(Qt::RichText);
    // Each legend line pairs a coloured triangle with the same text the marks' tool tips use. The
    // texts are HTML-escaped because the label is rich text.
    m_legend->setText(QStringLiteral("<span style=\"color:%1\">&#9660;</span> %2<br>"
                                     "<span style=\"color:%3\">&#9650;</span> %4")
                          .arg(diffcolors::CoverageLost().name(), LostText().toHtmlEscaped(),
                               diffcolors::CoverageGained().name(), GainedText().toHtmlEscaped()));
    m_legend->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("CoverageList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setColumnCount(kColumnCount);
    m_list->setHeaderLabels({tr("Function"), tr("Source"), tr("Lost"), tr("Gained"), tr("Ran #1"), tr("Ran #2")});
    m_list->headerItem()->setToolTip(kRan1Column, tr("Matched steps executed in report #1"));
    m_list->headerItem()->setToolTip(kRan2Column, tr("Matched steps executed in report #2"));
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setSortingEnabled(true);
    // Column -1 keeps items in insertion order until a header is clicked.
    m_list->sortByColumn(-1, Qt::AscendingOrder);
    // The index comes from kRowRole, not from the item's position, so it stays right after
    // sorting. Values outside m_functions emit nothing.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int row = item->data(0, kRowRole).toInt();
        if (row >= 0 && size_t(row) < m_functions.size())
            emit functionChosen(m_functions[size_t(row)]);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_note);
    layout->addWidget(m_legend);
    layout->addWidget(m_list, 1);
    ShowNote(tr("Coverage not compared yet"));
}

QSize CoveragePane::minimumSizeHint() const
{
    // Room for the legend and the count columns beside a short function name.
    return QSize(fontMetrics().averageCharWidth() * 76, QWidget::minimumSizeHint().height());
}

QString CoveragePane::LostText() { return tr("lost: ran in #1, not in #2"); }
QString CoveragePane::GainedText() { return tr("gained: ran in #2, not in #1"); }

void CoveragePane::ShowNote(const QString& note)
{
    // m_functions is cleared together with the list, so no kRowRole index outlives the vector it
    // points into.
    m_functions.clear();
    m_list->clear();
    m_note->setText(note);
}

QString CoveragePane::Note() const { return m_note->text(); }

void CoveragePane::Show(const DiffCoverage& coverage)
{
    const CoverageDifference& difference = coverage.Difference();
    const CoverageCounts& totals = difference.Totals();
    // When nothing matched, the explanation takes the list's place. ShowNote has already emptied
    // the list.
    if (difference.NothingMatched()) {
        ShowNote(QString::fromStdString(difference.Explanation()));
        return;
    }
    // The summary note also clears the previous list before the new rows are added.
    ShowNote(tr("Coverage: lost %1, gained %2 of %3 matched steps")
                 .arg(QLocale().toString(qlonglong(totals.lost)), QLocale().toString(qlonglong(totals.gained)),
                      QLocale().toString(qlonglong(totals.matched))));
    m_functions = coverage.ChangedFunctions();
    // Sorting is off while items are added, so they are not re-sorted on each insert. Turning it
    // back on sorts once by the current column.
    m_list->setSortingEnabled(false);
    for (size_t row = 0; row < m_functions.size(); ++row) {
        const FunctionCoverage& function = *m_functions[row];
        auto* item = new CountItem(m_list);
        item->setText(kFunctionColumn, QString::fromStdString(function.functionText));
        item->setData(0, kRowRole, int(row));
        item->setText(kSourceColumn, QString::fromStdString(function.sourceText));
        SetCount(*item, kLostColumn, function.counts.lost);
        SetCount(*item, kGainedColumn, function.counts.gained);
        // executed[0] and executed[1] fill the Ran #1 and Ran #2 columns.
        SetCount(*item, kRan1Column, function.counts.executed[0]);
        SetCount(*item, kRan2Column, function.counts.executed[1]);
        item->setToolTip(kFunctionColumn, tr("Double-click: show the first change"));
    }
    m_list->setSortingEnabled(true);
}

const FunctionCoverage* CoveragePane::FunctionAt(int row) const
{
    // row is a position in the shown, possibly sorted order, and the stored index maps it back. A
    // missing item or an index outside m_functions gives null.
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (item == nullptr)
        return nullptr;
    const int index = item->data(0, kRowRole).toInt();
    return size_t(index) < m_functions.size() ? m_functions[size_t(index)] : nullptr;
}

}  // namespace lumo::ui
