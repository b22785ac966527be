/*
 * Edits a view filter in place, with the condition table on the left, the chosen condition's
 * editor on the right, and the problem list and record-count preview below. Every edit path (the
 * table's switch, the dialog's switch and mode box, an editor's changed signal, the clear buttons)
 * writes into the filter and ends in FilterChanged. FilterChanged rebuilds the filter's sets,
 * refreshes the table, checks for problems and restarts the preview timer. Editors are made
 * lazily, one per condition kind, and cached in m_editorOf. The previewer counts on request and
 * reports progress, a count or a failure through signals.
 */
#include "ui/dialogs/FilterDialog.h"

#include "filter/FilterChoices.h"
#include "filter/FilterProblems.h"
#include "project/CRARepViewFilter.h"
#include "ui/bridge/FilterPreviewer.h"
#include "ui/models/FilterConditionModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

// Groups digits by the user's locale, e.g. 1234567 as "1,234,567" in English.
QString Count(qulonglong value) { return QLocale().toString(value); }

}  // namespace

FilterDialog::FilterDialog(CRARepViewFilter& filter, Setup setup, QWidget* parent)
    : QDialog(parent),
      m_filter(filter),
      m_setup(std::move(setup)),
      m_model(new FilterConditionModel(filter, this)),
      m_conditions(new QTableView(this)),
      m_title(new QLabel(this)),
      m_group(new QLabel(this)),
      m_switch(new QCheckBox(tr("&Use this condition"), this)),
      m_mode(new QComboBox(this)),
      m_clear(new QPushButton(tr("C&lear Condition"), this)),
      m_editors(new QStackedWidget(this)),
      m_problems(new QLabel(this)),
      m_preview(new QLabel(this)),
      m_previewBar(new QProgressBar(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      m_previewTimer(new QTimer(this))
{
    setWindowTitle(tr("View Filter — %1").arg(m_setup.reportTitle));
    setObjectName(QStringLiteral("FilterDialog"));
    // The choices are built from the filter's project and owned here, so the pointer handed to the
    // editors lives as long as the dialog; without a project the choices in the setup are kept.
    if (filter.Project() != nullptr) {
        m_choices = std::make_unique<FilterChoices>(*filter.Project());
        m_setup.editors.choices = m_choices.get();
    }
    // Without preview input there is no previewer, and every preview step below is skipped.
    if (m_setup.preview)
        m_previewer = std::make_unique<FilterPreviewer>(*m_setup.preview);
    BuildLayout();

    connect(m_conditions->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { SelectCondition(m_model->KindAt(current.row())); });
    // A switch flipped in the table: when it is the shown condition, the dialog's check box
    // follows with its signals blocked, so its own handler does not set the filter a second time.
    connect(m_model, &FilterConditionModel::switchToggled, this, [this](int kind) {
        if (kind == m_kind) {
            const QSignalBlocker block(m_switch);
            m_switch->setChecked(m_filter.IsOn(kind));
        }
        FilterChanged();
    });
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        m_filter.SetOn(m_kind, on);
        FilterChanged();
    });
    // Index 0 of the mode box stands for mode 1 and any other index for mode 0, mapped back the
    // same way in ShowCondition; activated fires only on a user's pick, so ShowCondition refilling
    // the box writes no mode.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        m_filter.SetMode(m_kind, index == 0 ? 1 : 0);
        FilterChanged();
    });
    connect(m_clear, &QPushButton::clicked, this, &FilterDialog::ClearCondition);
    // The single-shot timer holds back counting: each change restarts it, so with the default 250
    // ms, three edits 100 ms apart give one request 250 ms after the last.
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(m_setup.previewDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, &FilterDialog::RequestPreview);
    if (m_previewer) {
        connect(m_previewer.get(), &FilterPreviewer::progress, this, [this](int percent) {
            m_previewBar->setValue(percent);
            m_previewBar->show();
        });
        connect(m_previewer.get(), &FilterPreviewer::counted, this, [this](qulonglong passing, qulonglong total) {
            m_previewBar->hide();
            m_previewCurrent = true;
            // A total of 0 gives 0 % instead of a division by zero; 250 passing of 1000 shows 25.0
            // %.
            const double share = total == 0 ? 0.0 : 100.0 * double(passing) / double(total);
            // IsOn(0) chooses between the pass count and the text saying that no condition is on.
            m_preview->setText(m_filter.IsOn(0) ? tr("<b>%1 of %2 records pass</b> (%3 %)")
                                                      .arg(Count(passing), Count(total))
                                                      .arg(QLocale().toString(share, 'f', 1))
                                                : tr("No condition is on: all %1 records are shown.").arg(Count(total)));
        });
        connect(m_previewer.get(), &FilterPreviewer::failed, this, [this] {
            m_previewBar->hide();
            m_preview->setText(tr("The records could not be counted: the report data cannot be read."));
        });
    }

    // Start at the first condition that is on, else at the first.
    int first = m_model->KindAt(0);
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_filter.IsOn(m_model->KindAt(row))) {
            first = m_model->KindAt(row);
            break;
        }
    // SelectCondition makes the first editor; UpdateProblems and RequestPreview then give the
    // starting state at once, without the timer's delay.
    SelectCondition(first);
    UpdateProblems();
    RequestPreview();
}

