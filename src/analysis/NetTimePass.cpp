#include "analysis/NetTimePass.h"

#include "analysis/AnalysisStepTable.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/CNetTimeItem.h"
#include "analysis/StepSectionLookup.h"
#include "platform/IProgress.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRATestEnv.h"
#include "report/CMXReportDataEx.h"
#include "report/ReportRecordStream.h"
#include "routing/CRoutedItemList.h"

#include <algorithm>
#include <vector>

namespace lumo {
namespace {

constexpr uint64_t kMaxProgressStep = 3000;

// The activations, one per function at most, found by the route list's
// function id (ids are dense and small).
class Activations {
public:
    CNetTimeItem* Find(uint32_t id)
    {
        return id < m_slots.size() && m_slots[id].present ? &m_slots[id].item : nullptr;
    }
    CNetTimeItem& Put(uint32_t id, const CNetTimeItem& item)
    {
        if (id >= m_slots.size())
            m_slots.resize(size_t(id) + 1);
        m_slots[id] = {item, true};
        return m_slots[id].item;
    }
    void Remove(uint32_t id) { m_slots.at(id).present = false; }
    uint64_t OpenEntered() const
    {
        return uint64_t(std::count_if(m_slots.begin(), m_slots.end(),
                                      [](const Slot& s) { return s.present && s.item.entered; }));
    }

private:
    struct Slot {
        CNetTimeItem item;
        bool present = false;
    };
    std::vector<Slot> m_slots;
};

// The records the route items name, read front to back in large blocks:
// items ascend but for a few (a kernel chunk names its task at its opening
// record), which are read through the report data.
class RouteRecords {
public:
    explicit RouteRecords(CMXReportDataEx& data) : m_data(data), m_stream(data) {}

    // The record, or null when it cannot be read.
    const MXRecord* Read(uint64_t r)
    {
        if (const MXRecord* record = m_stream.Seek(RecordNumber(r)))
            return record;
        return m_data.ReadRecord(RecordNumber(r), m_record) ? &m_record : nullptr;
    }

private:
    CMXReportDataEx& m_data;
    ReportRecordStream m_stream;
    MXRecord m_record;
};

// What the walk needs of one route item, looked up a block of items ahead.
struct ResolvedItem {
    const StepRuntime* runtime = nullptr;  // null: the record names no step
    uint64_t record = 0;                   // full record number
    uint32_t stepFunction = 0;             // route list id of the step's function
    uint16_t hot = 0;                      // the step entry's bits

