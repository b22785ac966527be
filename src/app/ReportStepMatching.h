#pragma once
// The start-up's matching of the steps of the two prepared reports, before
// the windows open: the step attacher pairs every step of slot #2's project
// with the step at the same place in slot #1's project (both ways). A failure
// stops the start-up with the attacher's message; a cancel stops it without one.

#include "app/CMXLumoApp.h"

namespace lumo {

class CLumoReportPair;
class IProgress;

// The attacher's result: 0 matched, 1 failed (the application's error text
// is the attacher's message), other values cancelled (error text empty).
int MatchReportSteps(CMXLumoApp& app, CLumoReportPair& reports, IProgress* progress);

// The step for CMXLumoApp::SetReportSteps, after the reports were prepared;
// the pair (and the progress, if any) must outlive the start-up.
CMXLumoApp::StartupStep MatchStepsStep(CLumoReportPair& reports, IProgress* progress = nullptr);

}  // namespace lumo
