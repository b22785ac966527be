/*
 * Runs the GUI start-up by handing the application object two callbacks for the duration of
 * InitInstance. The first callback gets the two report choices from a chooser, either the dialog
 * or a caller's script, and opens the reports as a job of the job runner. The second matches the
 * reports' steps as another job. The callbacks capture the shell and the chooser by reference, so
 * they are cleared again as soon as InitInstance returns.
 */
#include "ui/windows/Shell.h"

#include "app/ReportStepMatching.h"
#include "compare/CLumoStepAttacher.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "ui/dialogs/ReportSelectDialog.h"

#include <QDialog>

namespace lumo::ui {

namespace {

// The loader's own texts: opening is mostly the loader's pass.
constexpr int kTextOpenTitle = 21241;
constexpr int kTextOpenText = 21240;

// Hands the choices made before to the core's preparation.
class ChosenReports : public IReportSelection {
public:
    // Only references are kept, so an instance must not outlive the two choices; Start's prepare
    // step destroys it before they go.
    ChosenReports(const ReportChoice& first, const ReportChoice& second) : m_first(first), m_second(second) {}
    bool Choose(const CRAProject&, ReportChoice& first, ReportChoice& second) override
    {
        first = m_first;
        second = m_second;
        return true;
    }

private:
    const ReportChoice& m_first;
    const ReportChoice& m_second;
};

}  // namespace

Shell::Chooser Shell::DialogChooser(INotifier& notifier)
{
    // The notifier is captured by reference and must outlive the returned chooser. Cancelling the
    // dialog returns false and leaves both choices untouched.
    return [&notifier](CRAProject& project, ReportChoice& first, ReportChoice& second) {
        ReportSelectDialog dialog(project, notifier);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        first = dialog.Choice(0);
        second = dialog.Choice(1);
        return true;
    };
}

bool Shell::Start(const std::vector<std::string>& parameters, const Chooser& choose)
{
    auto prepare = [this, &choose](CMXLumoApp& application) {
        ReportChoice first;
        ReportChoice second;
        if (!choose(application.Project(), first, second)) {
            // A refused choice clears the error text before returning false.
            application.SetErrorText(std::string());
            return false;
        }
        ChosenReports chosen(first, second);
        const int prepared = runner.Run([&](IProgress& progress) {
            progress.SetTitle(ResText(kTextOpenTitle));
            progress.SetText(ResText(kTextOpenText));
            // The pair reports to the job's progress only while the job runs and is detached
            // afterwards, so it never holds a progress that has ended.
            reports.SetProgress(&progress);
            const bool done = reports.PrepareReports(application, chosen);
            reports.SetProgress(nullptr);
            return done ? 1 : 0;
        });
        // A failed preparation clears the error text only when the user cancelled the job; other
        // failures keep whatever text the preparation left.
        if (prepared != 1 && runner.LastRunCancelled())
            application.SetErrorText(std::string());  // the user stopped it: no message
        return prepared == 1;
    };
    auto match = [this](CMXLumoApp& application) {
        return runner.Run([&](IProgress& progress) { return MatchReportSteps(application, reports, &progress); }) ==
               CLumoStepAttacher::kDone;
    };
    app.SetReportSteps(prepare, match);
    const bool started = app.InitInstance(parameters);
    app.SetReportSteps(nullptr, nullptr);
    return started;
}

}  // namespace lumo::ui
