#pragma once
// Choosing reports on the command line the way the GUI chooses them: an
// environment of the project by name and a report of its catalogue, then the
// application's start-up (settings of the act mode, project file, preparing
// the reports) exactly as the GUI runs it.
//
//   ReportRequest request;
//   AddReportOptions(app, request, 1);     // PROJECT_FILE --env --report --act-mode
//   ...
//   OpenedReports reports(request);        // throws ReportSelectionError
//   CLumoReport& report = reports.Report(0);
//
// A report R is "#N" (the N-th report the environment's catalogue offers,
// from 1), a report name (the last component of its folder) or the path of
// a report folder.

#include "app/CLumoReportPair.h"
#include "app/CMXLumoApp.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace lumo::cli {

class ReportSelectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReportRequest {
    std::string projectFile;
    std::string actMode = "EV";
    std::string environment;                 // --env: both sides
    std::array<std::string, 2> environments;  // --env1, --env2
    std::string report;                      // --report: one report
    std::array<std::string, 2> reports;       // --report1, --report2
    int count = 1;                           // reports the command works on
    bool matchSteps = false;                 // also match the steps of both reports as the start-up does
    bool viewFilter = false;                 // open the rows through the environment's saved view filter

    // The environment and report asked for on a side (0 or 1).
    const std::string& EnvironmentOf(int side) const;
    const std::string& ReportOf(int side) const;
};

// Adds PROJECT_FILE, --act-mode and, for one report, --env and --report
// (both required); for two, --env, --env1, --env2, --report1 and --report2.
void AddReportOptions(CLI::App& app, ReportRequest& request, int reportCount);

// Resolves a request against the start-up project: the choice for a side.
// Throws ReportSelectionError naming what was not found.
ReportChoice ResolveChoice(const CRAProject& project, const std::string& environment, const std::string& report);

// The application started with the request's reports prepared (settings and
// project read, reports loaded and their report data opened). With one
// report, both slots show it.
class OpenedReports {
public:
    explicit OpenedReports(const ReportRequest& request);
    ~OpenedReports();

    CMXLumoApp& App() { return *m_app; }
    CLumoReportPair& Reports() { return m_reports; }
    // The report shown on a side (0 for #1, 1 for #2).
    CLumoReport& Report(int side) { return *m_reports.Slot(side); }

    // Runs the function analysis of each report that has not run it yet
    // (once when both slots hold the same report). Throws the report's error
    // with the messages of the run; a run that succeeds prints its messages
    // as warnings.
    void RunFunctionAnalyses();
    // The same for the sequence analysis (net times of the calls).
    void RunSequenceAnalyses();

private:
    class Notifier;
    class Selection;

    // One warning line for each damaged file that did not stop the start-up:
    // host and compare settings, view filter settings, marks, step states.
    void WarnOfDamagedFiles(const ReportRequest& request);
    // The reports the slots hold: 1 when both show the same one, else 2.
    int DistinctReports() const { return m_reports.SameReportInBothSlots() ? 1 : 2; }

    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<CMXLumoApp> m_app;
    CLumoReportPair m_reports;
};

}  // namespace lumo::cli
