/*
 * Editor for the time-range condition, with two modes on a stacked widget: time stamps since the
 * recording start, typed as whole numbers with a unit, or calendar date-times. Each bound has a
 * tick box. UpdateEnabled keeps the page and the enabled fields in step with the radio buttons and
 * tick boxes, and every edit also calls Changed(). DoLoad and Store map the widgets to and from
 * the filter's FilterTimeRange. InputProblem rejects a ticked stamp bound that is empty or does
 * not fit in 64 bits of nanoseconds.
 */
#include "ui/dialogs/TimeRangeEditor.h"

#include "project/CRARepViewFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace lumo::ui {

namespace {

// Nanoseconds per unit, in the order UnitBox lists them: index 2 (ms) turns 5 into 5000000 ns.
constexpr uint64_t kUnitFactors[] = {1, 1000, 1000000, 1000000000};

QComboBox* UnitBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems({QStringLiteral("ns"), QStringLiteral("µs"), QStringLiteral("ms"), QStringLiteral("s")});
    return box;
}

QLineEdit* NumberLine(QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    // Digits only, up to 20, so a typed value can still exceed the 64-bit range; Nanoseconds
    // catches that.
    line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,20}")), line));
    line->setAlignment(Qt::AlignRight);
    line->setPlaceholderText(QObject::tr("value"));
    return line;
}

// The bound in ns; nullopt when the text is empty or too large.
std::optional<uint64_t> Nanoseconds(const QLineEdit* line, const QComboBox* unit)
{
    bool ok = false;
    const qulonglong value = line->text().toULongLong(&ok);
    // qBound turns a missing combo selection (-1) into ns.
    const uint64_t factor = kUnitFactors[qBound(0, unit->currentIndex(), 3)];
    // An empty text fails toULongLong. The division keeps the product inside 64 bits: in seconds
    // the limit is 18446744073, so 18446744074 s is refused.
    if (!ok || value > std::numeric_limits<uint64_t>::max() / factor)
        return std::nullopt;
    return uint64_t(value) * factor;
}

QDateTimeEdit* DateEdit(QWidget* parent)
{
    auto* edit = new QDateTimeEdit(parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    edit->setCalendarPopup(true);
    edit->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(0));
    return edit;
}

}  // namespace

TimeRangeEditor::TimeRangeEditor(QWidget* parent)
    : ConditionEditor(kFilterTime, parent),
      m_stamps(new QRadioButton(tr("&Time stamps since the start of the recording"), this)),
      m_calendar(new QRadioButton(tr("&Calendar time (the report's start time plus the time stamp)"), this)),
      m_pages(new QStackedWidget(this)),
      m_startSet(new QCheckBox(tr("&From"), this)),
      m_start(NumberLine(this)),
      m_startUnit(UnitBox(this)),
      m_endSet(new QCheckBox(tr("T&o"), this)),
      m_end(NumberLine(this)),
      m_endUnit(UnitBox(this)),
      m_dateStartSet(new QCheckBox(tr("F&rom"), this)),
      m_dateStart(DateEdit(this)),
      m_dateEndSet(new QCheckBox(tr("To (&date)"), this)),
      m_dateEnd(DateEdit(this))
{
    auto* kinds = new QButtonGroup(this);
    // Button ids match timeKind and the page indexes: 0 is time stamps, 1 is calendar.
    kinds->addButton(m_stamps, 0);
    kinds->addButton(m_calendar, 1);
    m_stamps->setChecked(true);

    auto* stampPage = new QWidget(m_pages);
    auto* stampGrid = new QGridLayout(stampPage);
    stampGrid->setContentsMargins(0, 0, 0, 0);
    stampGrid->addWidget(m_startSet, 0, 0);
    stampGrid->addWidget(m_start, 0, 1);
    stampGrid->addWidget(m_startUnit, 0, 2);
    stampGrid->addWidget(m_endSet, 1, 0);
    stampGrid->addWidget(m_end, 1, 1);
    stampGrid->addWidget(m_endUnit, 1, 2);
    // The number field and the empty column 3 share the spare width.
    stampGrid->setColumnStretch(1, 1);
    stampGrid->setColumnStretch(3, 1);
    m_start->setObjectName(QStringLiteral("timeStart"));
    m_end->setObjectName(QStringLiteral("timeEnd"));

    auto* datePage = new QWidget(m_pages);
    auto* dateGrid = new QGridLayout(datePage);
    dateGrid->setContentsMargins(0, 0, 0, 0);
    dateGrid->addWidget(m_dateStartSet, 0, 0);
    dateGrid->addWidget(m_dateStart, 0, 1);
    dateGrid->addWidget(m_dateEndSet, 1, 0);
    dateGrid->addWidget(m_dateEnd, 1, 1);
    // Only the empty column stretches here, so the date edits keep their natural width.
    dateGrid->setColumnStretch(3, 1);
    m_pages->addWidget(stampPage);
    m_pages->addWidget(datePage);

    auto* note = new QLabel(tr("A bound that is not ticked is open. Both bounds belong to the range. "
                               "Records whose time stamp lies inside the range are shown in the mode "
                               "\"Inside\" and hidden in the mode \"Outside\"."),
                            this);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stamps);
    layout->addWidget(m_calendar);
    layout->addSpacing(6);
    layout->addWidget(m_pages);
    layout->addWidget(note);
    layout->addStretch(1);

    // Each control change refreshes the enabled state before Changed() is called.
    auto changed = [this] {
        UpdateEnabled();
        Changed();
    };
    connect(kinds, &QButtonGroup::idToggled, this, changed);
    for (QCheckBox* box : {m_startSet, m_endSet, m_dateStartSet, m_dateEndSet})
        connect(box, &QCheckBox::toggled, this, changed);
    for (QLineEdit* line : {m_start, m_end})
        connect(line, &QLineEdit::textChanged, this, changed);
    for (QComboBox* box : {m_startUnit, m_endUnit})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    for (QDateTimeEdit* edit : {m_dateStart, m_dateEnd})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, changed);
    // Applied once so the unticked bounds start disabled and the stamp page is shown.
    UpdateEnabled();
}

