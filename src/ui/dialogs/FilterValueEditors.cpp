/*
 * Provides the condition editors of the view filter and a text list widget they share. Each editor
 * derives from ConditionEditor, builds its widgets in the constructor, copies its condition's data
 * from the filter in DoLoad and writes it back in Store. Widget signals call Changed, which the
 * base passes on as changed unless a load is running. TextListEditor serves the name, mark-text
 * and context lists, ValueChecklistEditor the step and object kinds, and the other editors one
 * condition each. Several editors keep one widget per slot in fixed arrays: three mark types, four
 * digital inputs, two analog channels, 64 cores.
 */
#include "ui/dialogs/FilterValueEditors.h"

#include "filter/FilterSummary.h"
#include "platform/ResourceTexts.h"
#include "project/CRARepViewFilter.h"
#include "project/CRAStepSimple.h"
#include "project/StepFlags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace lumo::ui {

namespace {

// Grey, wrapped explanation shown at the top of each editor.
QLabel* Note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A vertical layout with no margins, so editors sit flush inside the dialog's editor pane.
QVBoxLayout* Column(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Converts each std::string through QString::fromStdString, which reads it as UTF-8.
QStringList ToQt(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// The step kind entries offered by name: the flag patterns and the decision kinds.
struct NamedValue {
    // The value stored in the filter when the entry is ticked; text is the label shown for it.
    uint32_t value;
    QString text;
};

std::vector<NamedValue> StepKindChoices()
{
    using namespace StepFlags;
    std::vector<NamedValue> choices;
    auto add = [&](uint32_t entry) {
        // Decision-kind entries carry their marker in the low 16 bits and the decision kind in the
        // high 16 bits; all other entries are step flag patterns named by StepKindText.
        const bool decision = (entry & 0xFFFF) == kDecisionKindEntry;
        const std::string text = decision ? DecisionKindText(int32_t(entry >> 16)) : StepKindText(uint16_t(entry));
        QString shown = QString::fromStdString(text);
        // The decision-kind entry with kind 0 gets its own label instead of the text
        // DecisionKindText gives.
        if (decision && entry >> 16 == 0)
            shown = QObject::tr("Decision (any kind but if, for, do, while)");
        choices.push_back({entry, shown});
    };
    add(kFuncEntry);
    add(kFuncExit);
    // One entry for each step kind from kFree to kFuncCall, each or-ed with kDecision.
    for (int kind = kFree; kind <= kFuncCall; ++kind)
        add(kDecision | uint32_t(kind));
    // Each decision kind is shifted into the high half, e.g. 4 gives kDecisionKindEntry | 0x40000.
    for (uint32_t decisionKind : {0u, 2u, 4u, 6u, 7u})
        add(kDecisionKindEntry | decisionKind << 16);
    add(0x0200);  // variable
    add(0x0201);  // condition
    add(kArgument);
    add(kKernelInfo);
    add(kWrite);
    return choices;
}

std::vector<NamedValue> ObjectKindChoices()
{
    std::vector<NamedValue> choices;
    // Labels come from the filter summary so they read the same as the table: a probe filter
    // holding just one kind is summarised, and the text up to the first ';' is kept, or all of it
    // when there is none.
    for (uint32_t kind = 1; kind <= 4; ++kind) {
        CRARepViewFilter probe;
        probe.ObjectKinds() = {kind};
        std::string text = FilterSummaryText(probe, kFilterObjectKinds);
        text = text.substr(0, text.find(';'));
        choices.push_back({kind, QString::fromStdString(text)});
    }
    return choices;
}

}  // namespace

// ---- StringListWidget

StringListWidget::StringListWidget(const QStringList& offered, const QString& placeholder, QWidget* parent)
    : QWidget(parent),
      m_input(new QLineEdit(this)),
      m_list(new QListWidget(this)),
      m_add(new QPushButton(tr("&Add"), this)),
      m_remove(new QPushButton(tr("Re&move"), this))
{
    // The completer offers the texts that contain the typed letters anywhere, ignoring case; when
    // nothing is offered no completer is set.
    m_input->setPlaceholderText(placeholder);
    if (!offered.isEmpty()) {
        auto* completer = new QCompleter(offered, m_input);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        m_input->setCompleter(completer);
    }
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* row = new QHBoxLayout;
    row->addWidget(m_input, 1);
    row->addWidget(m_add);
    row->addWidget(m_remove);
    auto* layout = Column(this);
    layout->addLayout(row);
    layout->addWidget(m_list, 1);
    connect(m_add, &QPushButton::clicked, this, &StringListWidget::AddTyped);
    connect(m_input, &QLineEdit::returnPressed, this, &StringListWidget::AddTyped);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> chosen = m_list->selectedItems();
        if (chosen.isEmpty())
            return;
        // Deleting the items takes them out of the list; changed is emitted only when something
        // was removed.
        qDeleteAll(chosen);
        emit changed();
    });
    // Add is enabled only while text is typed and Remove only while something is selected; it is
    // called once so the buttons start right.
    auto update = [this] {
        m_add->setEnabled(!m_input->text().isEmpty());
        m_remove->setEnabled(!m_list->selectedItems().isEmpty());
    };
    connect(m_input, &QLineEdit::textChanged, this, update);
    connect(m_list, &QListWidget::itemSelectionChanged, this, update);
    update();
}

