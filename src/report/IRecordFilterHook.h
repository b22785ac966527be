#pragma once
// The view filter as the loader sees it. The loader decides itself what
// happens to performance, dump and event records (with the few switches
// below) and hands every other record to TestRecords in batches of
// consecutive records laid out as plain arrays, so that a filter tests a
// block of records in one tight loop without a call per record.

#include "report/MXRecord.h"
#include "report/RecordNumber.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumo {

class CMXReportField;
class CRAFuncProp;
class CRASourceProp;
class CRAStepSimple;

// What stays the same for every record of one loader pass.
struct FilterPassSettings {
    const CMXReportField* field = nullptr;
    int64_t startTime = 0;           // the report's start, seconds since 1970
    bool skipContextNumbers = false;  // format 1 before the project was analysed
};

// One record put through the record test.
struct FilterRecordContext {
    RecordNumber number;
    const MXRecord* record = nullptr;
    CRASourceProp* source = nullptr;  // bound only when the hook asks for it
    CRAFuncProp* function = nullptr;
    CRAStepSimple* step = nullptr;
    int64_t contextNumber = -1;
    int32_t contextNameIndex = -1;
};

// Consecutive records of one data file, as the loader hands them to the
// record test: plain arrays, so that a test over a batch is one tight loop.
struct FilterBatch {
    RecordNumber first;  // the number of records[0]
    const MXRecord* records = nullptr;
    size_t count = 0;
    // 1 where the record takes the record test; the loader decided the
    // others itself (performance, dump and most event records).
    const uint8_t* candidates = nullptr;
    // Per record, bound when the hook asked for it (NeedsBinding), else null
    // arrays; an entry is null where the record names nothing known.
    CRASourceProp* const* sources = nullptr;
    CRAFuncProp* const* functions = nullptr;
    CRAStepSimple* const* steps = nullptr;
    // Per record while condition 23 or 24 is on, else null arrays: the
    // loader's context number and the core's context name index (-1: none).
    const int64_t* contextNumbers = nullptr;
    const int32_t* contextNameIndexes = nullptr;
    // Per record while the hook keeps item notes (KeepsItemNotes), else
    // null: the hook's ItemNote of the record's source, function and step,
    // kept by the loader beside its binding so that the test need not look
    // the items up again.
    const uint8_t* itemNotes = nullptr;

    RecordNumber Number(size_t i) const { return first + i; }
    // The record's context in one piece (for tests that look at one record).
    FilterRecordContext Context(size_t i) const
    {
        FilterRecordContext context;
        context.number = Number(i);
        context.record = records + i;
        if (steps) {
            context.source = sources[i];
            context.function = functions[i];
            context.step = steps[i];
        }
        if (contextNumbers) {
            context.contextNumber = contextNumbers[i];
            context.contextNameIndex = contextNameIndexes[i];
        }
        return context;
    }
};

// The conditions the loader applies itself, read once per pass.
struct FilterSwitches {
    bool performanceOn = false;  // condition 10
    int performanceMode = 1;
    int32_t performanceLow = 0;  // used even when condition 10 is off
    int32_t performanceHigh = 100;
    bool hideSpecialOn = false;  // condition 21
    bool contextNumbersOn = false;  // condition 23
    int contextNumbersMode = 1;
    bool contextNamesOn = false;  // condition 24
    int contextNamesMode = 1;
    bool excludeDump = false;  // dump records never become rows
};

class IRecordFilterHook {
public:
    virtual ~IRecordFilterHook() = default;

    virtual FilterSwitches Switches() const = 0;
    // Whether the record test looks at the record's source, function or step;
    // when it does not, the loader does not bind records to steps.
    virtual bool NeedsBinding() const { return true; }
    // Called once before each loader pass.
    virtual void BeginPass(const FilterPassSettings&) {}
    // Whether the hook sums up what a record's bound items decide as a note
    // (ItemNote, never 0) for the loader to keep with each binding; asked
    // after BeginPass, and only of a hook that needs binding.
    virtual bool KeepsItemNotes() const { return false; }
    virtual uint8_t ItemNote(CRASourceProp*, CRAFuncProp*, CRAStepSimple*) { return 1; }
    // The record test of a batch: for every i whose candidates[i] is 1,
    // pass[i] becomes 1 for a record that is shown and 0 for one that is
    // hidden; other entries of pass are not read.
    virtual void TestRecords(const FilterBatch& batch, uint8_t* pass) = 0;
    // Conditions 23 and 24 alone, for the loader's special records; a
    // condition that is off passes every record.
    virtual bool ContextNumberPasses(int64_t number) const = 0;
    virtual bool ContextNamePasses(int32_t nameIndex) const = 0;
};

// A hook that shows every record it is asked about (benchmarks and tests).
class KeepEveryRecordHook : public IRecordFilterHook {
public:
    explicit KeepEveryRecordHook(bool needsBinding = true) : m_needsBinding(needsBinding) {}
    FilterSwitches Switches() const override { return {}; }
    bool NeedsBinding() const override { return m_needsBinding; }
    void TestRecords(const FilterBatch& batch, uint8_t* pass) override { std::memset(pass, 1, batch.count); }
    bool ContextNumberPasses(int64_t) const override { return true; }
    bool ContextNamePasses(int32_t) const override { return true; }

private:
    bool m_needsBinding;
};

}  // namespace lumo
