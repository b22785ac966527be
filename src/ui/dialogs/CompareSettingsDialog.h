#pragma once
// The compare settings: whether and from which difference on rows of small
// and of large differences are coloured, and in which colours. Works on a
// copy; Settings() is what OK leaves.

#include "compare/CLumoCompareSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace lumo::ui {

class CompareSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompareSettingsDialog(const CLumoCompareSettings& settings, QWidget* parent = nullptr);

    // The settings as edited (the limits taken from their fields).
    CLumoCompareSettings Settings() const;

    // The parts the enable rules act on (for tests).
    QCheckBox* MarkSmall() const { return m_markSmall; }
    QCheckBox* MarkLarge() const { return m_markLarge; }
    QSpinBox* SmallLimit() const { return m_smallLimit; }
    QSpinBox* LargeLimit() const { return m_largeLimit; }
    QPushButton* SmallColourButton() const { return m_smallButton; }
    QPushButton* LargeColourButton() const { return m_largeButton; }
    QLabel* SmallSample() const { return m_smallSample; }
    QLabel* LargeSample() const { return m_largeSample; }
    // What the colour buttons set (the colour chooser's result).
    void SetSmallColour(const QColor& colour);
    void SetLargeColour(const QColor& colour);

private:
    void UpdateEnabled();
    void UpdateSamples();
    void ChooseColour(bool small);

    CLumoCompareSettings m_settings;
    QCheckBox* m_markSmall;
    QSpinBox* m_smallLimit;
    QPushButton* m_smallButton;
    QLabel* m_smallSample;
    QCheckBox* m_markLarge;
    QSpinBox* m_largeLimit;
    QPushButton* m_largeButton;
    QLabel* m_largeSample;
};

}  // namespace lumo::ui
