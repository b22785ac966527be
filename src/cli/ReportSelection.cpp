/*
 * Turns a command's report options into opened reports. AddReportOptions fills a ReportRequest.
 * OpenedReports then starts a CMXLumoApp and hands its start-up a Selection, whose Choose resolves
 * each side's environment and report text with ResolveChoice. The start-up's messages are kept by
 * Notifier rather than printed, and a failure becomes one ReportSelectionError, with the
 * selection's own error taking precedence. After a successful start, warnings about damaged
 * settings and report data are printed, and the function and sequence analyses run on demand,
 * their messages shown as warnings.
 */
#include "cli/ReportSelection.h"

#include "app/ReportStepMatching.h"
#include "cli/CliFeedback.h"
#include "cli/Command.h"
#include "platform/HostPath.h"
#include "platform/INotifier.h"
#include "project/ProjectPaths.h"
#include "project/CRAReportMgr.h"
#include "report/CMXReportDataMgr.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <functional>
#include <vector>

namespace lumo::cli {

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    // When there are no names at all, the error texts read "none".
    return text.empty() ? "none" : text;
}

std::string LocalOrStored(const std::string& stored)
{
    std::string local = LocalPath(stored);
    // Falls back to the stored text when LocalPath gives nothing for it.
    return local.empty() ? stored : local;
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code error;
    auto canonical = [&error](const std::string& path) {
        // Both paths are canonicalised the same way, so dot parts or symbolic links in either
        // spelling do not stop a match.
        return std::filesystem::weakly_canonical(std::filesystem::path(LocalOrStored(path)), error);
    };
    return canonical(a) == canonical(b);
}

// "#N" from 1; 0 when the text is not of that form.
size_t CatalogueNumber(const std::string& text)
{
    // Examples: "#3" gives 3; "#", "#3x", "#-1" and a number too large for size_t give 0. So does
    // "#0", which ResolveChoice then looks up as a name.
    if (text.size() < 2 || text[0] != '#')
        return 0;
    size_t number = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

bool LooksLikePath(const std::string& text)
{
    // Any slash or backslash counts, so a plain name is never tried as a folder path.
    return text.find_first_of("/\\") != std::string::npos;
}

}  // namespace

const std::string& ReportRequest::EnvironmentOf(int side) const
{
    // side & 1 keeps the index to 0 or 1. A side without its own --env1/--env2 uses the shared
    // --env.
    const std::string& own = environments[size_t(side & 1)];
    return own.empty() ? environment : own;
}

const std::string& ReportRequest::ReportOf(int side) const
{
    // With one report, both sides give the same --report.
    if (count == 1)
        return report;
    return reports[size_t(side & 1)];
}

void AddReportOptions(CLI::App& app, ReportRequest& request, int reportCount)
{
    // Any count but 2 means one report.
    request.count = reportCount == 2 ? 2 : 1;
    app.add_option("PROJECT_FILE", request.projectFile, "the host's project file")->required();
    AddActModeOption(app, request.actMode);
    const char* reportHelp = "report: #N (catalogue index from 1), a report name or a report folder path";
    if (request.count == 1) {
        app.add_option("--env", request.environment, "test environment name")->required();
        app.add_option("--report", request.report, reportHelp)->required();
        return;
    }
    // Not required with two reports: --env or both per-side options will do, which
    // CheckEnvironmentsGiven enforces once the options are parsed.
    app.add_option("--env", request.environment, "test environment of both reports");
    app.add_option("--env1", request.environments[0], "test environment of report #1");
    app.add_option("--env2", request.environments[1], "test environment of report #2");
    app.add_option("--report1", request.reports[0], reportHelp)->required();
    app.add_option("--report2", request.reports[1], reportHelp)->required();
}

