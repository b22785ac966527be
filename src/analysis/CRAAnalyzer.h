#pragma once
// The function analysis of one test report: reads every record once and
// turns it into measurement results, kept in the steps and functions of the
// project's first profile and in the five function-data tables of the report
// object. A file-load thread reads the report in chunks into two buffers; the
// user-interface thread classifies each chunk (task switches, pass counts,
// variable values, event samples) while measurement threads (periods,
// execution times, execution counts) work on the hits of the chunk before.
// Every thread and buffer lives only during Analyze.
//
//   CRAAnalyzer analyzer(&project, option, &notifier);
//   analyzer.SetTaskTable(&tasks);          // optional
//   bool ok = analyzer.Analyze(&triggers, tables, reportFolder, &progress);

#include "analysis/AnalysisRecordClassifier.h"
#include "analysis/FuncTableNames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {

class CEventTriggerArray;
class CFuncPeriodData;
class CRAProject;
class CRoutedProcData;
class INotifier;
class IProgress;

// Choices that change how fast the analysis runs, never its results.
struct AnalyzerTuning {
    size_t chunkRecords = 65536;  // records per read (1 MiB)
    // Measurement threads: 3 (one per measurement) or 1 (all three in turn).
    int measurementThreads = 3;
    // For tests: buffers larger than this fail as if memory were exhausted,
    // and the thread with this number (0 the file-load thread, then the
    // measurement threads) fails to start.
    size_t bufferByteLimit = SIZE_MAX;
    int failThreadStart = -1;
};

// What the last run met, besides its results.
struct AnalysisCounters : ClassifierCounters {
    uint64_t records = 0;
    uint64_t unfinishedKernelChunks = 0;
    uint64_t shortFiles = 0;        // data files that ended before their record count
    uint64_t lostStartPoints = 0;   // start points the stockers could not keep
    size_t chunkRecords = 0;        // the chunk size the buffers allowed
};

class CRAAnalyzer {
public:
    using Tables = std::array<CFuncPeriodData*, kFuncTableCount>;

    // option: measurements run per task (context number) instead of per core.
    CRAAnalyzer(CRAProject* project, uint32_t option, INotifier* notifier = nullptr);
    ~CRAAnalyzer();
    CRAAnalyzer(const CRAAnalyzer&) = delete;
    CRAAnalyzer& operator=(const CRAAnalyzer&) = delete;

    void SetTaskTable(CRoutedProcData* tasks) { m_taskTable = tasks; }
    // Report #2 writes its tables under the names of report #2.
    void SetSecondReport(bool second) { m_secondReport = second; }
    void SetTuning(const AnalyzerTuning& tuning) { m_tuning = tuning; }

    // Analyses the report folder; tables are optional (null: not written).
    // False on failure (the user was told, except for a cancel); the results
    // written so far stay.
    bool Analyze(CEventTriggerArray* triggers, const Tables& tables, const std::string& reportFolder,
                 IProgress* progress);
    // Ends every thread of a run and frees its buffers (each exit of Analyze
    // does this).
    void Stop();

    const std::string& ReportFolder() const { return m_reportFolder; }
    const AnalysisCounters& Counters() const { return m_counters; }

private:
    struct Run;

    bool Fail(const std::string& text);
    bool StartThreads();
    bool RecordLoop(IProgress* progress);
    // Waits until no measurement thread has more than `outstanding` chunks
    // left to work on; false (after Fail) when one of them failed.
    bool WaitForWorkers(size_t outstanding);
    void PostPass();

    CRAProject* m_project;
    uint32_t m_option;
    INotifier* m_notifier;
    CRoutedProcData* m_taskTable = nullptr;
    bool m_secondReport = false;
    AnalyzerTuning m_tuning;
    std::string m_reportFolder;
    AnalysisCounters m_counters;
    std::unique_ptr<Run> m_run;
};

}  // namespace lumo