    bool Has(StepEntry::Hot bit) const { return (hot & bit) != 0; }
};

constexpr uint64_t kBlockItems = 4096;

void Resume(CNetTimeItem* activation, uint64_t time)
{
    if (activation != nullptr && !activation->running) {
        activation->running = true;
        activation->resumeTime = time;
    }
}

}  // namespace

NetTimeResult RunNetTimePass(CMXReportDataEx& data, CRAProject& project, CRoutedItemList& route,
                             CFuncPeriodData& table, IProgress* progress, NetTimeCounters* counters)
{
    NetTimeCounters local;
    NetTimeCounters& count = counters != nullptr ? *counters : local;
    count = NetTimeCounters{};
    CRATestEnv* env = project.FirstTestEnv();
    CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    if (profile == nullptr)
        return NetTimeResult::kNoProfile;

    const CMXReportField& field = data.Field();
    StepSectionLookup sections;
    sections.Build(profile->ExecManager());
    AnalysisStepTable steps(*profile, field, project.SourceKeyBase() & ~field.SourceNumberMask(), sections);
    // Function ids of the steps' functions, by step runtime index (0: not known yet).
    std::vector<uint32_t> functionIds;
    auto functionIdOf = [&](const StepEntry& step) {
        if (step.index >= functionIds.size())
            functionIds.resize(size_t(step.index) + 1, 0);
        uint32_t& id = functionIds[step.index];
        if (id == 0 && step.function != nullptr)
            id = route.FunctionId(step.function);
        return id;
    };

    const uint64_t total = data.TotalRecords();
    const uint64_t progressStep = std::max<uint64_t>(std::min(total / 100, kMaxProgressStep), 1);
    uint64_t nextProgress = progressStep;

    // The functions of the route list's ids (0: not asked yet).
    std::vector<const CRAFuncProp*> functions;
    auto functionOf = [&](uint32_t id) {
        if (id >= functions.size())
            functions.resize(size_t(id) + 1, nullptr);
        if (functions[id] == nullptr)
            functions[id] = route.Function(id);
        return functions[id];
    };

    Activations activations;
    RouteRecords records(data);
    std::vector<stRoutedItem> block(kBlockItems);
    std::vector<ResolvedItem> resolved(kBlockItems);
    uint32_t previous = 0;       // function id of the previous route item
    uint64_t lastRecord = 0;     // full number of the previous item's record
    const uint64_t items = route.Count();
    for (uint64_t first = 0; first < items;) {
        const uint64_t got = route.ReadRange(first, block.data(), std::min(kBlockItems, items - first));
        if (got == 0)
            return NetTimeResult::kReadFailed;
        // First the record and step of every item of the block: lookups that
        // do not depend on each other, so the processor overlaps their waits.
        size_t ready = 0;
        for (; ready < got; ++ready) {
            // Items carry the low 32 bits; they ascend but for a few records
            // (a kernel chunk names its task at its opening record).
            const uint64_t r =
                lastRecord + uint64_t(int64_t(int32_t(block[ready].recordNumber - uint32_t(lastRecord))));
            lastRecord = r;
            const MXRecord* record = records.Read(r);
            if (record == nullptr)
                break;
            // The step's table entry says all but the keys of a call's table
            // record. (Asking for the function id of every step costs less
            // than a branch on the step's kind.)
            const StepEntry& u = steps.FindEntry(*record);
            resolved[ready] = {u.runtime, r, u.runtime != nullptr ? functionIdOf(u) : 0, u.hot};
        }
        // Then the activations, in route order.
        for (size_t i = 0; i < ready; ++i) {
            ++count.routeItems;
            const ResolvedItem& u = resolved[i];
            const uint64_t r = u.record;
            const uint64_t t = block[i].time;
            const uint32_t f = block[i].function;
            if (u.runtime == nullptr) {
                ++count.itemsWithoutStep;
            } else {
                const uint32_t fu = u.stepFunction;
                bool exit = u.Has(StepEntry::kFuncOut);
                bool entry = u.Has(StepEntry::kFuncIn);
                CNetTimeItem* paused = activations.Find(previous);
                if (paused != nullptr && paused->running) {
                    paused->netTime += t - paused->resumeTime;
                    paused->running = false;
                    // The return written at the record that entered the function
                    // (a step that is both FuncIn and FuncOut) ends the call. A
                    // plain FuncIn is no return, even when a second item names
                    // its function at the same record (the route's final item).
                    if (u.Has(StepEntry::kFuncOut) && paused->startRecord == r && previous == fu) {
                        entry = false;
                        exit = true;
                    }
                }
                if (entry) {
                    if (f != 0)
                        activations.Put(f, {functionOf(f), r, t, 0, true, true});
                } else if (exit) {
                    if (CNetTimeItem* q = activations.Find(fu)) {
                        const uint64_t net = q->netTime + (q->running ? t - q->resumeTime : 0);
                        if (q->entered) {
                            if (!table.AddRecord(uint32_t(r), int64_t(net), u.runtime->sourceKey,
                                                 u.runtime->number, uint32_t(q->startRecord), false))
                                return NetTimeResult::kWriteFailed;
                            ++count.calls;
                        }
                        activations.Remove(fu);
                    }
                    Resume(activations.Find(f), t);
                } else if (f != 0) {
                    if (CNetTimeItem* a = activations.Find(f))
                        Resume(a, t);
                    else
                        activations.Put(f, {functionOf(f), r, t, 0, true, false});
                }
            }
            previous = f;
            if (r >= nextProgress) {
                if (progress != nullptr && !progress->Report(int(r * 100 / std::max<uint64_t>(total, 1))))
                    return NetTimeResult::kCancelled;
                nextProgress += progressStep;
            }
        }
        if (ready < got) {
            ++count.routeItems;  // the item whose record could not be read
            return NetTimeResult::kReadFailed;
        }
        first += got;
    }
    count.openAtEnd = activations.OpenEntered();
    return NetTimeResult::kOk;
}

}  // namespace lumo