ReportChoice ResolveChoice(const CRAProject& project, const std::string& environment, const std::string& report)
{
    const CRAProfileMgr& list = project.EnvironmentList();
    std::vector<std::string> known;
    int index = -1;
    // Stops at the first entry whose name or folder title matches; known is used only in the
    // error, which is thrown only when the loop ran to the end.
    for (size_t i = 0; i < list.Count() && index < 0; ++i) {
        const std::string title = FileTitle(list.FolderAt(int64_t(i)));
        if (list.NameAt(int64_t(i)) == environment || title == environment)
            index = int(i);
        known.push_back(title);
    }
    // An empty name is refused even if some entry matched it.
    if (environment.empty())
        throw ReportSelectionError("no test environment given (--env)");
    if (index < 0)
        throw ReportSelectionError("unknown test environment " + Quoted(environment) +
                                   " (the project has: " + JoinNames(known) + ")");

    const std::string folder = list.FolderAt(index);
    ReportChoice choice;
    choice.environmentName = FileTitle(folder);
    CRAReportMgr catalogue;
    std::vector<CatalogueRow> rows;
    try {
        rows = catalogue.OpenForSelection(folder, choice.environmentName);
    } catch (const std::exception& e) {
        throw ReportSelectionError("the report catalogue of " + Quoted(environment) + " could not be read: " +
                                   e.what());
    }
    // Taking the smaller of the two counts keeps every index valid in both rows and catalogue
    // entries.
    const size_t count = std::min(rows.size(), catalogue.Count());
    // Returns a copy of choice filled from entry k; the environment name set above carries over.
    auto choose = [&](size_t k) {
        choice.reportFolder = catalogue.Entry(k).path;
        choice.dateText = rows[k].date;
        choice.comment = rows[k].comment;
        return choice;
    };

    // Lookup order: a catalogue number, then the folder's last path component as a name, then, for
    // path-like text, a catalogue folder that is the same on disk, then any existing folder.
    // Example: "#2" picks entry 1; "#7" with five entries is an error.
    if (size_t number = CatalogueNumber(report); number != 0) {
        if (number > count)
            throw ReportSelectionError("no report " + report + " in " + Quoted(environment) + " (it has " +
                                       std::to_string(count) + ")");
        return choose(number - 1);
    }
    std::vector<std::string> names;
    for (size_t k = 0; k < count; ++k) {
        names.push_back(LastPathComponent(catalogue.Entry(k).path));
        if (names.back() == report)
            return choose(k);
    }
    if (LooksLikePath(report)) {
        for (size_t k = 0; k < count; ++k)
            if (SameFolder(catalogue.Entry(k).path, report))
                return choose(k);
        if (HostPathIsFolder(report)) {
            choice.reportFolder = report;  // a report folder the catalogue does not list
            // Such a choice keeps an empty date text and comment.
            return choice;
        }
    }
    throw ReportSelectionError("unknown report " + Quoted(report) + " in " + Quoted(environment) +
                               " (reports: " + JoinNames(names) + ")");
}

// Collects the messages of the start-up instead of printing them, so that a
// failure ends in one message.
class OpenedReports::Notifier : public INotifier {
public:
    void Message(const std::string& text) override { messages.push_back(text); }
    // Every question of the start-up is answered yes.
    bool Ask(const std::string&) override { return true; }
    std::vector<std::string> messages;
};

class OpenedReports::Selection : public IReportSelection {
public:
    explicit Selection(const ReportRequest& request) : m_request(request) {}

    bool Choose(const CRAProject& project, ReportChoice& first, ReportChoice& second) override
    {
        // Set before resolving, so the constructor can tell a failed selection from a start-up
        // that never got to choose.
        chosen = true;
        try {
            first = ResolveChoice(project, m_request.EnvironmentOf(0), m_request.ReportOf(0));
            second = m_request.count == 2
                         ? ResolveChoice(project, m_request.EnvironmentOf(1), m_request.ReportOf(1))
                         : first;
            return true;
        } catch (const ReportSelectionError& e) {
            // The error is kept and false returned instead of throwing through the app's start-up;
            // the constructor rethrows it afterwards.
            error = e.what();
            return false;
        }
    }

    bool chosen = false;
    std::string error;

private:
    // Held by reference, so the Selection must not outlive the request; this holds in the
    // constructor that creates it.
    const ReportRequest& m_request;
};

namespace {

// Runs an analysis with its messages kept: a failure throws them with the
// failure's own text as one message; after a success each is a warning.
void RunTelling(const std::function<bool(INotifier&)>& analysis, const std::function<std::string()>& failure)
{
    CollectingNotifier notifier;
    if (!analysis(notifier))
        throw std::runtime_error(notifier.FailureText(failure()));
    for (const std::string& message : notifier.Messages())
        PrintWarning(message);
}

// Both reports need an environment: from their own option or from --env.
void CheckEnvironmentsGiven(const ReportRequest& request)
{
    // A single report already has --env as a required option.
    if (request.count != 2)
        return;
    for (int side = 0; side < 2; ++side)
        if (request.EnvironmentOf(side).empty())
            throw ReportSelectionError("no test environment of report #" + std::to_string(side + 1) + " given (--env" +
                                       std::to_string(side + 1) + ", or --env for both)");
}

}  // namespace

