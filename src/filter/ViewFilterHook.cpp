/*
 * Applies a view filter to batches of loaded records, deciding as much as possible before the
 * first record. The constructor notes whether any source, function or step condition is on.
 * BeginPass rebuilds the FilterRecordCheck for the pass settings and clears the per-step outcome
 * cache. It also precomputes the core table, the time-stamp bounds, the sorted context numbers and
 * the per-mark and per-name outcomes. Each pass's state is set by BeginPass, so it goes before
 * that pass's TestRecords calls. RecordPasses reads that state and calls the check only for
 * uncached steps, name indexes beyond the table and the inputs condition.
 */
#include "filter/ViewFilterHook.h"

#include "filter/ContextNameTable.h"
#include "report/CMarkData.h"
#include "report/CMXReportDataMgr.h"
#include "report/CMXReportField.h"

#include <algorithm>
#include <limits>

namespace lumo {
namespace {

// Stamps per second of report time; StampOfSecond scales whole seconds by it.
constexpr uint64_t kStampsPerSecond = 100000000;
// Largest stamp, used as the open upper time bound and as the saturated result of StampOfSecond.
constexpr uint64_t kNoStamp = std::numeric_limits<uint64_t>::max();

// The conditions that look at a record's source, function or step.
constexpr int kItemKinds[] = {kFilterSources,     kFilterFunctions, kFilterStepKinds,  kFilterModules,
                              kFilterModuleNames, kFilterSteps,     kFilterMemberships, kFilterObjectA,
                              kFilterObjectB,     kFilterObjectC,   kFilterObjectD,    kFilterObjectE,
                              kFilterObjectF,     kFilterObjectKinds, kFilterHideSpecial};

// Whole seconds from the report's start as a first time stamp of that second.
// Exact for any bound and start time a file holds (their difference needs
// more than 64 bits).
uint64_t StampOfSecond(__int128 seconds)
{
    // Seconds at or before the report's start map to stamp 0, so a lower bound before the start
    // excludes nothing.
    if (seconds <= 0)
        return 0;
    // Above kNoStamp / 10^8 seconds the product would overflow, so the result saturates to
    // kNoStamp; 3 seconds give 300,000,000.
    return seconds > kNoStamp / kStampsPerSecond ? kNoStamp : static_cast<uint64_t>(seconds) * kStampsPerSecond;
}

}  // namespace

// The check built here uses default pass settings; BeginPass replaces it.
ViewFilterHook::ViewFilterHook(const CRARepViewFilter& filter, const CMarkData* marks,
                               const IContextNameTable* contextNames)
    : m_filter(filter)
{
    m_inputs.marks = marks;
    m_inputs.contextNames = contextNames;
    // m_itemConditionsOn ends true when any listed kind is on; it decides NeedsBinding and
    // KeepsItemNotes.
    for (int kind : kItemKinds)
        m_itemConditionsOn = m_itemConditionsOn || filter.IsOn(kind);
    m_check = std::make_unique<FilterRecordCheck>(m_filter, m_inputs);
}

// Tells the loader which conditions are on and in what mode, reading each flag from the filter on
// every call.
FilterSwitches ViewFilterHook::Switches() const
{
    FilterSwitches sw;
    sw.performanceOn = m_filter.IsOn(kFilterPerformance);
    sw.performanceMode = m_filter.Mode(kFilterPerformance);
    sw.performanceLow = m_filter.PerformanceLow();
    sw.performanceHigh = m_filter.PerformanceHigh();
    sw.hideSpecialOn = m_filter.IsOn(kFilterHideSpecial);
    sw.contextNumbersOn = m_filter.IsOn(kFilterContextNumbers);
    sw.contextNumbersMode = m_filter.Mode(kFilterContextNumbers);
    // Without a name table the context name condition has nothing to test.
    sw.contextNamesOn = m_filter.IsOn(kFilterContextNames) && m_inputs.contextNames != nullptr;
    sw.contextNamesMode = m_filter.Mode(kFilterContextNames);
    // Hiding special steps hides dump records in every format.
    sw.excludeDump = m_filter.IsOn(kFilterHideSpecial);
    return sw;
}

// Rebuilds all per-pass state from the filter and the pass settings.
void ViewFilterHook::BeginPass(const FilterPassSettings& settings)
{
    m_inputs.pass = settings;
    // The check is rebuilt before the Prepare calls because PrepareMarks and PrepareContextNames
    // ask it for outcomes under the new settings.
    m_check = std::make_unique<FilterRecordCheck>(m_filter, m_inputs);
    // Cached step outcomes were decided by the previous check, so they are dropped.
    m_items.Clear();

    m_numbersOn = m_filter.IsOn(kFilterContextNumbers) && !settings.skipContextNumbers;
    m_numbersShowOnly = m_filter.Mode(kFilterContextNumbers) == 1;
    m_numbers = m_filter.ContextNumbers();
    // Sorted so RecordPasses can binary_search; a number passes when being found equals show-only
    // mode.
    std::sort(m_numbers.begin(), m_numbers.end());

    // Without a field description the record's core cannot be located, so the condition is off.
    m_coresOn = m_filter.IsOn(kFilterCores) && settings.field != nullptr;
    if (m_coresOn) {
        // The descriptor's core: byte 15, in format 1 bits 4..5 of byte 2;
        // always 0 without the multi-core flag.
        const bool format1 = settings.field->FormatType() == 1;
        m_coreByte = format1 ? 2 : 15;
        m_coreShift = format1 ? 4 : 0;
        // Format 1 with multi-core and byte 2 = 0x35 gives (0x35 >> 4) & 3 = 3; without multi-core
        // every record reads core 0.
        m_coreBits = !settings.field->MultiCore() ? 0 : format1 ? 0x03 : 0xFF;
    }
    const std::vector<uint32_t>& mask = m_filter.CoreMask();
    const bool coresShowOnly = m_filter.Mode(kFilterCores) == 1;
    // Core c is bit c % 32 of mask word c / 32 (core 37: word 1, bit 5). A core beyond the mask's
    // words passes; otherwise it passes when its bit matches show-only mode, so mode 1 keeps
    // listed cores and other modes keep unlisted ones.
    for (size_t core = 0; core < m_corePasses.size(); ++core) {
        const size_t word = core / 32;
        const bool set = word < mask.size() && (mask[word] >> (core % 32) & 1) != 0;
        m_corePasses[core] = word >= mask.size() || set == coresShowOnly;
    }

    PrepareTime(settings);
    PrepareMarks();
    PrepareContextNames();
    // The inputs condition has no precomputed form; RecordPasses asks m_check for each record.
    m_inputsOn = m_filter.IsOn(kFilterInputs);
}

void ViewFilterHook::PrepareTime(const FilterPassSettings& settings)
{
    // m_timeLow..m_timeHigh become inclusive stamp bounds, starting open at 0..kNoStamp.
    const FilterTimeRange& time = m_filter.Time();
    m_timeOn = m_filter.IsOn(kFilterTime);
    m_timeShowOnly = m_filter.Mode(kFilterTime) == 1;
    m_timeLow = 0;
    m_timeHigh = kNoStamp;
    // Kinds other than 1 take the stored start and end divided by 10 as the bounds; an open side
    // keeps its default.
    if (time.timeKind != 1) {
        if (!time.startOpen)
            m_timeLow = time.start / 10;
        if (!time.endOpen)
            m_timeHigh = time.end / 10;
        return;
    }
    if (settings.startTime == 0) {
        m_timeOn = false;  // no calendar time: every record passes
        return;
    }
    // The record's second is start time + stamp / 10^8; turn the bounds in
    // seconds into bounds on the stamp.
    if (!time.calendarStartOpen)
        m_timeLow = StampOfSecond(static_cast<__int128>(time.calendarStart) - settings.startTime);
    // Start time 1000 and calendar end 1002 give last = 2, next = 300,000,000 and high =
    // 299,999,999, the last stamp of second 2.
    if (!time.calendarEndOpen) {
        const __int128 last = static_cast<__int128>(time.calendarEnd) - settings.startTime;
        if (last < 0) {
            // Low 1 above high 0 makes the inside test false for every stamp, so show-only mode
            // hides all and the other mode shows all.
            m_timeLow = 1;
            m_timeHigh = 0;  // nothing is inside
        } else {
            const uint64_t next = StampOfSecond(last + 1);
            // A saturated next leaves the end open rather than stepping back from kNoStamp.
            m_timeHigh = next == kNoStamp ? kNoStamp : next - 1;
        }
    }
}

// Precomputes one outcome per marked record so MarksPass can answer by walking them in order.
void ViewFilterHook::PrepareMarks()
{
    m_marksOn = m_filter.IsOn(kFilterMarkTexts) || m_filter.IsOn(kFilterMarkTypes);
    m_marks.clear();
    m_markCursor = 0;
    // A record without a mark has no text and no type.
    m_noMarkPasses = !(m_filter.IsOn(kFilterMarkTexts) && m_filter.Mode(kFilterMarkTexts) == 1) &&
                     !(m_filter.IsOn(kFilterMarkTypes) && m_filter.Mode(kFilterMarkTypes) == 1);
    // With no mark list, MarksPass answers m_noMarkPasses for every record.
    if (!m_marksOn || m_inputs.marks == nullptr || m_inputs.marks->IsEmpty())
        return;
    std::vector<int64_t> records = m_inputs.marks->Records();
    std::sort(records.begin(), records.end());
    // Sorted and deduplicated so MarksPass can walk or binary-search by record; negative record
    // numbers are dropped.
    records.erase(std::unique(records.begin(), records.end()), records.end());
    for (int64_t record : records)
        if (record >= 0)
            m_marks.push_back({record, m_check->MarksPass(RecordNumber(static_cast<uint64_t>(record)))});
}

void ViewFilterHook::PrepareContextNames()
{
    m_namesOn = m_filter.IsOn(kFilterContextNames) && m_inputs.contextNames != nullptr;
    m_namesShowOnly = m_filter.Mode(kFilterContextNames) == 1;
    m_namePasses.clear();
    if (!m_namesOn)
        return;
    // m_namePasses[i] is 1 when name index i passes; ContextNamePassesFast reads it per record.
    const size_t count = m_inputs.contextNames->ContextNameCount();
    m_namePasses.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_namePasses[i] = m_check->ContextNamePasses(static_cast<int32_t>(i)) ? 1 : 0;
}

// The record test with everything decided ahead. The conditions only hide,
// so they are combined without early exits (their outcomes vary from record
// to record, their switches do not), except that a mode-0 condition without
// its item (ShowEarly) leaves the marks and inputs out.
[[gnu::always_inline]] inline bool ViewFilterHook::RecordPasses(const FilterBatch& batch, size_t i)
{
    const MXRecord& record = batch.records[i];
    ItemOutcome items = ItemOutcome::Continue;
    if (m_itemConditionsOn && batch.itemNotes != nullptr) {
        // Item notes hold ItemNote values, the outcome plus 1, so subtracting 1 restores the
        // outcome without a cache lookup.
        items = ItemOutcome(batch.itemNotes[i] - 1);
    } else if (m_itemConditionsOn) {
        // Without notes the outcome comes from the per-step cache, with a missing array giving a
        // null item.
        CRASourceProp* source = batch.sources ? batch.sources[i] : nullptr;
        CRAFuncProp* function = batch.functions ? batch.functions[i] : nullptr;
        CRAStepSimple* step = batch.steps ? batch.steps[i] : nullptr;
        items = ItemsOf(source, function, step);
    }
    bool shown = items != ItemOutcome::Hide;
    if (m_coresOn)
        shown &= m_corePasses[(record.bytes[size_t(m_coreByte)] >> m_coreShift) & m_coreBits] != 0;
    if (m_timeOn) {
        const uint64_t stamp = record.TimeStamp();
        // Inside the bounds passes in show-only mode, outside passes in the other mode.
        shown &= ((m_timeLow <= stamp) & (stamp <= m_timeHigh)) == m_timeShowOnly;
    }
    if (m_namesOn)
        shown &= ContextNamePassesFast(batch.contextNameIndexes ? batch.contextNameIndexes[i] : -1);
    if (m_numbersOn) {
        const int64_t number = batch.contextNumbers ? batch.contextNumbers[i] : -1;
        shown &= std::binary_search(m_numbers.begin(), m_numbers.end(), static_cast<uint32_t>(number)) ==
                 m_numbersShowOnly;
    }
    // ShowEarly overrides a failure of marks or inputs but not of the conditions tested above.
    if (m_marksOn | m_inputsOn) {
        bool later = true;
        if (m_marksOn)
            later &= MarksPass(static_cast<int64_t>(batch.Number(i).Value()));
        if (m_inputsOn)
            later &= m_check->InputsPass(record);
        shown &= later | (items == ItemOutcome::ShowEarly);
    }
    return shown;
}

// Tests the step list, then the item conditions, whose non-Continue outcome is final, then the
// object attributes; ItemsOf caches the result per source, function and step.
ItemOutcome ViewFilterHook::DecideItems(const CRASourceProp* source, const CRAFuncProp* function,
                                        const CRAStepSimple* step) const
{
    if (!m_check->StepListPasses(step))
        return ItemOutcome::Hide;
    const ItemOutcome outcome = m_check->ItemConditions(source, function, step);
    if (outcome != ItemOutcome::Continue)
        return outcome;
    return m_check->ObjectAttributesPass(function, step) ? ItemOutcome::Continue : ItemOutcome::Hide;
}

void ViewFilterHook::TestRecords(const FilterBatch& batch, uint8_t* pass)
{
    // Entries whose candidate byte is 0 keep what pass already holds; a null candidate array tests
    // every record.
    for (size_t i = 0; i < batch.count; ++i)
        if (batch.candidates == nullptr || batch.candidates[i] != 0)
            pass[i] = RecordPasses(batch, i) ? 1 : 0;
}

bool ViewFilterHook::ContextNamePassesFast(int32_t index) const
{
    if (index < 0)
        return !m_namesShowOnly;
    if (static_cast<size_t>(index) < m_namePasses.size())
        return m_namePasses[static_cast<size_t>(index)] != 0;
    return m_check->ContextNamePasses(index);  // beyond the table: an invalid argument
}

bool ViewFilterHook::MarksPass(int64_t record)
{
    if (m_marks.empty())
        return m_noMarkPasses;
    // Records arrive in ascending order: walk on from the last place.
    if (m_markCursor > 0 && m_marks[m_markCursor - 1].record >= record)
        m_markCursor = static_cast<size_t>(
            std::lower_bound(m_marks.begin(), m_marks.end(), record,
                             [](const MarkOutcome& mark, int64_t value) { return mark.record < value; }) -
            m_marks.begin());
    while (m_markCursor < m_marks.size() && m_marks[m_markCursor].record < record)
        ++m_markCursor;
    if (m_markCursor < m_marks.size() && m_marks[m_markCursor].record == record)
        return m_marks[m_markCursor].passes;
    return m_noMarkPasses;
}

bool ViewFilterHook::ContextNumberPasses(int64_t number) const
{
    // Delegates to the check, without the tables built in BeginPass.
    return m_check->ContextNumberPasses(number);
}

bool ViewFilterHook::ContextNamePasses(int32_t nameIndex) const
{
    return m_check->ContextNamePasses(nameIndex);
}

std::unique_ptr<IRecordFilterHook> MakeViewFilterHook(CRARepViewFilter& filter, CMXReportDataMgr& manager,
                                                      const IContextNameTable* contextNames)
{
    // Passes the address of the manager's marks, so the manager must outlive the hook.
    return std::make_unique<ViewFilterHook>(filter, &manager.Marks(), contextNames);
}

}  // namespace lumo
