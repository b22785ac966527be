#pragma once
// The route pass: walks every record of a report once and reconstructs
// which function executes on which core and task from which record on (the
// execution route), which task runs on which core from when on (the per-core
// task timeline), and registers every task it meets. It shares the function
// analysis's file-load thread, step lookup, kernel chunk decoding and task
// registration; call stacks live per core key and task for one run.
//
//   RoutePass pass(&project, &notifier);
//   bool ok = pass.Run(reportFolder, tasks, timeline, route, &progress);

#include "routing/CRoutedLastFunc.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {

class CRAProject;
class CRoutedCoreProcTable;
class CRoutedItemList;
class CRoutedProcData;
class INotifier;
class IProgress;

struct RoutePassTuning {
    size_t chunkRecords = 65536;
    // For tests: buffers larger than this fail as if memory were exhausted;
    // with failThreadStart the file-load thread fails to start.
    size_t bufferByteLimit = SIZE_MAX;
    bool failThreadStart = false;
};

// What the last run met, for the caller and the tests.
struct RoutePassCounters {
    uint64_t records = 0;              // records walked
    uint64_t codeHits = 0;
    uint64_t taskSwitches = 0;
    uint64_t stepsWithoutFunction = 0; // hits of steps that belong to no function (passed over)
    uint64_t unfinishedKernelChunks = 0;
    uint64_t shortFiles = 0;
    bool cancelled = false;
    // The record at which the route became inconsistent (valid when inconsistent is set).
    bool inconsistent = false;
    uint64_t failedRecord = 0;
};

class RoutePass {
public:
    RoutePass(CRAProject* project, INotifier* notifier = nullptr);
    ~RoutePass();
    RoutePass(const RoutePass&) = delete;
    RoutePass& operator=(const RoutePass&) = delete;

    void SetTuning(const RoutePassTuning& tuning) { m_tuning = tuning; }

    // Routes the report folder into the timeline and the route list (opened
    // here on its temporary file) and registers tasks in the table (cleared
    // first unless marked filled). False on failure (the user was told) and
    // when cancelled (not told); what was routed so far stays written.
    bool Run(const std::string& reportFolder, CRoutedProcData& tasks, CRoutedCoreProcTable& timeline,
             CRoutedItemList& route, IProgress* progress);

    const RoutePassCounters& Counters() const { return m_counters; }
    const CRoutedLastFunc& LastFunc() const { return m_lastFunc; }

private:
    class Walker;

    bool Fail(const std::string& text);

    CRAProject* m_project;
    INotifier* m_notifier;
    RoutePassTuning m_tuning;
    RoutePassCounters m_counters;
    CRoutedLastFunc m_lastFunc;
};

}  // namespace lumo
