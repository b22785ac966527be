#pragma once
// The three measurements of the function analysis, each fed the hits of one
// chunk after the other in report order: periods, execution times and
// execution counts. Each keeps its running figures per step in an array of
// its own (indexed by the step's runtime index) and its own start-point
// stocker and tables, so the three can run on threads of their own without
// sharing a cache line; WriteBack() puts the figures into the steps once
// the threads have stopped. The limit flags several of them set are atomic.

#include "analysis/AnalysisHit.h"
#include "analysis/ContextSlots.h"
#include "project/StepAnalysisResults.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace lumo {

class CFuncPeriodData;
class CMSPCountPointStocker;
class CMSPExecTimePointStocker;
class CMSPPeriodPointStocker;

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
    // Throws TableWriteError, or std::bad_alloc when a figure list cannot grow.
    virtual void Process(const HitChunk& hits) = 0;
    // Puts the running figures into the steps (the threads have stopped).
    virtual void WriteBack() {}
};

// Start points per step kept in place for this many contexts.
inline constexpr size_t kContextSlots = 3;

// Periods of steps between two hits in the same context: tables 0 (FuncIn
// steps) and 4 (steps with their own period flag).
class PeriodMeasurement : public IMeasurement {
public:
    PeriodMeasurement(CMSPPeriodPointStocker& stocker, CFuncPeriodData* functionPeriods, CFuncPeriodData* stepPeriods)
        : m_stocker(stocker), m_functionPeriods(functionPeriods), m_stepPeriods(stepPeriods)
    {
    }
    void Process(const HitChunk& hits) override;
    void WriteBack() override;

private:
    struct State {
        const StepRuntime* step = nullptr;  // null: never hit
        ContextSlots<kContextSlots> previous;
        bool firstHitSeen = false;  // a measured hit, so minimum and maximum are unset (-1)
        uint64_t count = 0;
        double sum = 0;
        int64_t minimum = 0;
        int64_t maximum = 0;
    };
    void Hit(const AnalysisHit& hit);

    CMSPPeriodPointStocker& m_stocker;
    CFuncPeriodData* m_functionPeriods;
    CFuncPeriodData* m_stepPeriods;
    int64_t m_lastWrite = -1;
    std::vector<State> m_states;
    std::vector<uint32_t> m_selected;  // the hits of a chunk this measurement takes
};

// Times from a hit of a start partner to a hit of its end step in the same
// context: tables 1 (FuncIn to FuncOut of one function) and 3 (sections).
class ExecTimeMeasurement : public IMeasurement {
public:
    ExecTimeMeasurement(CMSPExecTimePointStocker& stocker, CFuncPeriodData* functionTimes,
                        CFuncPeriodData* sectionTimes)
        : m_stocker(stocker), m_functionTimes(functionTimes), m_sectionTimes(sectionTimes)
    {
    }
    void Process(const HitChunk& hits) override;
    void WriteBack() override;

private:
    // One pairing (start partner, end step): its pending starts per context
    // and its figures. The pairings of all steps are one list, indexed as
    // the steps' runtimes say (pairingBase, StartFor::pairing).
    struct Pairing {
        const StepRuntime* end = nullptr;  // set once touched
        ContextSlots<kContextSlots> pending;
        int64_t sum = 0;
        int64_t count = 0;
        int64_t maximum = -1;
        int64_t minimum = -1;
        PendingStart lastPending;  // the end step's pending start for this partner
        bool touched = false;
    };
    // The pairing at a place of the flat list, which grows as needed.
    Pairing& PairingAt(uint32_t place)
    {
        if (place >= m_pairings.size())
            m_pairings.resize(std::max<size_t>(size_t(place) + 1, 2 * m_pairings.size()));
        return m_pairings[place];
    }
    void Hit(const AnalysisHit& hit);
    // The later stage of fetching a hit's figures early.
    void PrefetchPairings(const StepRuntime& step) const;

    CMSPExecTimePointStocker& m_stocker;
    CFuncPeriodData* m_functionTimes;
    CFuncPeriodData* m_sectionTimes;
    int64_t m_lastWrite = -1;
    std::vector<Pairing> m_pairings;
};

// Hits of counted steps between two hits of their counting step in the same
// context: table 2. Counting steps are few; their figures go straight to
// the steps.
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