OpenedReports::OpenedReports(const ReportRequest& request)
    : m_notifier(std::make_unique<Notifier>()), m_app(std::make_unique<CMXLumoApp>(*m_notifier))
{
    // Runs before the app starts, so a missing environment is reported before any start-up work.
    CheckEnvironmentsGiven(request);
    Selection selection(request);
    // The command line shows every record unless it asks for the saved
    // filter, so the report data is not opened filtered first for nothing.
    if (!request.viewFilter)
        m_reports.SetFilterHookFactory({});
    m_app->SetReportSteps(m_reports.PrepareStep(selection),
                          request.matchSteps ? MatchStepsStep(m_reports) : CMXLumoApp::StartupStep());
    const bool started = m_app->InitInstance({request.projectFile, request.actMode});
    m_app->SetReportSteps(nullptr, nullptr);  // the selection lives only here
    if (started) {
        WarnOfDamagedFiles(request);
        return;
    }
    // The selection's own error takes precedence over every start-up message.
    if (!selection.error.empty())
        throw ReportSelectionError(selection.error);
    std::string message;
    for (const std::string& text : m_notifier->messages)
        if (text != m_app->ErrorText())
            message += text + "\n";
    message += m_app->ErrorText().empty() ? std::string("the reports could not be prepared") : m_app->ErrorText();
    // When the start-up failed before choosing and the message does not name the project file, the
    // file is appended for context.
    if (!selection.chosen && message.find(request.projectFile) == std::string::npos)
        message += " (project file: " + request.projectFile + ")";
    throw ReportSelectionError(message);
}

void OpenedReports::WarnOfDamagedFiles(const ReportRequest& request)
{
    const StartupSettingsReport& settings = m_app->SettingsRead();
    if (settings.host.outcome == HostSettingsOutcome::BrokenOff)
        PrintWarning("the host settings " + settings.hostSettingsPath + " are damaged, the rest stays at its defaults: " +
                     settings.host.error);
    std::error_code error;
    // No warning is given for a compare settings file that does not exist; with an error code,
    // exists gives false when it cannot tell.
    if (!settings.compareSettingsRead && std::filesystem::exists(settings.compareSettingsPath, error))
        PrintWarning("the compare settings " + settings.compareSettingsPath +
                     " could not be read; their defaults are used");
    for (int side = 0; side < DistinctReports(); ++side) {
        CLumoReport& report = Report(side);
        // A command asked to filter says so itself, as its error.
        if (!request.viewFilter && report.FilterStatus() == FilterSettingsStatus::kDamaged)
            PrintWarning("the view filter settings are damaged, the filter is cleared: " + report.FilterSettingsError());
        if (report.ReportData() != nullptr)
            for (const std::string& problem : report.ReportData()->Problems())
                PrintWarning(problem);
    }
}

OpenedReports::~OpenedReports() = default;

void OpenedReports::RunFunctionAnalyses()
{
    CliProgress progress;
    for (int index = 0; index < DistinctReports(); ++index) {
        CLumoReport& report = Report(index);
        // Reports that are already analysed are skipped; index is passed on to
        // RunFunctionAnalysis.
        if (!report.IsAnalysed())
            RunTelling(
                [&](INotifier& notifier) { return report.RunFunctionAnalysis(index, &notifier, &progress) == kReportOk; },
                [&] { return report.ErrorText(); });
    }
}

void OpenedReports::RunSequenceAnalyses()
{
    CliProgress progress;
    for (int index = 0; index < DistinctReports(); ++index) {
        CLumoReport& report = Report(index);
        // The failure text names the report by its 1-based number.
        if (!report.IsSequenceAnalysed())
            RunTelling([&](INotifier& notifier) { return report.RunSequenceAnalysis(&notifier, &progress); },
                       [&] { return "the sequence analysis of report #" + std::to_string(index + 1) + " failed"; });
    }
}

}  // namespace lumo::cli