// Appends the typed text as it stands, with no check against the entries already listed, then
// empties the input.
void StringListWidget::AddTyped()
{
    const QString text = m_input->text();
    if (text.isEmpty())
        return;
    m_list->addItem(text);
    m_input->clear();
    emit changed();
}

QStringList StringListWidget::Texts() const
{
    QStringList texts;
    for (int row = 0; row < m_list->count(); ++row)
        texts << m_list->item(row)->text();
    return texts;
}

// Replaces the list without emitting changed, so loading never counts as an edit.
void StringListWidget::SetTexts(const QStringList& texts)
{
    m_list->clear();
    m_list->addItems(texts);
}

// ---- TextListEditor

TextListEditor::TextListEditor(int kind, const FilterEditorContext& context, QWidget* parent)
    : ConditionEditor(kind, parent)
{
    QStringList offered;
    QString placeholder = tr("Type a text and press Enter");
    QString note;
    // Picks the completions, the placeholder and the note by kind; every kind not named below is
    // treated as the context-name list.
    switch (kind) {
    case kFilterModuleNames:
        note = tr("The name of the module of the record's function must be one of these (exactly, with case).");
        break;
    case kFilterMarkTexts:
        offered = context.markTexts;
        note = tr("The text of the mark at the record must be one of these. Records without a mark have no text.");
        break;
    case kFilterContextNumbers:
        placeholder = tr("Type a context number (0 to 4294967295) and press Enter");
        note = tr("The context number of the record must be one of these.");
        break;
    default:
        offered = context.contextNames;
        note = context.contextNames.isEmpty()
                   ? tr("The record's context (task) name must be one of these. The report's task table is "
                        "filled by the analysis; until then no names are offered and the condition passes "
                        "every record.")
                   : tr("The record's context (task) name must be one of these.");
        break;
    }
    m_texts = new StringListWidget(offered, placeholder, this);
    // The validator admits 1 to 10 digits, so 9999999999 can still be typed; Store drops any entry
    // that toUInt cannot read.
    if (kind == kFilterContextNumbers)
        m_texts->Input()->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), m_texts->Input()));
    auto* layout = Column(this);
    layout->addWidget(Note(note, this));
    layout->addWidget(m_texts, 1);
    // Every add or remove in the list counts as an edit of the condition.
    connect(m_texts, &StringListWidget::changed, this, [this] { Changed(); });
}

void TextListEditor::DoLoad(const CRARepViewFilter& filter)
{
    // Each kind reads its own list from the filter; context numbers are shown in decimal.
    switch (Kind()) {
    case kFilterModuleNames: m_texts->SetTexts(ToQt(filter.ModuleNames())); break;
    case kFilterMarkTexts: m_texts->SetTexts(ToQt(filter.MarkTexts())); break;
    case kFilterContextNumbers: {
        QStringList numbers;
        for (uint32_t number : filter.ContextNumbers())
            numbers << QString::number(number);
        m_texts->SetTexts(numbers);
        break;
    }
    default: m_texts->SetTexts(ToQt(filter.ContextNames())); break;
    }
}

