/*
 * Loads one report's environment project, keeps its view-filter settings in a file beside the
 * environment, and opens the report data through CMXReportDataMgr. Load runs the steps in order:
 * it loads the project, checks for a test environment and a profile, copies the start-up project's
 * event definitions and reads the filter settings. Reading the settings sets m_needsReopen, and
 * OpenReportData clears it, so Reopen opens the data again only after the filter was read. Load
 * and open errors go to m_errorText; settings-file errors go to m_filterError.
 */
#include "app/CLumoReport.h"

#include "project/CRAFilterMgr.h"
#include "project/CRARepViewFilter.h"
#include "filter/ViewFilterHook.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/FileIo.h"
#include "platform/HostPath.h"
#include "platform/ResourceTexts.h"
#include "project/CRAEventDefine.h"
#include "project/CRAProfile.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectPaths.h"
#include "report/CMXReportDataMgr.h"

#include <exception>

namespace lumo {

namespace {

// A path with no local form is used as stored.
std::string LocalOrStored(const std::string& stored)
{
    std::string local = LocalPath(stored);
    return local.empty() ? stored : local;
}

// The event definitions are the project's, not the environment's: the copy
// takes them from the start-up project.
void CopyEventDefinitions(const CRAProject& startup, CRAProject& copy)
{
    // Events() needs a non-const project; the loop below only reads from it.
    CRAEventCtrl& from = const_cast<CRAProject&>(startup).Events();
    CRAEventCtrl& to = copy.Events();
    // Reset first, so the start-up project's definitions replace the environment's rather than
    // adding to them.
    to.Reset();
    to.recordVersion = from.recordVersion;
    to.displayWord = from.displayWord;
    for (const auto& event : from.events) {
        // Each definition is a new object copied field by field, so the copy owns its own list.
        auto definition = std::make_unique<CRAEventDefine>();
        definition->recordVersion = event->recordVersion;
        definition->name = event->name;
        definition->word = event->word;
        definition->members = event->members;
        definition->colour = event->colour;
        definition->option = event->option;
        to.events.push_back(std::move(definition));
    }
}

}  // namespace

std::string ReportResultText(int result)
{
    switch (result) {
    case kReportEnvFileFailed: return ResText(29002);
    case kReportOpenFailed: return ResText(29003);
    case kReportAnalysisFailed: return ResText(29004);
    case kReportNoTestEnv: return ResText(29005);
    case kReportNoProfile: return ResText(29006);
    case kReportReserved: return ResText(29007);
    // Any other code, kReportOk included, gives an empty text.
    default: return std::string();
    }
}

CLumoReport::CLumoReport()
    : m_filterHookFactory([](CRARepViewFilter& filter, CMXReportDataMgr& manager) {
          return MakeViewFilterHook(filter, manager);
      })
{
}
CLumoReport::~CLumoReport() = default;

void CLumoReport::SetChoice(const ReportChoice& choice)
{
    m_environmentName = choice.environmentName;
    m_reportFolder = choice.reportFolder;
    m_dateText = choice.dateText;
    m_comment = choice.comment;
}

std::string CLumoReport::ReportName() const
{
    return LastPathComponent(m_reportFolder);
}

int CLumoReport::Load(const CRAProject& startup)
{
    // m_loaded stays false on every early return below.
    m_loaded = false;
    m_errorText.clear();
    EnvLoadResult result = LoadReportProject(startup, m_environmentFolder, m_environmentName, m_project);
    if (!result.Ok()) {
        m_errorText = result.message;
        // The loader's own code and message are passed on as they are.
        return static_cast<int>(result.code);
    }
    if (m_project.FirstTestEnv() == nullptr) {
        m_errorText = ReportResultText(kReportNoTestEnv);
        return kReportNoTestEnv;
    }
    if (m_project.FirstProfile() == nullptr) {
        m_errorText = ReportResultText(kReportNoProfile);
        return kReportNoProfile;
    }
    CopyEventDefinitions(startup, m_project);
    ReadFilterSettings();
    m_loaded = true;
    return kReportOk;
}

CRARepViewFilter* CLumoReport::ViewFilter()
{
    CRAProfile* profile = m_project.FirstProfile();
    if (profile == nullptr)
        return nullptr;
    // Only the first profile's current filter is read or written.
    return &profile->FilterMgr().CurrentFilter();
}

std::string CLumoReport::FilterSettingsPath() const
{
    return JoinStoredPath(m_environmentFolder, m_environmentName + kFilterSettingsExtension);
}

FilterSettingsStatus CLumoReport::ReadFilterSettings()
{
    m_filterStatus = ReadFilterSettingsFile();
    return m_filterStatus;
}

FilterSettingsStatus CLumoReport::ReadFilterSettingsFile()
{
    m_filterError.clear();
    CRARepViewFilter* filter = ViewFilter();
    if (filter == nullptr)
        return FilterSettingsStatus::kNoFilter;
    // Set before the file is checked, because even a missing or damaged file clears the filter,
    // and the open data must then follow it.
    m_needsReopen = true;
    filter->SetProject(&m_project);
    const std::string path = FilterSettingsPath();
    if (!HostPathExists(path)) {
        // A missing file resets the filter to defaults rather than keeping what it held.
        filter->Clear(0);
        return FilterSettingsStatus::kMissing;
    }
    try {
        ArchiveReader ar(LocalOrStored(path));
        filter->Serialize(ar);
        return FilterSettingsStatus::kRead;
    } catch (const std::exception& e) {
        // A damaged settings file must not keep the report from opening:
        // the filter takes its defaults and the caller may tell the user.
        filter->Clear(0);
        m_filterError = path + ": " + e.what();
        return FilterSettingsStatus::kDamaged;
    }
}

bool CLumoReport::WriteFilterSettings()
{
    m_filterError.clear();
    CRARepViewFilter* filter = ViewFilter();
    if (filter == nullptr)
        return false;
    const std::string path = FilterSettingsPath();
    try {
        // Written beside the old file and renamed over it: a failed write
        // leaves the user's filter as it was stored.
        ArchiveWriter ar;
        filter->Serialize(ar);
        // ReplaceFile gets the whole serialised filter at once; any exception leaves only the
        // error text set.
        ReplaceFile(LocalOrStored(path), ar.Bytes());
        return true;
    } catch (const std::exception& e) {
        m_filterError = path + ": " + e.what();
        return false;
    }
}

bool CLumoReport::OpenReportData(INotifier* notifier, IProgress* progress)
{
    // Created on the first open and reused by later reopens.
    if (!m_reportData)
        m_reportData = std::make_unique<CMXReportDataMgr>();
    m_errorText.clear();
    ReportOpenOptions options;
    options.notifier = notifier;
    options.progress = progress;
    options.makeFilterHook = m_filterHookFactory;
    if (!m_reportData->Open(m_reportFolder, &m_project, options)) {
        m_errorText = ReportResultText(kReportOpenFailed);
        return false;
    }
    // Cleared only on success, so a failed open is tried again by the next Reopen.
    m_needsReopen = false;
    return true;
}

int CLumoReport::Reopen(INotifier* notifier, IProgress* progress)
{
    // The filter has not been read since the last successful open, so nothing is opened.
    if (!m_needsReopen)
        return kReportOk;
    return OpenReportData(notifier, progress) ? kReportOk : kReportOpenFailed;
}

}  // namespace lumo
