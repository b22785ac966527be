#pragma once
// Opens one test report for display: its data files and time index, its
// marks and saved step states, and, when the environment's view filter has
// any condition set, the rows through that filter.

#include "report/CMXReportDataEx.h"
#include "report/IRecordFilterHook.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class CMarkData;
class CMXReportDataMgr;
class CRARepViewFilter;
class INotifier;
class IProgress;

struct ReportOpenOptions {
    INotifier* notifier = nullptr;  // failures of the open, index file errors
    IProgress* progress = nullptr;  // time index, loader and mark conversion
    std::string indexTempFolder;    // the program's "LocalTemp" folder when empty
    // Makes the loader's filter from the environment's view filter; without
    // it the report is shown unfiltered.
    std::function<std::unique_ptr<IRecordFilterHook>(CRARepViewFilter& filter, CMXReportDataMgr& mgr)> makeFilterHook;
};

class CMXReportDataMgr {
public:
    CMXReportDataMgr();
    ~CMXReportDataMgr();
    CMXReportDataMgr(const CMXReportDataMgr&) = delete;
    CMXReportDataMgr& operator=(const CMXReportDataMgr&) = delete;

    // Opens the report folder (a stored or local path) against the project's
    // first test environment and first profile. True when the data files
    // could be opened; the time index, marks, filter and step states follow
    // as far as they can (see Problems()).
    bool Open(const std::string& folder, CRAProject* project, const ReportOpenOptions& options = {});
    // Reads the marks again (converting them on first use).
    void ReloadMarks();
    // Destroys the marks and closes the report data.
    void Close();

    bool IsOpen() const { return m_data->IsOpen(); }
    bool IsLoading() const { return m_loading; }
    bool IsFiltered() const { return m_data->HasFilterIndex(); }
    const std::string& Folder() const { return m_folder; }
    // The folder on this machine.
    const std::string& LocalFolder() const { return m_localFolder; }
    CRAProject* Project() const { return m_project; }

    CMXReportDataEx& Data() { return *m_data; }
    const CMXReportDataEx& Data() const { return *m_data; }
    CMarkData& Marks() { return *m_marks; }
    const CMarkData& Marks() const { return *m_marks; }

    // Named problems met while opening that did not stop it (a damaged marks
    // or step state file, a filter that was given up), one text each.
    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    void LoadMarks(IProgress* progress);
    void ApplyViewFilter();
    void ReadStepStates();

    std::string m_folder;
    std::string m_localFolder;
    CRAProject* m_project = nullptr;
    ReportOpenOptions m_options;
    std::unique_ptr<CMXReportDataEx> m_data;
    std::unique_ptr<CMarkData> m_marks;
    bool m_loading = false;
    std::vector<std::string> m_problems;
};

}  // namespace lumo