// Defined here, where FilterChoices and FilterPreviewer are complete types, as the unique_ptr
// members need for deleting them.
FilterDialog::~FilterDialog() = default;

void FilterDialog::BuildLayout()
{
    m_conditions->setModel(m_model);
    m_conditions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_conditions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_conditions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_conditions->setAlternatingRowColors(true);
    m_conditions->setWordWrap(false);
    m_conditions->setTextElideMode(Qt::ElideRight);
    m_conditions->verticalHeader()->hide();
    // Fixed row height: the font height plus 8 pixels.
    m_conditions->verticalHeader()->setDefaultSectionSize(m_conditions->fontMetrics().height() + 8);
    m_conditions->horizontalHeader()->setSectionResizeMode(FilterConditionModel::kConditionColumn,
                                                           QHeaderView::ResizeToContents);
    m_conditions->horizontalHeader()->setSectionResizeMode(FilterConditionModel::kModeColumn,
                                                           QHeaderView::ResizeToContents);
    m_conditions->horizontalHeader()->setStretchLastSection(true);
    m_conditions->setToolTip(tr("Space switches the chosen condition on or off"));

    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_group->setForegroundRole(QPalette::PlaceholderText);
    auto* modeLabel = new QLabel(tr("&Mode:"), this);
    modeLabel->setBuddy(m_mode);
    m_clear->setToolTip(tr("Switch the condition off and forget what it chose"));

    auto* head = new QHBoxLayout;
    head->addWidget(m_title);
    head->addWidget(m_group);
    head->addStretch(1);
    auto* switches = new QHBoxLayout;
    switches->addWidget(m_switch);
    switches->addSpacing(16);
    switches->addWidget(modeLabel);
    switches->addWidget(m_mode);
    switches->addStretch(1);
    switches->addWidget(m_clear);
    auto* editorPane = new QWidget(this);
    auto* right = new QVBoxLayout(editorPane);
    right->setContentsMargins(8, 0, 0, 0);
    right->addLayout(head);
    right->addLayout(switches);
    right->addSpacing(4);
    right->addWidget(m_editors, 1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_conditions);
    splitter->addWidget(editorPane);
    // The table gets five parts of the spare width to the editor's four, and neither side can be
    // collapsed to nothing.
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 4);
    splitter->setChildrenCollapsible(false);

    m_problems->setWordWrap(true);
    m_problems->setTextFormat(Qt::RichText);
    m_preview->setTextFormat(Qt::RichText);
    m_previewBar->setRange(0, 100);
    m_previewBar->setMaximumWidth(160);
    m_previewBar->setTextVisible(false);
    m_previewBar->hide();
    // Without a previewer this text stays, because FilterChanged only rewrites the preview line
    // when there is one.
    if (!m_previewer)
        m_preview->setText(tr("The report is not open: no preview of the records that pass."));

    auto* clearAll = m_buttons->addButton(tr("Clear &All"), QDialogButtonBox::ResetRole);
    clearAll->setToolTip(tr("Switch every condition off and forget what they chose"));
    connect(clearAll, &QPushButton::clicked, this, &FilterDialog::ClearAll);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("Preview:"), this));
    bottom->addWidget(m_preview, 1);
    bottom->addWidget(m_previewBar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_problems);
    layout->addLayout(bottom);
    layout->addWidget(m_buttons);

    // Ctrl+F: the search box of the condition shown; F6: between list and editor.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        // Looks for a QLineEdit named "search" inside the shown editor; when the editor has none,
        // the shortcut does nothing.
        if (auto* search = m_editors->currentWidget() ? m_editors->currentWidget()->findChild<QLineEdit*>(
                                                            QStringLiteral("search"))
                                                      : nullptr)
            search->setFocus(Qt::ShortcutFocusReason);
    });
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, [this] {
        if (m_conditions->hasFocus())
            m_editors->currentWidget()->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        else
            m_conditions->setFocus(Qt::TabFocusReason);
    });
    resize(1180, 680);
}

// Returns the cached editor of the kind, or makes one: it is loaded from the filter before its
// changed signal is connected, added to the stack and cached, so each kind has one editor for the
// dialog's life.
ConditionEditor* FilterDialog::Editor(int kind)
{
    auto found = m_editorOf.find(kind);
    if (found != m_editorOf.end())
        return found->second;
    ConditionEditor* editor = MakeConditionEditor(kind, m_setup.editors, m_editors);
    editor->Load(m_filter);
    connect(editor, &ConditionEditor::changed, this, &FilterDialog::EditorChanged);
    m_editors->addWidget(editor);
    m_editorOf[kind] = editor;
    return editor;
}

