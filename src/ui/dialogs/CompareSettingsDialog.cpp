/*
 * Edits a copy of the compare settings in two sections, one for small and one for large
 * differences. Each section has a mark switch, a limit, a colour button and a sample label painted
 * in that colour. Colours go into the copy as soon as they are chosen, while marks and limits stay
 * in their widgets until Settings() merges them into the copy. Toggling a mark enables or disables
 * its limit and colour button.
 */
#include "ui/dialogs/CompareSettingsDialog.h"

#include "ui/models/Colors.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace lumo::ui {

namespace {

// The spin box spans the whole int32_t range, so any stored limit, negative ones too, shows
// unchanged; values are in 10 ns units, so 500 reads as 5 µs.
QSpinBox* LimitField(int32_t value)
{
    auto* field = new QSpinBox;
    field->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    field->setValue(value);
    field->setSuffix(QObject::tr(" × 10 ns"));
    field->setGroupSeparatorShown(true);
    field->setMinimumWidth(160);
    return field;
}

// Auto-fill makes the Window colour of the label's palette show as its background, which
// UpdateSamples sets.
QLabel* Sample(const QString& text)
{
    auto* sample = new QLabel(text);
    sample->setAutoFillBackground(true);
    sample->setFrameShape(QFrame::Box);
    sample->setMargin(6);
    sample->setMinimumWidth(240);
    return sample;
}

}  // namespace

CompareSettingsDialog::CompareSettingsDialog(const CLumoCompareSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings),
      m_markSmall(new QCheckBox(tr("Mark functions whose differences are all &small"))),
      m_smallLimit(LimitField(settings.smallLimit)), m_smallButton(new QPushButton(tr("C&olour…"))),
      m_smallSample(Sample(tr("Small differences"))),
      m_markLarge(new QCheckBox(tr("Mark functions with a &large difference"))),
      m_largeLimit(LimitField(settings.largeLimit)), m_largeButton(new QPushButton(tr("Colo&ur…"))),
      m_largeSample(Sample(tr("Large differences")))
{
    setWindowTitle(tr("Compare Settings"));
    m_markSmall->setChecked(settings.markSmall);
    m_markLarge->setChecked(settings.markLarge);

    // Builds one group box: the mark across three columns, then label, limit and colour button,
    // then the sample across the row; column 1 stretches so the limit field takes the spare width.
    auto section = [](const QString& title, QCheckBox* mark, const QString& limitText, QSpinBox* limit,
                      QPushButton* button, QLabel* sample) {
        auto* box = new QGroupBox(title);
        auto* grid = new QGridLayout(box);
        grid->addWidget(mark, 0, 0, 1, 3);
        grid->addWidget(new QLabel(limitText), 1, 0);
        grid->addWidget(limit, 1, 1);
        grid->addWidget(button, 1, 2);
        grid->addWidget(sample, 2, 0, 1, 3);
        grid->setColumnStretch(1, 1);
        return box;
    };
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* intro = new QLabel(tr("A difference is taken between the averages, minima and maxima of a function in "
                                "report #1 and report #2, in time-stamp units of 10 ns."));
    intro->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(section(tr("Small differences"), m_markSmall, tr("Up to:"), m_smallLimit, m_smallButton,
                              m_smallSample));
    layout->addWidget(section(tr("Large differences"), m_markLarge, tr("From:"), m_largeLimit, m_largeButton,
                              m_largeSample));
    layout->addWidget(buttons);

    connect(m_markSmall, &QCheckBox::toggled, this, &CompareSettingsDialog::UpdateEnabled);
    connect(m_markLarge, &QCheckBox::toggled, this, &CompareSettingsDialog::UpdateEnabled);
    connect(m_smallButton, &QPushButton::clicked, this, [this] { ChooseColour(true); });
    connect(m_largeButton, &QPushButton::clicked, this, [this] { ChooseColour(false); });
    // Run once so the enabled state and the sample colours match the loaded settings before the
    // user touches anything.
    UpdateEnabled();
    UpdateSamples();
}

void CompareSettingsDialog::UpdateEnabled()
{
    m_smallLimit->setEnabled(m_markSmall->isChecked());
    m_smallButton->setEnabled(m_markSmall->isChecked());
    m_largeLimit->setEnabled(m_markLarge->isChecked());
    m_largeButton->setEnabled(m_markLarge->isChecked());
}

void CompareSettingsDialog::UpdateSamples()
{
    // The text is forced to black so it stays readable on whatever background is chosen.
    auto paint = [](QLabel* sample, ColorRef colour) {
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Window, ToQColor(colour));
        palette.setColor(QPalette::WindowText, Qt::black);
        sample->setPalette(palette);
    };
    paint(m_smallSample, m_settings.smallColor);
    paint(m_largeSample, m_settings.largeColor);
}

// Called by the colour button and directly from outside; the colour goes into the copy and the
// sample repaints at once.
void CompareSettingsDialog::SetSmallColour(const QColor& colour)
{
    m_settings.smallColor = ToColorRef(colour);
    UpdateSamples();
}

void CompareSettingsDialog::SetLargeColour(const QColor& colour)
{
    m_settings.largeColor = ToColorRef(colour);
    UpdateSamples();
}

void CompareSettingsDialog::ChooseColour(bool small)
{
    // The chooser opens on the current colour; Cancel gives an invalid colour, which leaves the
    // settings as they were.
    const QColor current = ToQColor(small ? m_settings.smallColor : m_settings.largeColor);
    const QColor chosen = QColorDialog::getColor(current, this, small ? tr("Colour of small differences")
                                                                      : tr("Colour of large differences"));
    if (!chosen.isValid())
        return;
    if (small)
        SetSmallColour(chosen);
    else
        SetLargeColour(chosen);
}

CLumoCompareSettings CompareSettingsDialog::Settings() const
{
    // Starts from the copy so the colours and any other fields kept in it pass through; only the
    // two switches and the two limits come from the widgets.
    CLumoCompareSettings settings = m_settings;
    settings.markSmall = m_markSmall->isChecked();
    settings.smallLimit = m_smallLimit->value();
    settings.markLarge = m_markLarge->isChecked();
    settings.largeLimit = m_largeLimit->value();
    return settings;
}

}  // namespace lumo::ui
