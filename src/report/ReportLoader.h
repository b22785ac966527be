#pragma once
// The loader pass of CMXReportData: streams each data file once, in large
// blocks, from where the last run stopped; decides per record whether it is
// a row (putting the ordinary records through the view filter's record test
// in batches); feeds the performance notifications, the event report and the
// variable binders; reports progress and stops on request between batches.

#include "report/CMXReportField.h"
#include "report/IRecordFilterHook.h"
#include "report/RecordDecoder.h"
#include "report/stFilterIndex.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace lumo {

class CMXReportData;
class CVarMonitDataBinder;
class IProgress;

class ReportLoader {
public:
    // Records read from a file at once (1 MiB) and records per filter batch.
    static constexpr size_t kReadRecords = 65536;
    static constexpr size_t kBatchRecords = 4096;
    static constexpr int kMaxCores = 64;

    explicit ReportLoader(CMXReportData& data);

    // Forgets what was loaded: the next run starts at record 0.
    void Reset();
    // 1 at the end of the last file or when stopped, 0 when failed or cancelled.
    int Run(IProgress* progress);
    uint64_t Position(size_t file) const { return file < m_positions.size() ? m_positions[file] : 0; }

private:
    enum class Outcome : uint8_t { Drop, Row, Test };

    struct PassState {
        const IRecordFilterHook* filter = nullptr;
        IRecordFilterHook* mutableFilter = nullptr;
        FilterSwitches switches;
        bool skipContextNumbers = false;
        bool bind = false;
        bool feedBinders = false;
        int formatType = 4;
        uint32_t periodOverride = 0;
        uint32_t performanceScale = 100;
    };

    bool RunFile(size_t file, const std::string& path, uint64_t count, uint64_t firstNumber, size_t fileCount,
                 IProgress* progress, int& result);
    // Decides the rows of consecutive records; false when the index could
    // not be written.
    bool ProcessBatch(const MXRecord* records, size_t count, uint64_t firstNumber);
    Outcome Decide(const MXRecord& record, uint64_t number, uint64_t sequence);
    Outcome DecidePerformance(const MXRecord& record, uint64_t sequence, int core);
    Outcome DecideEvent(const MXRecord& record, uint64_t number, uint64_t sequence, bool dump, int core);
    Outcome DecideOther(const MXRecord& record, uint64_t number, bool dump, int core);
    bool PassesContextChecks(int core) const;
    void FeedBinders(const MXRecord& record, uint64_t sequence, bool dump);
    void NotifyRows(bool force);

    CMXReportData& m_data;
    CMXReportField m_field;
    RecordDecoder m_decoder;
    PassState m_pass;

    std::vector<uint64_t> m_positions;  // per file: records already passed
    std::vector<uint64_t> m_counts;     // per file: its record count at the last run
    size_t m_firstFile = 0;             // files before it are done

    // Loader state that carries across records (and across resumed runs).
    int64_t m_contextNumber = -1;
    bool m_contextKnown = false;
    CVarMonitDataBinder* m_selectedBinder = nullptr;
    std::array<int32_t, kMaxCores> m_contextNames{};
    uint64_t m_sequence = 0;

    // Per batch.
    std::vector<FilterRecordContext> m_candidates;
    std::vector<Outcome> m_outcomes;
    std::vector<uint8_t> m_passed;
    std::vector<stFilterIndex> m_rows;
    std::chrono::steady_clock::time_point m_lastNotification;
};

}  // namespace lumo
