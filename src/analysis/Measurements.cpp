/*
 * Carries out the three measurements over a chunk of analysis hits. Each Process walks the hits in
 * order and prefetches the runtimes and figures of hits further ahead. It hands each relevant hit
 * to Hit. Hits with no step set the measurement's last write-marker record; the count measurement
 * ignores them. Hit pairs the hit with a point kept per context, in the measurement's own slots or
 * in its stocker, turns the gap into a period, time or count, checks it against limits and appends
 * it to a table. WriteBack then copies the per-step figures into the step properties.
 */
#include "analysis/Measurements.h"

#include "analysis/AnalysisStepTable.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/CMSPCountPointStocker.h"
#include "analysis/CMSPPeriodPointStocker.h"
#include "analysis/FuncTableNames.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepProp.h"

namespace lumo {
namespace {

// The record number is narrowed to 32 bits for the table. A rejected record aborts the measurement
// by throwing TableWriteError, which carries the table's enum value as an int.
void Append(CFuncPeriodData* table, FuncTable which, uint64_t record, int64_t value, uint32_t sourceKey,
            uint16_t number, uint32_t start, bool interval)
{
    if (!table->AddRecord(uint32_t(record), value, sourceKey, number, start, interval))
        throw TableWriteError(static_cast<int>(which));
}

// Minimum and maximum of a series whose first value sets both.
template <typename T>
void Extend(T& minimum, T& maximum, T value, bool first)
{
    // With first set, both bounds take the value whatever they held, so the zero defaults never
    // reach the result; for example, periods 300 then 250 give minimum 250 and maximum 300.
    if (first || value < minimum)
        minimum = value;
    if (first || value > maximum)
        maximum = value;
}

// Hits ahead of the one being handled whose step, and then whose figures,
// are fetched early: the steps of a report are far too many to stay cached.
constexpr size_t kStepAhead = 16;
// State prefetch reads the runtime's index, so it runs nearer than the step fetch, which by then
// has been issued 16 hits ahead.
constexpr size_t kStateAhead = 8;

// Every cache line of a step's runtime: a measurement reads its flags in the
// first and its limits and partner lists in the ones after.
void PrefetchRuntime(const StepRuntime* step)
{
    const char* bytes = reinterpret_cast<const char*>(step);
    // One prefetch per 64-byte stride across sizeof(StepRuntime).
    for (size_t line = 0; line < sizeof(StepRuntime); line += 64)
        __builtin_prefetch(bytes + line);
}

// Most hits are of steps the measurement has nothing to do with: they are
// sorted out first without a branch (whose outcome no predictor could
// guess), keeping the write-variable markers. Fills selected with the
// places of the hits to take; returns how many.
template <bool StepRuntime::*Work>
size_t SelectHits(const HitChunk& hits, std::vector<uint32_t>& selected)
{
    // One marker per instantiation, with only the Work flag set, is read in place of a missing
    // step. This lets the flag test below run without a null branch, and it always selects
    // write-marker hits.
    static const StepRuntime marker = [] {
        StepRuntime runtime;
        runtime.*Work = true;
        return runtime;
    }();
    const AnalysisHit* hit = hits.begin();
    selected.resize(hits.size());
    size_t count = 0;
    // Every index is written at slot count, but count only advances when the flag is set, so an
    // unselected index is overwritten by the next one. Sizing selected to all hits keeps the write
    // in bounds. Example: flags 0,1,1 write 0 then 1 into slot 0 and 2 into slot 1, returning 2.
    for (size_t i = 0; i < hits.size(); ++i) {
        if (i + kStepAhead < hits.size() && hit[i + kStepAhead].step != nullptr)
            __builtin_prefetch(hit[i + kStepAhead].step);
        const StepRuntime* s = hit[i].step != nullptr ? hit[i].step : &marker;
        selected[count] = uint32_t(i);
        count += s->*Work ? 1 : 0;
    }
    return count;
}

template <typename State>
State& Grow(std::vector<State>& states, const StepRuntime& step)
{
    // The states between the old size and this index stay with a null step until hit, and
    // WriteBack skips them.
    if (step.index >= states.size())
        states.resize(size_t(step.index) + 1);
    return states[step.index];
}

}  // namespace

void PeriodMeasurement::Process(const HitChunk& hits)
{
    const AnalysisHit* hit = hits.begin();
    const size_t selected = SelectHits<&StepRuntime::periodWork>(hits, m_selected);
    for (size_t k = 0; k < selected; ++k) {
        // Eight selected hits ahead, the runtime is fetched, and its state too when it already
        // exists; a state not yet grown is left alone, as Grow may still reallocate the list.
        if (k + kStateAhead < selected) {
            const StepRuntime* ahead = hit[m_selected[k + kStateAhead]].step;
            if (ahead != nullptr) {
                PrefetchRuntime(ahead);
                if (ahead->index < m_states.size())
                    __builtin_prefetch(&m_states[ahead->index]);
            }
        }
        const AnalysisHit& h = hit[m_selected[k]];
        // A write-variable marker's record becomes the reference for the interval flag of later
        // periods.
        if (h.step == nullptr)
            m_lastWrite = int64_t(h.record);
        else
            Hit(h);
    }
}

void PeriodMeasurement::Hit(const AnalysisHit& hit)
{
    const StepRuntime& s = *hit.step;
    State& state = Grow(m_states, s);
    state.step = &s;
    const uint32_t record = uint32_t(hit.record);
    const StockPoint now{record, int64_t(hit.time)};
    const uint64_t context = hit.context.Packed();
    // The slots give back the context's previous point and keep this one; the lambda lets them
    // defer the exchange to the stocker.
    std::optional<StockPoint> previous = state.previous.Exchange(
        context, now, [&] { return m_stocker.Exchange(s.step, hit.context, now); });
    if (previous) {
        // The difference is taken in unsigned arithmetic and then cast: a previous time of 1200
        // and this hit at 1500 give a period of 300.
        const int64_t period = int64_t(hit.time - uint64_t(previous->value));
        // A failing period is kept with both records; the function flag and the step's limit mark
        // are set only when the matching period check is on.
        if (!s.limits.Passes(period)) {
            StepAnalysisResults& results = s.prop->Analysis();
            results.periodViolations.push_back(period);
            results.periodViolationRecords.push_back({record, previous->record});
            if (s.functionPeriodOn)
                s.function->Analysis().periodViolation = true;
            if (s.ownPeriodOn)
                s.step->MarkLimitViolated();
        }
        Extend(state.minimum, state.maximum, period, state.count == 0);
        ++state.count;
        state.sum += double(period);
        // WriteInside decides the flag from the last write marker seen so far and the records of
        // the two hits.
        const bool interval = WriteInside(m_lastWrite, WidenRecord(hit.record, previous->record), hit.record);
        if (s.ownPeriodOn && m_stepPeriods != nullptr)
            Append(m_stepPeriods, FuncTable::StepPeriod, hit.record, period, s.sourceKey, s.number,
                   previous->record, interval);
        if (s.funcIn && m_functionPeriods != nullptr)
            Append(m_functionPeriods, FuncTable::FunctionPeriod, hit.record, period, s.sourceKey, s.number,
                   previous->record, interval);
    } else {
        // A step's first hit in a context only leaves its point behind and yields no period.
        state.firstHitSeen = true;
    }
}

void PeriodMeasurement::WriteBack()
{
    for (const State& state : m_states) {
        // States grown for indices that were never hit keep a null step.
        if (state.step == nullptr)
            continue;
        StepAnalysisResults& results = state.step->prop->Analysis();
        if (state.count > 0) {
            results.periodCount = state.count;
            results.periodSum = state.sum;
            results.periodMinimum = state.minimum;
            results.periodMaximum = state.maximum;
        } else if (state.firstHitSeen) {
            // Hit, but no period yet.
            results.periodSum = 0;
            // A step that was hit but never measured reports sum 0 and bounds of -1, and its
            // period count is not written.
            results.periodMinimum = -1;
            results.periodMaximum = -1;
        }
    }
}

// An execution-time hit reads the pairings of the steps it starts and of
// its own partners: the runtime is fetched first, then its lists of starts
// and partners, then the pairings they name.
namespace {

constexpr size_t kListsAhead = 8;
// Each stage reads pointers that the stage before started loading: the runtime at 16 hits ahead,
// its lists at 8, and the pairings they name at 4.
constexpr size_t kPairingsAhead = 4;

void PrefetchLists(const StepRuntime& s)
{
    // Hit ignores steps without execution-time work, so their lists are not fetched.
    if (!s.hasExecTimeWork)
        return;
    if (!s.startsFor.empty())
        __builtin_prefetch(s.startsFor.data());
    if (!s.partners.empty())
        __builtin_prefetch(s.partners.data());
}

}  // namespace

void ExecTimeMeasurement::PrefetchPairings(const StepRuntime& s) const
{
    if (!s.hasExecTimeWork)
        return;
    // Only places already in the list are fetched; a place beyond it is created later by
    // PairingAt.
    for (const StepRuntime::StartFor& start : s.startsFor)
        if (start.pairing < m_pairings.size())
            __builtin_prefetch(&m_pairings[start.pairing]);
    // Only the first partner pairing is fetched; the others follow it at pairingBase + i.
    if (!s.partners.empty() && s.pairingBase < m_pairings.size())
        __builtin_prefetch(&m_pairings[s.pairingBase]);
}

void ExecTimeMeasurement::Process(const HitChunk& hits)
{
    // Most hits have an execution time to measure: no selection first.
    const AnalysisHit* ahead = hits.begin();
    for (size_t i = 0; i < hits.size(); ++i) {
        if (i + kStepAhead < hits.size() && ahead[i + kStepAhead].step != nullptr)
            PrefetchRuntime(ahead[i + kStepAhead].step);
        if (i + kListsAhead < hits.size() && ahead[i + kListsAhead].step != nullptr)
            PrefetchLists(*ahead[i + kListsAhead].step);
        if (i + kPairingsAhead < hits.size() && ahead[i + kPairingsAhead].step != nullptr)
            PrefetchPairings(*ahead[i + kPairingsAhead].step);
        const AnalysisHit& hit = hits.begin()[i];
        // Marker hits set m_lastWrite just as in the period measurement.
        if (hit.step == nullptr)
            m_lastWrite = int64_t(hit.record);
        else if (hit.step->hasExecTimeWork)
            Hit(hit);
    }
}

void ExecTimeMeasurement::Hit(const AnalysisHit& hit)
{
    const StepRuntime& s = *hit.step;
    const uint32_t record = uint32_t(hit.record);
    const uint64_t context = hit.context.Packed();
    const StockPoint now{record, int64_t(hit.time)};
    // Each pairing this step starts takes the hit as its pending start in this context, and also
    // as the last pending start that WriteBack reports.
    for (const StepRuntime::StartFor& start : s.startsFor) {
        Pairing& pairing = PairingAt(start.pairing);
        pairing.end = start.end;
        pairing.pending.Store(context, now, [&] { m_stocker.Store(start.end->step, s.step, hit.context, now); });
        pairing.lastPending = {int64_t(hit.time), record};
        pairing.touched = true;
    }
    // A FuncOut step without a function stops here, which also keeps s.function non-null wherever
    // funcOut is tested below.
    if (s.partners.empty() || (s.funcOut && s.function == nullptr))
        return;
    // Grows the list to cover the last partner's place before the raw pointer is taken, since
    // PairingAt may reallocate. The partners' pairings lie at pairingBase through pairingBase +
    // partners.size() - 1.
    PairingAt(s.pairingBase + uint32_t(s.partners.size()) - 1);
    Pairing* pairings = &m_pairings[s.pairingBase];
    for (size_t i = 0; i < s.partners.size(); ++i) {
        const StepRuntime::Partner& partner = s.partners[i];
        Pairing& pairing = pairings[i];
        pairing.end = &s;
        StockPoint start;
        // Take removes the context's pending start if there is one. With no start there is no
        // time, but the pairing is still marked touched and its last pending start cleared.
        if (pairing.pending.Take(context, start,
                                 [&] { return m_stocker.Take(s.step, partner.step, hit.context, start); })) {
            // A start at 1000 and this hit at 1450 give a time of 450.
            const int64_t time = int64_t(hit.time - uint64_t(start.value));
            const bool interval = WriteInside(m_lastWrite, WidenRecord(hit.record, start.record), hit.record);
            // Section -1 means the partner has no section: no section-table row and no step limit
            // mark, though the violation is still recorded.
            if (partner.section != -1 && m_sectionTimes != nullptr)
                Append(m_sectionTimes, FuncTable::StepExecTime, hit.record, time, s.sourceKey,
                       uint16_t(partner.section), start.record, interval);
            Extend(pairing.minimum, pairing.maximum, time, pairing.count == 0);
            pairing.sum += time;
            pairing.count += 1;
            if (!partner.limits.Passes(time)) {
                StepAnalysisResults& results = s.prop->Analysis();
                results.execTimeViolations.push_back(time);
                results.execTimeViolationRecords.push_back({record, start.record});
                results.execTimeViolationPartners.push_back(partner.step);
                if (s.funcOut)
                    s.function->Analysis().execTimeViolation = true;
                if (partner.section != -1)
                    s.step->MarkLimitViolated();
            }
            if (partner.ownEntry && m_functionTimes != nullptr)
                Append(m_functionTimes, FuncTable::FunctionExecTime, hit.record, time, s.sourceKey, s.number,
                       start.record, interval);
        }
        // Every end hit clears the pending start to report, whether or not a start was taken.
        pairing.lastPending = PendingStart{};
        pairing.touched = true;
    }
}

void ExecTimeMeasurement::WriteBack()
{
    for (size_t place = 0; place < m_pairings.size(); ++place) {
        const Pairing& pairing = m_pairings[place];
        if (!pairing.touched)
            continue;
        CRAStepProp& step = *pairing.end->prop;
        // end is set for each touched pairing. The place minus the end step's pairingBase is the
        // partner's index in that step's lists; for example, place 42 with base 40 is partner 2.
        const size_t i = place - pairing.end->pairingBase;
        // Sum, count, maximum, minimum.
        step.ExecTimeRecords()[i] = {pairing.sum, pairing.count, pairing.maximum, pairing.minimum};
        step.Analysis().pendingStarts[i] = pairing.lastPending;
    }
}

void ExecCountMeasurement::Process(const HitChunk& hits)
{
    const AnalysisHit* hit = hits.begin();
    for (size_t i = 0; i < hits.size(); ++i) {
        if (i + kStepAhead < hits.size() && hit[i + kStepAhead].step != nullptr)
            __builtin_prefetch(hit[i + kStepAhead].step);
        // Counts do not use write markers, so null-step hits are skipped.
        if (hit[i].step != nullptr && hit[i].step->hasCountWork)
            Hit(hit[i]);
    }
}

void ExecCountMeasurement::Hit(const AnalysisHit& hit)
{
    const StepRuntime& s = *hit.step;
    const uint32_t record = uint32_t(hit.record);
    // This step counts toward each counting step that lists it. The stocker keeps the per-context
    // count, and the boundary's ExecCounts entry counts across contexts.
    for (const auto& [boundary, index] : s.countedBy) {
        m_stocker.Increment(boundary, s.step, hit.context, record);
        boundary->ExecCounts()[index].count += 1;
    }
    CRAStepProp& step = *s.prop;
    StepAnalysisResults& results = step.Analysis();
    const auto& counted = step.ExecCountPartners();
    for (size_t i = 0; i < counted.size(); ++i) {
        // Restart hands back the count running since this step's last hit in the context and
        // begins a new one; for example, three counted hits give 3. With none, the measurement is
        // 0 with start record 0.
        std::optional<StockPoint> running = m_stocker.Restart(s.step, counted[i], hit.context, record);
        const uint64_t count = running ? uint64_t(running->value) : 0;
        const uint32_t start = running ? running->record : 0;
        CountStatistics& figures = results.countStatistics[i];
        // The step's first measurement sets both bounds.
        Extend(figures.minimum, figures.maximum, int64_t(count), figures.measurements == 0);
        figures.sum += count;
        ++figures.measurements;
        if (!step.ExecCountSettings()[i].Passes(int64_t(count))) {
            results.countViolations.push_back(count);
            results.countViolationRecords.push_back(record);
            s.step->MarkLimitViolated();
        }
        if (m_counts != nullptr)
            Append(m_counts, FuncTable::ExecCount, hit.record, int64_t(count), s.sourceKey, s.number, start, false);
        // The cross-context counter starts again at each hit of the counting step.
        step.ExecCounts()[i].count = 0;
    }
}

}  // namespace lumo
