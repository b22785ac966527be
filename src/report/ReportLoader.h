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

#include "project/ProjectIds.h"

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
    static constexpr size_t kReadRecords = 16384;
    static constexpr size_t kBatchRecords = 512;
    static constexpr int kMaxCores = 64;

    explicit ReportLoader(CMXReportData& data);

    // Forgets what was loaded: the next run starts at record 0.
    void Reset();
    // 1 at the end of the last file or when stopped, 0 when failed or cancelled.
    int Run(IProgress* progress);
    uint64_t Position(size_t file) const { return file < m_positions.size() ? m_positions[file] : 0; }

private:
    // What becomes of a record: the loader's own decision or the record test.
    enum Outcome : uint8_t { kDrop = 0, kTest = 1, kRow = 2 };

    // A flag entry as a byte position and mask, copied out of the descriptor
    // so that the per-record tests need no calls.
    struct FlagTest {
        int byte = 0;
        uint8_t mask = 0;
        bool Set(const MXRecord& record) const { return (record.Byte(byte) & mask) != 0; }
    };

    struct PassState {
        IRecordFilterHook* filter = nullptr;
        FilterSwitches switches;
        bool skipContextNumbers = false;
        bool bind = false;
        bool itemNotes = false;  // the filter's item notes go with the bindings
        bool feedBinders = false;
        int formatType = 4;
        uint32_t periodOverride = 0;
        uint32_t performanceScale = 100;
        // Records without any of these flags take the ordinary path at once
        // (at most two bytes hold them).
        std::array<FlagTest, 2> special{};
        int specialBytes = 0;
        bool fastOrdinary = false;   // no per-core context tracking
        bool trackContext = false;   // the context number matters (condition 23)
        bool contextArrays = false;  // conditions 23 or 24: per-record contexts for the test
        bool perRecordWork = false;  // anything looks at single records
    };

    bool RunFile(size_t file, const std::string& path, uint64_t count, uint64_t firstNumber, size_t fileCount,
                 IProgress* progress, int& result);
    void PrepareSpecialTest();
    // Decides the rows of consecutive records; false when the index could
    // not be written.
    bool ProcessBatch(const MXRecord* records, size_t count, uint64_t firstNumber);
    bool DecideFast(const MXRecord* records, size_t count);
    template <bool kBind, bool kTwoFlagBytes>
    bool DecideFastAs(const MXRecord* records, size_t count, bool contexts);
    Outcome Decide(const MXRecord& record, size_t index, uint64_t sequence);
    Outcome DecidePerformance(const MXRecord& record, uint64_t sequence, int core);
    Outcome DecideEvent(const MXRecord& record, size_t index, uint64_t sequence, bool dump, int core);
    Outcome DecideOther(const MXRecord& record, size_t index, bool dump, int core);
    // Fills entry `index` of the batch arrays for the record test.
    Outcome Candidate(const MXRecord& record, size_t index, bool bind, bool trackContext, int core);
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

    // Per batch, kBatchRecords entries each.
    std::vector<Outcome> m_outcomes;
    std::vector<uint8_t> m_candidates;
    std::vector<uint8_t> m_passed;
    std::vector<CRASourceProp*> m_sources;
    std::vector<CRAFuncProp*> m_functions;
    std::vector<CRAStepSimple*> m_steps;
    std::vector<int64_t> m_contextNumbers;
    std::vector<int32_t> m_contextNameIndexes;
    std::vector<uint8_t> m_itemNotes;
    std::vector<uint64_t> m_tags;
    std::chrono::steady_clock::time_point m_lastNotification;
};

}  // namespace lumo