// The text kinds replace the filter's list with the shown one, in the shown order.
void TextListEditor::Store(CRARepViewFilter& filter) const
{
    std::vector<std::string> texts;
    for (const QString& text : m_texts->Texts())
        texts.push_back(text.toStdString());
    switch (Kind()) {
    case kFilterModuleNames: filter.ModuleNames() = texts; break;
    case kFilterMarkTexts: filter.MarkTexts() = texts; break;
    // Texts that fail to parse are skipped, so the stored list can be shorter than the shown one.
    case kFilterContextNumbers: {
        std::vector<uint32_t>& numbers = filter.ContextNumbers();
        numbers.clear();
        for (const QString& text : m_texts->Texts()) {
            bool ok = false;
            const uint number = text.toUInt(&ok);
            if (ok)
                numbers.push_back(number);
        }
        break;
    }
    default: filter.ContextNames() = texts; break;
    }
}

// ---- ValueChecklistEditor

ValueChecklistEditor::ValueChecklistEditor(int kind, QWidget* parent)
    : ConditionEditor(kind, parent), m_list(new QListWidget(this))
{
    const bool stepKinds = kind == kFilterStepKinds;
    // One class serves both kinds: the step-kind list takes the named entries above, the
    // object-kind list kinds 1 to 4.
    for (const NamedValue& choice : stepKinds ? StepKindChoices() : ObjectKindChoices())
        AddValue(choice.value, choice.text);
    auto* layout = Column(this);
    layout->addWidget(Note(stepKinds ? tr("The record's step must be of one of the ticked kinds.")
                                     : tr("Decision, entry and exit steps: the step's pass kind, or the kind "
                                          "of the function, must be one of the ticked kinds."),
                           this));
    layout->addWidget(m_list, 1);
    // itemChanged fires on ticking an item; the items made above come before this connect, and
    // ticks set by DoLoad are held back by the base while loading.
    connect(m_list, &QListWidget::itemChanged, this, [this] { Changed(); });
}

void ValueChecklistEditor::AddValue(uint32_t value, const QString& text)
{
    auto* item = new QListWidgetItem(text, m_list);
    // The value rides in UserRole; the tooltip shows it as eight hex digits, e.g. 0x00000201 for
    // 513.
    item->setData(Qt::UserRole, value);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Every item starts unticked; DoLoad ticks the stored ones.
    item->setCheckState(Qt::Unchecked);
    item->setToolTip(QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0')));
}

// Ticks or unticks the first item whose text matches exactly; returns false when no item has that
// text.
bool ValueChecklistEditor::Choose(const QString& text, bool chosen)
{
    const QList<QListWidgetItem*> found = m_list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    found.front()->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    return true;
}

void ValueChecklistEditor::DoLoad(const CRARepViewFilter& filter)
{
    const std::vector<uint32_t>& values = Kind() == kFilterStepKinds ? filter.StepKinds() : filter.ObjectKinds();
    for (uint32_t value : values) {  // entries the list does not offer stay, by number
        bool known = false;
        // A linear scan over the items; items added below stay in the list for later loads too.
        for (int row = 0; row < m_list->count(); ++row)
            known = known || m_list->item(row)->data(Qt::UserRole).toUInt() == value;
        // An unknown value gets an item labelled by its hex number, e.g. 0x1234 as "Entry 0x1234",
        // so that Store keeps it.
        if (!known)
            AddValue(value, tr("Entry 0x%1").arg(value, 0, 16));
    }
    // A set makes each item's check a lookup; a value stored twice ticks its item once.
    const std::set<uint32_t> chosen(values.begin(), values.end());
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        item->setCheckState(chosen.count(item->data(Qt::UserRole).toUInt()) ? Qt::Checked : Qt::Unchecked);
    }
}

