/*
 * Opens a report in a fixed order: it resets any previous report, resolves the folder and the
 * project's first profile, opens the data files, builds the time index, loads the marks, applies
 * the view filter and reads the step states. Only a missing profile or data files that cannot be
 * opened make Open fail. Later problems go into m_problems, so the report still opens and the
 * caller lists them afterwards. The options are kept so that ReloadMarks and the filter load can
 * reuse the same progress object and hook factory.
 */
#include "report/CMXReportDataMgr.h"

#include "project/CRAFilterMgr.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRATestEnv.h"
#include "platform/HostPath.h"
#include "platform/INotifier.h"
#include "platform/ResourceTexts.h"
#include "report/CMarkData.h"
#include "report/StepStateFile.h"

namespace lumo {
namespace {

constexpr int kTextNoTestEnv = 29005;
constexpr int kTextNoProfile = 29006;
constexpr int kTextFilterNotApplied = 29154;

}  // namespace

CMXReportDataMgr::CMXReportDataMgr()
    : m_data(std::make_unique<CMXReportDataEx>()), m_marks(std::make_unique<CMarkData>())
{
}

CMXReportDataMgr::~CMXReportDataMgr() = default;

bool CMXReportDataMgr::Open(const std::string& folder, CRAProject* project, const ReportOpenOptions& options)
{
    // Resets marks, data and the problem list, so a second Open never shows problems or marks left
    // over from the previous report.
    Close();
    m_folder = folder;
    m_localFolder = LocalPath(folder);
    m_project = project;
    m_options = options;
    CRATestEnv* env = project != nullptr ? project->FirstTestEnv() : nullptr;
    CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    // A project with no test environment and an environment with no profile get different message
    // texts. The data files are not touched in either case.
    if (profile == nullptr) {
        if (options.notifier)
            options.notifier->Message(ResText(env == nullptr ? kTextNoTestEnv : kTextNoProfile));
        return false;
    }
    m_data->SetIndexTempFolder(options.indexTempFolder);
    m_data->SetNotifier(options.notifier);
    if (!m_data->OpenFolder(project, folder, false, CReportSharedBase::kReportWindow, options.notifier))
        return false;
    // The result is ignored here: a failed index write is already reported through the notifier,
    // and the report stays usable without searching by time.
    m_data->BuildTimeIndex(options.progress);
    LoadMarks(options.progress);
    ApplyViewFilter();
    ReadStepStates();
    return true;
}

void CMXReportDataMgr::ReloadMarks()
{
    LoadMarks(m_options.progress);
}

void CMXReportDataMgr::Close()
{
    m_marks->Clear();
    m_data->Close();
    m_problems.clear();
    m_loading = false;
}

void CMXReportDataMgr::LoadMarks(IProgress* progress)
{
    std::string problem;
    m_marks->Load(m_localFolder, *m_data, progress, problem);
    if (!problem.empty())
        m_problems.push_back(problem);
}

void CMXReportDataMgr::ApplyViewFilter()
{
    CRARepViewFilter& filter = m_project->FirstProfile()->FilterMgr().CurrentFilter();
    // An environment filter that is switched off leaves the report unfiltered and records no
    // problem.
    if (!filter.IsOn(0))
        return;
    std::unique_ptr<IRecordFilterHook> hook;
    if (m_options.makeFilterHook)
        hook = m_options.makeFilterHook(filter, *this);
    if (!hook) {
        m_problems.push_back(ResText(kTextFilterNotApplied));
        return;
    }
    m_data->SetExcludeDump(hook->Switches().excludeDump);
    int result = 0;
    if (m_data->SetViewFilter(std::move(hook))) {
        // IsLoading reports true for the whole filtered load, including while the hook runs during
        // it.
        m_loading = true;
        result = m_data->Load(m_options.progress);
        m_loading = false;
    }
    // Both a rejected filter (result stays 0) and a load that did not return 1 remove the hook and
    // the dump exclusion, so the view never keeps a half-applied filter.
    if (result != 1) {
        // Cancelled or failed: the report is shown unfiltered.
        m_data->SetViewFilter(nullptr);
        m_data->SetExcludeDump(false);
    }
}

void CMXReportDataMgr::ReadStepStates()
{
    std::string problem;
    ReadStepStateFile(m_localFolder, *m_project, problem);
    if (!problem.empty())
        m_problems.push_back(problem);
}

}  // namespace lumo
