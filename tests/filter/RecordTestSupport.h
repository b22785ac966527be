#pragma once
// The record test seen from a test: a filter over the record test model,
// records laid out by hand in format 4, and a check that the loader's hook
// decides every record as the reference record test does.

#include "RecordTestModel.h"
#include "filter/ContextNameTable.h"
#include "filter/FilterRecordCheck.h"
#include "filter/ViewFilterHook.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepSimple.h"
#include "report/CMXReportField.h"
#include "report/CMarkData.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace lumo::test {

// A format-4 record: time stamp, core (byte 15), digital byte 5, analog bytes 6 and 7.
inline MXRecord LaidRecord(uint64_t stamp, int core = 0, uint8_t digital = 0, uint8_t analog1 = 0,
                           uint8_t analog2 = 0)
{
    MXRecord r;
    for (int i = 0; i < 4; ++i)
        r.bytes[8 + i] = static_cast<uint8_t>(stamp >> (8 * i));
    r.bytes[12] = static_cast<uint8_t>(stamp >> 32);
    r.bytes[13] = static_cast<uint8_t>(stamp >> 40);
    r.bytes[15] = static_cast<uint8_t>(core);
    r.bytes[5] = digital;
    r.bytes[6] = analog1;
    r.bytes[7] = analog2;
    return r;
}

// Records laid out as the loader hands a batch to the hook: consecutive
// numbers from the first context's, every record a candidate.
struct LaidBatch {
    explicit LaidBatch(std::span<const FilterRecordContext> contexts)
    {
        for (const FilterRecordContext& c : contexts) {
            records.push_back(*c.record);
            candidates.push_back(1);
            sources.push_back(c.source);
            functions.push_back(c.function);
            steps.push_back(c.step);
            numbers.push_back(c.contextNumber);
            names.push_back(c.contextNameIndex);
        }
        batch.first = contexts.empty() ? RecordNumber() : contexts.front().number;
        batch.records = records.data();
        batch.count = records.size();
        batch.candidates = candidates.data();
        batch.sources = sources.data();
        batch.functions = functions.data();
        batch.steps = steps.data();
        batch.contextNumbers = numbers.data();
        batch.contextNameIndexes = names.data();
    }
    // The item notes as the loader keeps them with its bindings.
    void NoteItems(IRecordFilterHook& hook)
    {
        notes.clear();
        for (size_t i = 0; i < records.size(); ++i)
            notes.push_back(hook.ItemNote(sources[i], functions[i], steps[i]));
        batch.itemNotes = notes.data();
    }

    std::vector<MXRecord> records;
    std::vector<uint8_t> candidates;
    std::vector<CRASourceProp*> sources;
    std::vector<CRAFuncProp*> functions;
    std::vector<CRAStepSimple*> steps;
    std::vector<int64_t> numbers;
    std::vector<int32_t> names;
    std::vector<uint8_t> notes;
    FilterBatch batch;
};

class RecordTestFixture : public ::testing::Test {
protected:
    RecordTestFixture() { filter.Clear(kFilterAll); }

    // A record of the step (source and function taken from it), or of no step.
    FilterRecordContext Of(const CRAStepSimple* step, const MXRecord& record, uint64_t number = 0)
    {
        m_records.push_back(std::make_unique<MXRecord>(record));
        FilterRecordContext context;
        context.number = RecordNumber(number);
        context.record = m_records.back().get();
        if (step != nullptr) {
            context.step = const_cast<CRAStepSimple*>(step);
            context.function = step->Function();
            context.source = context.function != nullptr ? context.function->Source() : nullptr;
        }
        return context;
    }
    FilterRecordContext Of(const CRAStepSimple* step, uint64_t stamp = 0) { return Of(step, LaidRecord(stamp)); }

    FilterCheckInputs Inputs() const
    {
        FilterCheckInputs inputs;
        inputs.pass = {&field, startTime, skipContextNumbers};
        inputs.marks = &marks;
        inputs.contextNames = withNames ? &names : nullptr;
        return inputs;
    }

    // The reference test's answer, after checking that the hook agrees.
    bool Passes(const FilterRecordContext& record)
    {
        filter.RebuildSets();
        FilterRecordCheck test(filter, Inputs());
        const bool reference = test.RecordPasses(record);
        ViewFilterHook hook(filter, &marks, withNames ? &names : nullptr);
        hook.BeginPass(Inputs().pass);
        uint8_t pass = 2;
        LaidBatch laid(std::span<const FilterRecordContext>(&record, 1));
        hook.TestRecords(laid.batch, &pass);
        EXPECT_EQ(pass, reference ? 1 : 0) << "the hook differs from the record test";
        return reference;
    }

    // Places marks: (record, type, text).
    // A mark of type options + 1 on the record.
    void AddMark(int64_t record, int32_t options, const std::string& text)
    {
        marks.Times().push_back(record);
        marks.Records().push_back(record);
        marks.Options().push_back(options);
        marks.TextIndexes().push_back(static_cast<int32_t>(marks.Texts().size()));
        marks.Texts().push_back(text);
    }

    RecordTestModel model;
    CRARepViewFilter filter{&model.project};
    CMXReportField field;  // format 4 with the multi-core flag
    CMarkData marks;
    ContextNameList names{{"idle", "worker", "irq"}};
    bool withNames = true;
    int64_t startTime = 0;
    bool skipContextNumbers = false;

private:
    std::vector<std::unique_ptr<MXRecord>> m_records;
};

}  // namespace lumo::test
