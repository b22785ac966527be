#pragma once
// The three measurements of the function analysis, each fed the hits of one
// chunk after the other in report order: periods, execution times and
// execution counts. Each writes only its own results (its figures in the
// steps, its start-point stocker, its tables), so the three can run on
// threads of their own; the limit flags several of them set are atomic.

#include "analysis/AnalysisHit.h"

#include <cstdint>
#include <stdexcept>

namespace lumo {

class CFuncPeriodData;
class CMSPCountPointStocker;
class CMSPExecTimePointStocker;
class CMSPPeriodPointStocker;
class StepSectionLookup;

// A function-data table did not take a measurement (its file could not be
// created or written).
class TableWriteError : public std::runtime_error {
public:
    explicit TableWriteError(int table) : std::runtime_error("table write failed"), m_table(table) {}
    int Table() const { return m_table; }

private:
    int m_table;
};

class IMeasurement {
public:
    virtual ~IMeasurement() = default;
    // Throws TableWriteError, or std::bad_alloc when a result list cannot grow.
    virtual void Process(const HitChunk& hits) = 0;
};

// Periods of steps between two hits in the same context: tables 0 (FuncIn
// steps) and 4 (steps with their own period flag).
class PeriodMeasurement : public IMeasurement {
public:
    PeriodMeasurement(CMSPPeriodPointStocker& stocker, CFuncPeriodData* functionPeriods, CFuncPeriodData* stepPeriods)
        : m_stocker(stocker), m_functionPeriods(functionPeriods), m_stepPeriods(stepPeriods)
    {
    }
    void Process(const HitChunk& hits) override;

private:
    void Hit(const AnalysisHit& hit);

    CMSPPeriodPointStocker& m_stocker;
    CFuncPeriodData* m_functionPeriods;
    CFuncPeriodData* m_stepPeriods;
    int64_t m_lastWrite = -1;
};

// Times from a hit of a start partner to a hit of its end step in the same
// context: tables 1 (FuncIn to FuncOut of one function) and 3 (sections).
class ExecTimeMeasurement : public IMeasurement {
public:
    ExecTimeMeasurement(CMSPExecTimePointStocker& stocker, const StepSectionLookup& sections,
                        CFuncPeriodData* functionTimes, CFuncPeriodData* sectionTimes)
        : m_stocker(stocker), m_sections(sections), m_functionTimes(functionTimes), m_sectionTimes(sectionTimes)
    {
    }
    void Process(const HitChunk& hits) override;

private:
    void Hit(const AnalysisHit& hit);

    CMSPExecTimePointStocker& m_stocker;
    const StepSectionLookup& m_sections;
    CFuncPeriodData* m_functionTimes;
    CFuncPeriodData* m_sectionTimes;
    int64_t m_lastWrite = -1;
};

// Hits of counted steps between two hits of their counting step in the same
// context: table 2.
class ExecCountMeasurement : public IMeasurement {
public:
    ExecCountMeasurement(CMSPCountPointStocker& stocker, CFuncPeriodData* counts)
        : m_stocker(stocker), m_counts(counts)
    {
    }
    void Process(const HitChunk& hits) override;

private:
    void Hit(const AnalysisHit& hit);

    CMSPCountPointStocker& m_stocker;
    CFuncPeriodData* m_counts;
};

}  // namespace lumo
