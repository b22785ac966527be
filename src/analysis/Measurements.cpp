#include "analysis/Measurements.h"

#include "analysis/AnalysisStepTable.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/CMSPCountPointStocker.h"
#include "analysis/CMSPPeriodPointStocker.h"
#include "analysis/FuncTableNames.h"
#include "analysis/StepSectionLookup.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepProp.h"

namespace lumo {
namespace {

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
    if (first || value < minimum)
        minimum = value;
    if (first || value > maximum)
        maximum = value;
}

}  // namespace

void PeriodMeasurement::Process(const HitChunk& hits)
{
    for (const AnalysisHit& hit : hits) {
        if (hit.step == nullptr)
            m_lastWrite = int64_t(hit.record);
        else
            Hit(hit);
    }
}

void PeriodMeasurement::Hit(const AnalysisHit& hit)
{
    const StepRuntime& s = *hit.step;
    if (s.prop == nullptr || (s.funcIn && s.function == nullptr))
        return;
    StepAnalysisResults& results = s.prop->Analysis();
    const uint32_t record = uint32_t(hit.record);
    if (s.PeriodMeasured()) {
        // Only measured steps need their previous hit per context.
        std::optional<StockPoint> previous = m_stocker.Exchange(s.step, hit.context, {record, int64_t(hit.time)});
        if (previous) {
            const int64_t period = int64_t(hit.time - uint64_t(previous->value));
            if (!s.prop->Setting().Passes(period)) {
                results.periodViolations.push_back(period);
                results.periodViolationRecords.push_back({record, previous->record});
                if (s.functionPeriodOn)
                    s.function->Analysis().periodViolation = true;
                if (s.ownPeriodOn)
                    s.step->MarkLimitViolated();
            }
            Extend(results.periodMinimum, results.periodMaximum, period, results.periodCount == 0);
            ++results.periodCount;
            results.periodSum += double(period);
            const bool interval = WriteInside(m_lastWrite, WidenRecord(hit.record, previous->record), hit.record);
            if (s.ownPeriodOn && m_stepPeriods != nullptr)
                Append(m_stepPeriods, FuncTable::StepPeriod, hit.record, period, s.sourceKey, s.number,
                       previous->record, interval);
            if (s.funcIn && m_functionPeriods != nullptr)
                Append(m_functionPeriods, FuncTable::FunctionPeriod, hit.record, period, s.sourceKey, s.number,
                       previous->record, interval);
        } else if (results.periodCount == 0) {
            // The first hit: no period yet.
            results.periodSum = 0;
            results.periodMinimum = -1;
            results.periodMaximum = -1;
        }
    }
    results.lastHitTime = int64_t(hit.time);
    results.lastHitRecord = int32_t(record);
}

void ExecTimeMeasurement::Process(const HitChunk& hits)
{
    for (const AnalysisHit& hit : hits) {
        if (hit.step == nullptr)
            m_lastWrite = int64_t(hit.record);
        else if (hit.step->HasExecTimeWork())
            Hit(hit);
    }
}

void ExecTimeMeasurement::Hit(const AnalysisHit& hit)
{
    const StepRuntime& s = *hit.step;
    const uint32_t record = uint32_t(hit.record);
    for (const auto& [end, index] : s.startsFor) {
        m_stocker.Store(end, s.step, hit.context, {record, int64_t(hit.time)});
        end->Analysis().pendingStarts[index] = {int64_t(hit.time), record};
    }
    if (s.funcOut && s.function == nullptr)
        return;
    CRAStepProp& step = *s.prop;
    StepAnalysisResults& results = step.Analysis();
    const auto& partners = step.ExecTimePartners();
    for (size_t i = 0; i < partners.size(); ++i) {
        StockPoint start;
        if (m_stocker.Take(s.step, partners[i], hit.context, start)) {
            const int64_t time = int64_t(hit.time - uint64_t(start.value));
            const bool interval = WriteInside(m_lastWrite, WidenRecord(hit.record, start.record), hit.record);
            const int section = m_sections.Find(s.step, partners[i]);
            if (section != -1 && m_sectionTimes != nullptr)
                Append(m_sectionTimes, FuncTable::StepExecTime, hit.record, time, s.sourceKey, uint16_t(section),
                       start.record, interval);
            // Sum, count, maximum, minimum.
            CRAStepExecTime& figures = step.ExecTimeRecords()[i];
            Extend(figures.value4, figures.value3, time, figures.value2 == 0);
            figures.value1 += time;
            figures.value2 += 1;
            if (!step.ExecTimeSettings()[i].Passes(time)) {
                results.execTimeViolations.push_back(time);
                results.execTimeViolationRecords.push_back({record, start.record});
                results.execTimeViolationPartners.push_back(partners[i]);
                if (s.funcOut)
                    s.function->Analysis().execTimeViolation = true;
                if (section != -1)
                    s.step->MarkLimitViolated();
            }
            if (s.partnerIsOwnEntry[i] && m_functionTimes != nullptr)
                Append(m_functionTimes, FuncTable::FunctionExecTime, hit.record, time, s.sourceKey, s.number,
                       start.record, interval);
        }
        results.pendingStarts[i] = PendingStart{};
    }
}

void ExecCountMeasurement::Process(const HitChunk& hits)
{
    for (const AnalysisHit& hit : hits)
        if (hit.step != nullptr && hit.step->HasCountWork())
            Hit(hit);
}

void ExecCountMeasurement::Hit(const AnalysisHit& hit)
{
    const StepRuntime& s = *hit.step;
    const uint32_t record = uint32_t(hit.record);
    for (const auto& [boundary, index] : s.countedBy) {
        m_stocker.Increment(boundary, s.step, hit.context, record);
        boundary->ExecCounts()[index].count += 1;
    }
    CRAStepProp& step = *s.prop;
    StepAnalysisResults& results = step.Analysis();
    const auto& counted = step.ExecCountPartners();
    for (size_t i = 0; i < counted.size(); ++i) {
        std::optional<StockPoint> running = m_stocker.Restart(s.step, counted[i], hit.context, record);
        const uint64_t count = running ? uint64_t(running->value) : 0;
        const uint32_t start = running ? running->record : 0;
        CountStatistics& figures = results.countStatistics[i];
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
        step.ExecCounts()[i].count = 0;
    }
}

}  // namespace lumo
