#pragma once
// One chosen test report: its own copy of the project completed with the
// report's test environment, its filter settings and its opened report data.
// The analysis results join it later; the application keeps two of these.

#include "analysis/CEventTriggerArray.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/CFuncSeqProcMap.h"
#include "analysis/FuncTableNames.h"
#include "app/CMXLumoApp.h"
#include "project/CRAProject.h"
#include "report/CMXReportDataMgr.h"
#include "routing/CRoutedProcData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {

class CRARepViewFilter;
class INotifier;
struct AnalyzerTuning;
class IProgress;

// Results of the report operations; the user sees their resource texts.
enum ReportResult : int {
    kReportOk = 0,
    kReportEnvFileFailed = 1,   // reading the test environment file failed
    kReportOpenFailed = 2,      // opening the report data failed
    kReportAnalysisFailed = 3,  // the analysis failed
    kReportNoTestEnv = 101,     // the project has no test environment
    kReportNoProfile = 102,     // the test environment has no profile
    kReportReserved = 103,
};

// The resource text of a result; empty for success and unknown codes.
std::string ReportResultText(int result);

// How reading the filter settings went.
enum class FilterSettingsStatus {
    kNoFilter,  // the project has no profile to carry a filter
    kRead,
    kMissing,   // no settings file: the filter took its defaults
    kDamaged,   // the file could not be read: the filter took its defaults
};

class CLumoReport {
public:
    static constexpr const char* kFilterSettingsExtension = ".lumo.settings";

    CLumoReport();
    ~CLumoReport();
    CLumoReport(const CLumoReport&) = delete;
    CLumoReport& operator=(const CLumoReport&) = delete;

    // The four texts of a selection choice.
    void SetChoice(const ReportChoice& choice);
    const std::string& EnvironmentName() const { return m_environmentName; }
    const std::string& EnvironmentFolder() const { return m_environmentFolder; }
    void SetEnvironmentFolder(const std::string& folder) { m_environmentFolder = folder; }
    const std::string& ReportFolder() const { return m_reportFolder; }
    const std::string& DateText() const { return m_dateText; }
    const std::string& Comment() const { return m_comment; }
    // The last component of the report folder path.
    std::string ReportName() const;

    CRAProject& Project() { return m_project; }
    const CRAProject& Project() const { return m_project; }

    // Prepares the report's project from the start-up project and reads the
    // environment file (folder\name + the extension of the kind tag); then
    // the filter settings. Returns a ReportResult; the message is in
    // ErrorText().
    int Load(const CRAProject& startup);

    // The filter of the report's first profile (the filter manager's current
    // one); null without a profile.
    CRARepViewFilter* ViewFilter();
    // environment folder\environment name + ".lumo.settings".
    std::string FilterSettingsPath() const;
    // Reads the filter settings into the view filter; a missing or damaged
    // file leaves the filter at its defaults. Sets needs reopen.
    FilterSettingsStatus ReadFilterSettings();
    // Stores the view filter (a new file renamed over the old one); false
    // when it could not be written (the filter in memory and the file on
    // disk stay as they are).
    bool WriteFilterSettings();
    // Why the last filter settings read or write failed.
    const std::string& FilterSettingsError() const { return m_filterError; }
    // How the last read of the filter settings went.
    FilterSettingsStatus FilterStatus() const { return m_filterStatus; }

    // Makes the loader's record test from the view filter when the report
    // data is opened (the view filter's own test unless replaced); without
    // one the report is shown unfiltered.
    using FilterHookFactory = decltype(ReportOpenOptions::makeFilterHook);
    void SetFilterHookFactory(FilterHookFactory factory) { m_filterHookFactory = std::move(factory); }

    // Opens the report data of the report folder with the report's project.
    bool OpenReportData(INotifier* notifier = nullptr, IProgress* progress = nullptr);
    // Opens the report data again when needs reopen is set; kReportOk or
    // kReportOpenFailed.
    int Reopen(INotifier* notifier = nullptr, IProgress* progress = nullptr);
    CMXReportDataMgr* ReportData() { return m_reportData.get(); }

    bool IsLoaded() const { return m_loaded; }
    bool IsAnalysed() const { return m_analysed; }
    void SetAnalysed(bool analysed) { m_analysed = analysed; }
    bool IsSequenceAnalysed() const { return m_sequenceAnalysed; }
    void SetSequenceAnalysed(bool analysed) { m_sequenceAnalysed = analysed; }
    bool NeedsReopen() const { return m_needsReopen; }
    void SetNeedsReopen(bool needsReopen) { m_needsReopen = needsReopen; }
    bool UseCoreTable() const { return m_useCoreTable; }
    void SetUseCoreTable(bool use) { m_useCoreTable = use; }
    bool AnalyzerOption() const { return m_analyzerOption; }
    void SetAnalyzerOption(bool option) { m_analyzerOption = option; }
    int64_t RecordCursor(int index) const { return m_cursors[index & 1]; }
    void SetRecordCursor(int index, int64_t record) { m_cursors[index & 1] = record; }

    const std::string& ErrorText() const { return m_errorText; }

    // The function analysis (index 0 for report #1, 1 for #2) into the five
    // function-data tables: kReportOk (and analysed) or kReportAnalysisFailed.
    int RunFunctionAnalysis(int index, INotifier* notifier = nullptr, IProgress* progress = nullptr,
                            const AnalyzerTuning* tuning = nullptr);
    CFuncPeriodData& FunctionTable(FuncTable table) { return m_functionTables[size_t(table)]; }
    CEventTriggerArray& EventTriggers() { return m_eventTriggers; }
    CRoutedProcData& TaskTable() { return m_taskTable; }
    // Where the tables' temporary files go (default: "LocalTemp").
    void SetTableFolder(const std::string& folder) { m_tableFolder = folder; }

    // The sequence analysis: rebuilds the sequence map (route pass) and fills
    // the sequence table with the net time of every completed call. A failed
    // or cancelled route pass (its message shown) still leaves the net times
    // of what was routed; true (and sequence analysed) when the net-time pass
    // succeeded. Shows no message of its own.
    bool RunSequenceAnalysis(INotifier* notifier = nullptr, IProgress* progress = nullptr);
    // The sixth function-data table: net times keyed like the execution times.
    CFuncPeriodData& SequenceTable() { return m_sequenceTable; }
    CFuncSeqProcMap& SequenceMap() { return m_sequenceMap; }

private:
    FilterSettingsStatus ReadFilterSettingsFile();

    std::string m_reportFolder;
    std::string m_environmentFolder;
    std::string m_environmentName;
    std::string m_dateText;
    std::string m_comment;
    CRAProject m_project;
    std::unique_ptr<CMXReportDataMgr> m_reportData;
    FilterHookFactory m_filterHookFactory;
    std::array<CFuncPeriodData, kFuncTableCount> m_functionTables;
    CEventTriggerArray m_eventTriggers;
    CRoutedProcData m_taskTable;
    std::string m_tableFolder;
    CFuncSeqProcMap m_sequenceMap;
    CFuncPeriodData m_sequenceTable;

    bool m_loaded = false;
    bool m_analysed = false;
    bool m_needsReopen = true;
    bool m_useCoreTable = false;
    bool m_analyzerOption = false;
    bool m_sequenceAnalysed = false;
    int64_t m_cursors[2] = {-1, -1};
    std::string m_errorText;
    std::string m_filterError;
    FilterSettingsStatus m_filterStatus = FilterSettingsStatus::kMissing;
};

}  // namespace lumo