void ValueChecklistEditor::Store(CRARepViewFilter& filter) const
{
    std::vector<uint32_t>& values = Kind() == kFilterStepKinds ? filter.StepKinds() : filter.ObjectKinds();
    // The list is rebuilt in item order rather than in the order it was loaded.
    values.clear();
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            values.push_back(m_list->item(row)->data(Qt::UserRole).toUInt());
}

// ---- MarkTypesEditor

MarkTypesEditor::MarkTypesEditor(QWidget* parent) : ConditionEditor(kFilterMarkTypes, parent)
{
    auto* layout = Column(this);
    layout->addWidget(Note(tr("The mark at the record must be of a ticked type. Records without a mark do not "
                              "have a type."),
                           this));
    // Types 1 to 3 map to slots 0 to 2 of both the boxes and the filter's MarkTypes.
    for (int type = 1; type <= 3; ++type) {
        auto* box = new QCheckBox(tr("Type &%1").arg(type), this);
        m_types[size_t(type - 1)] = box;
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { Changed(); });
    }
    layout->addStretch(1);
}

void MarkTypesEditor::DoLoad(const CRARepViewFilter& filter)
{
    // Any non-zero stored value ticks the box; Store writes back 1 or 0.
    for (int type = 1; type <= 3; ++type)
        m_types[size_t(type - 1)]->setChecked(filter.MarkTypes()[size_t(type - 1)] != 0);
}

void MarkTypesEditor::Store(CRARepViewFilter& filter) const
{
    for (int type = 1; type <= 3; ++type)
        filter.MarkTypes()[size_t(type - 1)] = m_types[size_t(type - 1)]->isChecked() ? 1 : 0;
}

// ---- PerformanceEditor

PerformanceEditor::PerformanceEditor(QWidget* parent)
    : ConditionEditor(kFilterPerformance, parent), m_low(new QSpinBox(this)), m_high(new QSpinBox(this))
{
    // Both bounds run from 0 to 100 percent, and a change to either is an edit.
    for (QSpinBox* box : {m_low, m_high}) {
        box->setRange(0, 100);
        box->setSuffix(QStringLiteral(" %"));
        connect(box, &QSpinBox::valueChanged, this, [this] { Changed(); });
    }
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("&Lowest load:"), this), 0, 0);
    grid->addWidget(m_low, 0, 1);
    grid->addWidget(new QLabel(tr("&Highest load:"), this), 1, 0);
    grid->addWidget(m_high, 1, 1);
    grid->setColumnStretch(2, 1);
    // The labels are fetched back from the grid to set their buddies, so their Alt keys move focus
    // to the boxes.
    static_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget())->setBuddy(m_low);
    static_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget())->setBuddy(m_high);
    auto* layout = Column(this);
    layout->addWidget(Note(tr("Performance records are shown by their load. The range applies to them even "
                              "while this condition is off."),
                           this));
    layout->addLayout(grid);
    layout->addStretch(1);
}

void PerformanceEditor::DoLoad(const CRARepViewFilter& filter)
{
    // Values outside 0 to 100 are clamped by the spin boxes; the valueChanged they fire here is
    // held back by the base while loading.
    m_low->setValue(filter.PerformanceLow());
    m_high->setValue(filter.PerformanceHigh());
}

void PerformanceEditor::Store(CRARepViewFilter& filter) const
{
    filter.PerformanceLow() = m_low->value();
    filter.PerformanceHigh() = m_high->value();
}

// ---- InputsEditor