void TimeRangeEditor::UpdateEnabled()
{
    m_pages->setCurrentIndex(m_calendar->isChecked() ? 1 : 0);
    m_start->setEnabled(m_startSet->isChecked());
    m_startUnit->setEnabled(m_startSet->isChecked());
    m_end->setEnabled(m_endSet->isChecked());
    m_endUnit->setEnabled(m_endSet->isChecked());
    m_dateStart->setEnabled(m_dateStartSet->isChecked());
    m_dateEnd->setEnabled(m_dateEndSet->isChecked());
}

void TimeRangeEditor::DoLoad(const CRARepViewFilter& filter)
{
    const FilterTimeRange& t = filter.Time();
    (t.timeKind == 1 ? m_calendar : m_stamps)->setChecked(true);
    auto show = [](QLineEdit* line, QComboBox* unit, uint64_t ns, int32_t unitIndex) {
        // An out-of-range unit index is clamped to 0..3 before it picks the factor.
        const int index = qBound(0, int(unitIndex), 3);
        unit->setCurrentIndex(index);
        // The stored ns value is shown in the stored unit by integer division: 1500000 ns in ms
        // (index 2) shows "1".
        line->setText(QString::number(qulonglong(ns / kUnitFactors[index])));
    };
    // A bound's value is loaded even when it is open, so ticking it later shows the last stored
    // number.
    m_startSet->setChecked(!t.startOpen);
    show(m_start, m_startUnit, t.start, t.startUnit);
    m_endSet->setChecked(!t.endOpen);
    show(m_end, m_endUnit, t.end, t.endUnit);
    m_dateStartSet->setChecked(!t.calendarStartOpen);
    m_dateStart->setDateTime(QDateTime::fromSecsSinceEpoch(t.calendarStart));
    m_dateEndSet->setChecked(!t.calendarEndOpen);
    m_dateEnd->setDateTime(QDateTime::fromSecsSinceEpoch(t.calendarEnd));
    // setChecked on a box already in that state emits no toggled, so the enabled state is
    // refreshed explicitly.
    UpdateEnabled();
}

QString TimeRangeEditor::InputProblem() const
{
    // Calendar mode needs no check; the date edits always hold a valid date-time.
    if (m_calendar->isChecked())
        return {};
    // Only ticked bounds are checked, and the message tells an empty field apart from one too
    // large for 64 bits.
    if (m_startSet->isChecked() && !Nanoseconds(m_start, m_startUnit))
        return m_start->text().isEmpty() ? tr("Time range: type the start or untick \"From\".")
                                         : tr("Time range: the start is too large.");
    if (m_endSet->isChecked() && !Nanoseconds(m_end, m_endUnit))
        return m_end->text().isEmpty() ? tr("Time range: type the end or untick \"To\".")
                                       : tr("Time range: the end is too large.");
    return {};
}

void TimeRangeEditor::Store(CRARepViewFilter& filter) const
{
    FilterTimeRange& t = filter.Time();
    // Both modes' bounds are written whatever the mode, so switching mode keeps the other mode's
    // values.
    t.timeKind = m_calendar->isChecked() ? 1 : 0;
    t.startOpen = !m_startSet->isChecked();
    // An open or invalid stamp bound is stored as 0 ns; the unit index is kept either way.
    t.start = Nanoseconds(m_start, m_startUnit).value_or(0);
    t.startUnit = m_startUnit->currentIndex();
    t.endOpen = !m_endSet->isChecked();
    t.end = Nanoseconds(m_end, m_endUnit).value_or(0);
    t.endUnit = m_endUnit->currentIndex();
    t.calendarStartOpen = !m_dateStartSet->isChecked();
    t.calendarStart = m_dateStart->dateTime().toSecsSinceEpoch();
    t.calendarEndOpen = !m_dateEndSet->isChecked();
    t.calendarEnd = m_dateEnd->dateTime().toSecsSinceEpoch();
}

}  // namespace lumo::ui
