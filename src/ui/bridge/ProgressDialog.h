#pragma once
// The progress window of a long job: its title, a line of text, a bar from 0
// to 100 and Cancel. Closing it or pressing Escape cancels too.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumo::ui {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetPercent(int percent);
    // Shows that the cancel was heard and waits for the job to stop.
    void ShowCancelling();
    bool CancelRequested() const { return m_cancelRequested; }
    // Cancel: passes the wish on and waits for the job to stop.
    void reject() override;

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_cancelRequested = false;
};

}  // namespace lumo::ui