InputsEditor::InputsEditor(QWidget* parent) : ConditionEditor(kFilterInputs, parent)
{
    auto* digital = new QGroupBox(tr("Digital inputs"), this);
    auto* digitalGrid = new QGridLayout(digital);
    for (int input = 1; input <= 4; ++input) {
        // Each digital input has a watch box and a level choice, index 0 for low and 1 for high;
        // the level is enabled only while the input is watched.
        auto* watched = new QCheckBox(tr("Input &%1 must be").arg(input), digital);
        auto* level = new QComboBox(digital);
        level->addItems({tr("low (0)"), tr("high (1)")});
        m_watched[size_t(input - 1)] = watched;
        m_levels[size_t(input - 1)] = level;
        digitalGrid->addWidget(watched, input - 1, 0);
        digitalGrid->addWidget(level, input - 1, 1);
        connect(watched, &QCheckBox::toggled, this, [this] {
            UpdateEnabled();
            Changed();
        });
        connect(level, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    }
    digitalGrid->setColumnStretch(2, 1);

    auto* analog = new QGroupBox(tr("Analog inputs (raw values 0 to 255)"), this);
    auto* analogGrid = new QGridLayout(analog);
    // Each analog channel has a switch and a low and a high raw value, both held to 0 to 255 by
    // their spin boxes.
    for (int channel = 1; channel <= 2; ++channel) {
        auto* on = new QCheckBox(tr("Analog %1 &within").arg(channel), analog);
        auto* low = new QSpinBox(analog);
        auto* high = new QSpinBox(analog);
        low->setRange(0, 255);
        high->setRange(0, 255);
        m_analogOn[size_t(channel - 1)] = on;
        m_analogLow[size_t(channel - 1)] = low;
        m_analogHigh[size_t(channel - 1)] = high;
        analogGrid->addWidget(on, channel - 1, 0);
        analogGrid->addWidget(low, channel - 1, 1);
        analogGrid->addWidget(new QLabel(tr("to"), analog), channel - 1, 2);
        analogGrid->addWidget(high, channel - 1, 3);
        connect(on, &QCheckBox::toggled, this, [this] {
            UpdateEnabled();
            Changed();
        });
        for (QSpinBox* box : {low, high})
            connect(box, &QSpinBox::valueChanged, this, [this] { Changed(); });
    }
    analogGrid->setColumnStretch(4, 1);

    auto* layout = Column(this);
    layout->addWidget(Note(tr("In the mode \"Show matching\" a record is shown when every watched input has its "
                              "level and the analog values lie within their ranges."),
                           this));
    layout->addWidget(digital);
    layout->addWidget(analog);
    layout->addStretch(1);
    UpdateEnabled();
}

// Greys out the level and range fields of unwatched inputs and of switched-off channels; the
// analog values are still stored while greyed.
void InputsEditor::UpdateEnabled()
{
    for (size_t i = 0; i < m_watched.size(); ++i)
        m_levels[i]->setEnabled(m_watched[i]->isChecked());
    for (size_t i = 0; i < m_analogOn.size(); ++i) {
        m_analogLow[i]->setEnabled(m_analogOn[i]->isChecked());
        m_analogHigh[i]->setEnabled(m_analogOn[i]->isChecked());
    }
}

void InputsEditor::DoLoad(const CRARepViewFilter& filter)
{
    const FilterInputs& in = filter.Inputs();
    for (int input = 1; input <= 4; ++input) {
        // Inputs 1 to 4 use bits 0x10 to 0x80 of both masks; input 3, for example, is 0x10 << 2 =
        // 0x40.
        const uint8_t bit = uint8_t(0x10 << (input - 1));
        m_watched[size_t(input - 1)]->setChecked((in.digitalMask & bit) != 0);
        m_levels[size_t(input - 1)]->setCurrentIndex((in.digitalLevels & bit) != 0 ? 1 : 0);
    }
    m_analogOn[0]->setChecked(in.analog1On);
    m_analogLow[0]->setValue(in.analog1Low);
    m_analogHigh[0]->setValue(in.analog1High);
    m_analogOn[1]->setChecked(in.analog2On);
    m_analogLow[1]->setValue(in.analog2Low);
    m_analogHigh[1]->setValue(in.analog2High);
    // Makes the enabled fields match the loaded switches.
    UpdateEnabled();
}

void InputsEditor::Store(CRARepViewFilter& filter) const
{
    FilterInputs& in = filter.Inputs();
    // Both masks are rebuilt from zero, and a level bit is set only for a watched input, so an
    // unwatched input stores low.
    in.digitalMask = 0;
    in.digitalLevels = 0;
    for (int input = 1; input <= 4; ++input) {
        const uint8_t bit = uint8_t(0x10 << (input - 1));
        if (m_watched[size_t(input - 1)]->isChecked()) {
            in.digitalMask |= bit;
            if (m_levels[size_t(input - 1)]->currentIndex() == 1)
                in.digitalLevels |= bit;
        }
    }
    in.analog1On = m_analogOn[0]->isChecked();
    // The spin ranges keep each value within 0 to 255, so the uint8_t casts lose nothing.
    in.analog1Low = uint8_t(m_analogLow[0]->value());
    in.analog1High = uint8_t(m_analogHigh[0]->value());
    in.analog2On = m_analogOn[1]->isChecked();
    in.analog2Low = uint8_t(m_analogLow[1]->value());
    in.analog2High = uint8_t(m_analogHigh[1]->value());
}

// ---- CoresEditor

CoresEditor::CoresEditor(const FilterEditorContext& context, QWidget* parent)
    : ConditionEditor(kFilterCores, parent), m_count(new QLabel(this))
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    // All 64 boxes are always made, and those at or above the report's coreCount are disabled. The
    // row is core / 8 and the column core % 8, so core 13 sits in row 1, column 5.
    for (int core = 0; core < 64; ++core) {
        auto* box = new QCheckBox(QString::number(core), this);
        box->setToolTip(tr("Core %1").arg(core));
        box->setEnabled(core < context.coreCount);
        m_cores[size_t(core)] = box;
        grid->addWidget(box, core / 8, core % 8);
        // Any toggle, including those made by DoLoad, recounts the ticked boxes for the label;
        // Changed then passes the edit on only outside a load.
        connect(box, &QCheckBox::toggled, this, [this] {
            int chosen = 0;
            for (QCheckBox* each : m_cores)
                chosen += each->isChecked() ? 1 : 0;
            // %n picks the singular or plural form of the translated text for the count.
            m_count->setText(tr("%n core(s) chosen", nullptr, chosen));
            Changed();
        });
    }
    auto* all = new QPushButton(tr("A&ll"), this);
    auto* none = new QPushButton(tr("&None"), this);
    // All ticks only the enabled cores, while None unticks every box, disabled ones too.
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : m_cores)
            if (box->isEnabled())
                box->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : m_cores)
            box->setChecked(false);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    buttons->addWidget(m_count);
    auto* layout = Column(this);
    layout->addWidget(Note(context.multiCore
                               ? tr("The record's core must be ticked.")
                               : tr("This report records no core numbers: every record counts as core 0."),
                           this));
    layout->addLayout(buttons);
    layout->addLayout(grid);
    layout->addStretch(1);
}

