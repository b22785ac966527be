#pragma once
// The view filter as the report loader applies it. The loader calls the
// record test for every record, so everything that does not depend on the
// record's bytes is decided once: the conditions on source, function and
// step once per distinct step (kept in a small open-addressing table), the
// context names once per name, the marks once per mark, the time range as
// two time-stamp bounds and the cores as a table. Testing a record then
// costs a table lookup and a few comparisons; the results equal those of
// FilterRecordCheck::RecordPasses.

#include "filter/FilterRecordCheck.h"
#include "filter/StepOutcomeCache.h"
#include "report/IRecordFilterHook.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumo {

class CMXReportDataMgr;

class ViewFilterHook : public IRecordFilterHook {
public:
    // The filter, marks and name table must outlive the hook and must not
    // change while the loader runs.
    ViewFilterHook(const CRARepViewFilter& filter, const CMarkData* marks,
                   const IContextNameTable* contextNames = nullptr);

    FilterSwitches Switches() const override;
    bool NeedsBinding() const override { return m_itemConditionsOn; }
    bool KeepsItemNotes() const override { return m_itemConditionsOn; }
    // The item conditions' outcome, plus 1.
    uint8_t ItemNote(CRASourceProp* source, CRAFuncProp* function, CRAStepSimple* step) override
    {
        return uint8_t(uint8_t(ItemsOf(source, function, step)) + 1);
    }
    void BeginPass(const FilterPassSettings& settings) override;
    void TestRecords(const FilterBatch& batch, uint8_t* pass) override;
    bool ContextNumberPasses(int64_t number) const override;
    bool ContextNamePasses(int32_t nameIndex) const override;

private:
    struct MarkOutcome {
        int64_t record;
        bool passes;
    };

    bool RecordPasses(const FilterBatch& batch, size_t i);
    ItemOutcome ItemsOf(const CRASourceProp* source, const CRAFuncProp* function, const CRAStepSimple* step)
    {
        return m_items.Find(source, function, step, [&] { return DecideItems(source, function, step); });
    }
    ItemOutcome DecideItems(const CRASourceProp* source, const CRAFuncProp* function,
                            const CRAStepSimple* step) const;
    bool ContextNamePassesFast(int32_t index) const;
    bool MarksPass(int64_t record);
    void PrepareTime(const FilterPassSettings& settings);
    void PrepareMarks();
    void PrepareContextNames();

    const CRARepViewFilter& m_filter;
    FilterCheckInputs m_inputs;
    std::unique_ptr<FilterRecordCheck> m_check;

    // Conditions on source, function and step (3, 1, 2, 21, 5, 13, 6, 9, 14..20).
    bool m_itemConditionsOn = false;
    StepOutcomeCache m_items;

    bool m_namesOn = false;
    bool m_namesShowOnly = true;
    std::vector<uint8_t> m_namePasses;  // per name index
    bool m_numbersOn = false;
    bool m_numbersShowOnly = true;
    std::vector<uint32_t> m_numbers;  // sorted
    bool m_coresOn = false;
    std::array<uint8_t, 256> m_corePasses{};
    // Where the record keeps its core: (byte >> shift) & bits.
    int m_coreByte = 0;
    int m_coreShift = 0;
    uint8_t m_coreBits = 0;

    bool m_timeOn = false;
    bool m_timeShowOnly = true;
    uint64_t m_timeLow = 0;  // inside: low <= stamp <= high, never when low > high
    uint64_t m_timeHigh = 0;

    bool m_marksOn = false;
    bool m_noMarkPasses = true;
    std::vector<MarkOutcome> m_marks;  // ascending by record
    size_t m_markCursor = 0;

    bool m_inputsOn = false;
};

// The loader's filter for the report data manager: the current view filter
// with the report's marks and, when given, its context names.
std::unique_ptr<IRecordFilterHook> MakeViewFilterHook(CRARepViewFilter& filter, CMXReportDataMgr& manager,
                                                      const IContextNameTable* contextNames = nullptr);

}  // namespace lumo