void FilterDialog::SelectCondition(int kind)
{
    // Kinds outside the filter's range are ignored and leave the shown condition as it was.
    if (kind < CRARepViewFilter::kFirstKind || kind > CRARepViewFilter::kLastKind)
        return;
    m_kind = kind;
    const int row = m_model->RowOf(kind);
    // Moving the table's current row fires currentRowChanged, which calls back here with the same
    // kind; the check keeps the table from being reset when the call already came from it.
    if (m_conditions->currentIndex().row() != row)
        m_conditions->setCurrentIndex(m_model->index(row, 0));
    m_editors->setCurrentWidget(Editor(kind));
    ShowCondition();
}

void FilterDialog::ShowCondition()
{
    m_title->setText(FilterConditionModel::ConditionName(m_kind));
    m_group->setText(tr("%1 · condition %2").arg(FilterConditionModel::GroupName(m_kind)).arg(m_kind));
    // Signals are blocked so that showing the stored state is not written back as an edit.
    const QSignalBlocker blockSwitch(m_switch);
    const QSignalBlocker blockMode(m_mode);
    m_switch->setChecked(m_filter.IsOn(m_kind));
    const QStringList modes = FilterConditionModel::ModeNames(m_kind);
    m_mode->clear();
    m_mode->addItems(modes);
    m_mode->setEnabled(!modes.isEmpty());
    // With no modes the box is disabled and left without a current entry.
    m_mode->setCurrentIndex(modes.isEmpty() ? -1 : (m_filter.Mode(m_kind) == 1 ? 0 : 1));
}

void FilterDialog::EditorChanged()
{
    // Only reached through an editor's changed signal; a call from anything else is ignored.
    auto* editor = qobject_cast<ConditionEditor*>(sender());
    if (editor == nullptr)
        return;
    // Store leaves the filter's sets stale; FilterChanged rebuilds them.
    editor->Store(m_filter);
    // Choosing something means using the condition.
    if (!m_filter.IsOn(editor->Kind())) {
        m_filter.SetOn(editor->Kind(), true);
        if (editor->Kind() == m_kind) {
            const QSignalBlocker block(m_switch);
            m_switch->setChecked(true);
        }
    }
    FilterChanged();
}

void FilterDialog::FilterChanged()
{
    // The sets are rebuilt first, before the table, the problem check or the preview reads the
    // filter again.
    m_filter.RebuildSets();
    m_model->Refresh();
    UpdateProblems();
    // The shown count no longer matches; it becomes current again only when the counted signal
    // arrives.
    m_previewCurrent = false;
    if (m_previewer) {
        m_previewer->Invalidate();
        m_previewBar->hide();
        m_preview->setText(tr("Counting…"));
        m_previewTimer->start();
    }
}

void FilterDialog::RequestPreview()
{
    if (m_previewer)
        m_previewer->Request(m_filter);
}

void FilterDialog::UpdateProblems()
{
    QStringList blocking;
    QStringList warnings;
    // Only editors already made take part, and only while their condition is on; an editor not yet
    // made has no typed input.
    for (const auto& [kind, editor] : m_editorOf)
        if (m_filter.IsOn(kind))
            if (const QString problem = editor->InputProblem(); !problem.isEmpty())
                blocking << problem.toHtmlEscaped();
    for (const FilterProblem& problem : FindFilterProblems(m_filter)) {
        QString text = QString::fromStdString(problem.text).toHtmlEscaped();
        // A bare text without a colon gets its condition's name in front, so the user can see
        // which condition it belongs to.
        if (!text.contains(QLatin1Char(':')))
            text = FilterConditionModel::ConditionName(problem.kind) + QStringLiteral(": ") + text;
        (problem.blocking ? blocking : warnings) << text;
    }
    // The texts were HTML-escaped because the label shows rich text; blocking problems come first,
    // in red with a warning sign, then the warnings.
    QString html;
    for (const QString& text : blocking)
        html += QStringLiteral("<div style='color:#b00020'>&#9888; %1</div>").arg(text);
    for (const QString& text : warnings)
        html += QStringLiteral("<div style='color:#8a6d00'>%1</div>").arg(text);
    m_problems->setText(html);
    m_problems->setVisible(!html.isEmpty());
    // Any blocking problem keeps OK disabled, with a tooltip saying why.
    OkButton()->setEnabled(blocking.isEmpty());
    OkButton()->setToolTip(blocking.isEmpty() ? QString() : tr("Mend the problems shown above first"));
}

QPushButton* FilterDialog::OkButton() const { return m_buttons->button(QDialogButtonBox::Ok); }

void FilterDialog::ClearCondition()
{
    // Load emits no changed signal, so reloading the editor does not switch the cleared condition
    // back on through EditorChanged.
    m_filter.Clear(m_kind);
    Editor(m_kind)->Load(m_filter);
    ShowCondition();
    FilterChanged();
}

void FilterDialog::ClearAll()
{
    // Clear is given 0 here for all conditions; only editors already made need reloading, since
    // the others load from the filter when Editor makes them.
    m_filter.Clear(0);
    for (const auto& [kind, editor] : m_editorOf)
        editor->Load(m_filter);
    ShowCondition();
    FilterChanged();
}

}  // namespace lumo::ui
