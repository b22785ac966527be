/*
 * Runs the step attacher over the projects of the pair's two slots and turns its result into the
 * application's error text. MatchStepsStep wraps that call as a start-up step that lets the
 * start-up go on only when matching succeeded.
 */
#include "app/ReportStepMatching.h"

#include "app/CLumoReportPair.h"
#include "compare/CLumoStepAttacher.h"

namespace lumo {

int MatchReportSteps(CMXLumoApp& app, CLumoReportPair& reports, IProgress* progress)
{
    CLumoReport* first = reports.Slot(0);
    CLumoReport* second = reports.Slot(1);
    // Slot #2's project goes first, as the start-up has always matched them.
    CLumoStepAttacher attacher;
    // An empty slot is passed on as a null project instead of being dereferenced.
    const int result = attacher.AttachMatchedStep(second != nullptr ? &second->Project() : nullptr,
                                                  first != nullptr ? &first->Project() : nullptr, progress);
    // A failure sets the attacher's message. A cancel clears the text, so the start-up stops
    // silently. kDone leaves the text as it was.
    if (result == CLumoStepAttacher::kFailed)
        app.SetErrorText(attacher.Message());
    else if (result != CLumoStepAttacher::kDone)
        app.SetErrorText(std::string());
    return result;
}

CMXLumoApp::StartupStep MatchStepsStep(CLumoReportPair& reports, IProgress* progress)
{
    return [&reports, progress](CMXLumoApp& app) {
        // The pair is captured by reference and the progress pointer by value.
        return MatchReportSteps(app, reports, progress) == CLumoStepAttacher::kDone;
    };
}

}  // namespace lumo
