#pragma once
// Choosing the two test reports at start-up: per report its environment,
// recording date, name and comment, each changed through the test report
// dialog. It opens with a sensible offer (the newest two reports of the
// current environment); OK needs an environment on both sides.

#include "app/CMXLumoApp.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace lumo {
class CRAProject;
class INotifier;
}

namespace lumo::ui {

class ReportSelectDialog : public QDialog {
    Q_OBJECT
public:
    ReportSelectDialog(CRAProject& project, INotifier& notifier, QWidget* parent = nullptr);

    const ReportChoice& Choice(int side) const { return m_choices[size_t(side & 1)]; }
    void SetChoice(int side, const ReportChoice& choice);
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* ChooseButton(int side) const { return m_choose[size_t(side & 1)]; }

private:
    struct Fields {
        QLabel* environment;
        QLabel* date;
        QLabel* report;
        QLabel* comment;
    };
    QWidget* MakeSide(int side);
    void ChooseReport(int side);
    void UpdateOk();

    CRAProject& m_project;
    INotifier& m_notifier;
    std::array<ReportChoice, 2> m_choices;
    std::array<Fields, 2> m_fields{};
    std::array<QPushButton*, 2> m_choose{};
    QPushButton* m_ok = nullptr;
};

}  // namespace lumo::ui
