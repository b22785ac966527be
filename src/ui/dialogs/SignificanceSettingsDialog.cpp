/*
 * Edits a copy of the significance settings with two spin boxes, one for the level and one for the
 * minimum effect, started from the given settings. OK and Cancel only close the dialog. Settings()
 * reads the boxes' current values, and Restore Defaults rewrites the boxes from the class
 * constants without closing.
 */
#include "ui/dialogs/SignificanceSettingsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

// The smallest level the field offers: far below any level in use.
constexpr double kSmallestLevel = 1e-6;

// Shows its value without trailing zeros ("0.05", not "0.050000").
class ShortDoubleSpinBox : public QDoubleSpinBox {
public:
    // Strips zeros only after a decimal point, so "100" stays whole, 0.050000 becomes "0.05" and
    // 1.000000 becomes "1".
    QString textFromValue(double value) const override
    {
        QString text = QDoubleSpinBox::textFromValue(value);
        // The locale's decimal point is used, so a comma locale is trimmed the same way.
        const QChar point = locale().decimalPoint().front();
        if (text.contains(point)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            // Drops a point left bare once all its decimals were zeros.
            if (text.endsWith(point))
                text.chop(1);
        }
        return text;
    }
};

// Range and decimals are set before the value, since setValue clamps to the range and rounds to
// the decimals in force.
QDoubleSpinBox* Field(double minimum, double maximum, int decimals, double step, double value)
{
    auto* field = new ShortDoubleSpinBox;
    field->setRange(minimum, maximum);
    field->setDecimals(decimals);
    field->setSingleStep(step);
    field->setValue(value);
    field->setMinimumWidth(120);
    return field;
}

}  // namespace

SignificanceSettingsDialog::SignificanceSettingsDialog(const SignificanceSettings& settings, QWidget* parent)
    : QDialog(parent), m_level(Field(kSmallestLevel, 1, 6, 0.01, settings.level)),
      m_minimumEffect(Field(0, 1, 3, 0.05, settings.minimumEffect))
{
    setWindowTitle(tr("Significance Settings"));
    auto* intro = new QLabel(tr(
        "Each function's measurements of report #1 and report #2 are compared by a rank test. A function is "
        "marked slower or faster when its p-value, adjusted for the number of functions in the list, is at most "
        "the level, and when the effect (Cliff's delta: how much more often #2 takes longer than #1 than the "
        "other way round) is at least the minimum effect."));
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(tr("Significance &level (adjusted p at most):"), m_level);
    form->addRow(tr("Minimum &effect (|Cliff's delta| at least):"), m_minimumEffect);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &SignificanceSettingsDialog::RestoreDefaults);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

void SignificanceSettingsDialog::RestoreDefaults()
{
    m_level->setValue(SignificanceSettings::kDefaultLevel);
    m_minimumEffect->setValue(SignificanceSettings::kDefaultMinimumEffect);
}

SignificanceSettings SignificanceSettingsDialog::Settings() const
{
    SignificanceSettings settings;
    settings.level = m_level->value();
    settings.minimumEffect = m_minimumEffect->value();
    return settings;
}

}  // namespace lumo::ui
