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

    bool Read(uint64_t r, MXRecord& record)
    {
        if (!m_have || r < m_number.Value())
            return r < m_number.Value() && m_have ? m_data.ReadRecord(RecordNumber(r), record) : Advance(r, record);
        return Advance(r, record);
    }

private:
    bool Advance(uint64_t r, MXRecord& record)
    {
        while (!m_have || m_number.Value() < r) {
            if (!m_stream.Next(m_record, m_number))
                return m_data.ReadRecord(RecordNumber(r), record);
            m_have = true;
        }
        if (m_number.Value() != r)  // the stream passed a part of a file it could not read
            return m_data.ReadRecord(RecordNumber(r), record);
        record = m_record;
        return true;
    }

    CMXReportDataEx& m_data;
    ReportRecordStream m_stream;
    MXRecord m_record;
    RecordNumber m_number;
    bool m_have = false;
};

// Route items read a block at a time.
class RouteItems {
public:
    explicit RouteItems(CRoutedItemList& route) : m_route(route), m_block(kBlockItems) {}

    bool Read(uint64_t k, stRoutedItem& item)
    {
        if (k < m_first || k >= m_first + m_count) {
            m_first = k;
            m_count = m_route.ReadRange(k, m_block.data(), kBlockItems);
            if (m_count == 0)
                return false;
        }
        item = m_block[size_t(k - m_first)];
        return true;
    }

private:
    static constexpr uint64_t kBlockItems = 4096;
    CRoutedItemList& m_route;
    std::vector<stRoutedItem> m_block;
    uint64_t m_first = 0;
    uint64_t m_count = 0;
};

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
    RouteItems routeItems(route);
    RouteRecords records(data);
    uint32_t previous = 0;       // function id of the previous route item
    uint64_t lastRecord = 0;     // full number of the previous item's record
    const uint64_t items = route.Count();
    for (uint64_t k = 0; k < items; ++k) {
        stRoutedItem item;
        if (!routeItems.Read(k, item))
            return NetTimeResult::kReadFailed;
        ++count.routeItems;
        // Items carry the low 32 bits; they ascend but for a few records
        // (a kernel chunk names its task at its opening record).
        const uint64_t r = lastRecord + uint64_t(int64_t(int32_t(item.recordNumber - uint32_t(lastRecord))));
        lastRecord = r;
        const uint64_t t = item.time;
        const uint32_t f = item.function;
        MXRecord record;
        if (!records.Read(r, record))
            return NetTimeResult::kReadFailed;
        // The step's table entry says all but the keys of a call's table record.
        const StepEntry& u = steps.FindEntry(record);
        if (u.runtime == nullptr) {
            ++count.itemsWithoutStep;
        } else {
            const uint32_t fu = functionIdOf(u);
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
                        if (!table.AddRecord(uint32_t(r), int64_t(net), u.runtime->sourceKey, u.runtime->number,
                                             uint32_t(q->startRecord), false))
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
    count.openAtEnd = activations.OpenEntered();
    return NetTimeResult::kOk;
}

}  // namespace lumo