void CoresEditor::DoLoad(const CRARepViewFilter& filter)
{
    // The mask is read as 32-bit words, core 37 being bit 5 of word 1; a shorter mask leaves the
    // cores beyond its end unticked.
    const std::vector<uint32_t>& mask = filter.CoreMask();
    for (int core = 0; core < 64; ++core) {
        const size_t word = size_t(core / 32);
        m_cores[size_t(core)]->setChecked(word < mask.size() && (mask[word] >> (core % 32) & 1) != 0);
    }
}

void CoresEditor::Store(CRARepViewFilter& filter) const
{
    std::vector<uint32_t>& mask = filter.CoreMask();
    // Store always writes exactly two words, 64 bits, whatever length the loaded mask had.
    mask.assign(2, 0);
    for (int core = 0; core < 64; ++core)
        if (m_cores[size_t(core)]->isChecked())
            mask[size_t(core / 32)] |= 1u << (core % 32);
}

// ---- SwitchOnlyEditor

SwitchOnlyEditor::SwitchOnlyEditor(int kind, QWidget* parent) : ConditionEditor(kind, parent)
{
    auto* layout = Column(this);
    // There are no inputs: the note says what the condition does, and the dialog's switch and mode
    // box are its only controls.
    layout->addWidget(Note(kind == kFilterHideSpecial
                               ? tr("While switched on, records of event trigger and kernel information steps "
                                    "are hidden, and so are dump records.")
                               : tr("This condition is stored and shown but takes part in no record test."),
                           this));
    layout->addStretch(1);
}

}  // namespace lumo::ui
