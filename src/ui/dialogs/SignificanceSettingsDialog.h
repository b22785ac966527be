#pragma once
// When the comparison list calls a change of a function real: the level the
// adjusted p-value must reach and the smallest effect (|Cliff's delta|)
// that counts. Works on a copy; Settings() is what OK leaves.

#include "analysis/SignificanceSettings.h"

#include <QDialog>

class QDoubleSpinBox;

namespace lumo::ui {

class SignificanceSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SignificanceSettingsDialog(const SignificanceSettings& settings, QWidget* parent = nullptr);

    SignificanceSettings Settings() const;

    QDoubleSpinBox* Level() const { return m_level; }
    QDoubleSpinBox* MinimumEffect() const { return m_minimumEffect; }
    // What "Restore Defaults" does.
    void RestoreDefaults();

private:
    QDoubleSpinBox* m_level;
    QDoubleSpinBox* m_minimumEffect;
};

}  // namespace lumo::ui
