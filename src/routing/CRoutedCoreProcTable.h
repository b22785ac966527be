#pragma once
// The per-core task timeline: for each of the 64 cores, which task runs on
// it from which time stamp on, in a file-backed time index per core. The
// route pass fills it; the report data asks it, record by record in time
// order, for the task in force (IContextTimeline), and callers may look a
// time up directly.

#include "report/CMXTimeIndex.h"
#include "report/IContextTimeline.h"
#include "routing/stRoutedProcTrans.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace lumo {

class CRoutedCoreProcTable : public IContextTimeline {
public:
    static constexpr int kCoreCount = 64;
    static constexpr uint64_t kBlockSize = 8192;
    static constexpr const char* kFilePrefix = "$$_MX_ProcTrans";

    CRoutedCoreProcTable();
    ~CRoutedCoreProcTable() override;
    CRoutedCoreProcTable(const CRoutedCoreProcTable&) = delete;
    CRoutedCoreProcTable& operator=(const CRoutedCoreProcTable&) = delete;

    // Empties every list (their files go) and clears the filled flag.
    void Clear();
    // Starts the 64 empty lists, files "$$_MX_ProcTrans<core>.idx". A list
    // takes its buffers at its first item; an append whose list cannot be
    // made fails.
    bool CreateFiles();
    // Ignored (true) for cores above 63; false when the append fails.
    bool Append(int core, int32_t task, uint64_t time);
    // Item `position` of the core's list; false when there is none.
    bool ReadItem(int core, uint64_t position, uint64_t& time, int32_t& task);
    // The task in force at the time: the last item not after it. False when
    // the core has no item at or before the time.
    bool FindByTime(int core, uint64_t time, uint64_t& itemTime, int32_t& task);
    uint64_t Count(int core);

    bool IsFilled() const { return m_filled; }
    void SetFilled(bool filled) { m_filled = filled; }
    void SetTempFolder(const std::string& folder);

    // IContextTimeline: the task in force on the core at the time, for a
    // pass over the records in time order; -1 before the core's first item.
    void Rewind() override;
    int32_t AdvanceTo(int core, uint64_t time) override;

private:
    struct List {
        std::mutex lock;
        CMXTimeIndex<stRoutedProcTrans> items;
        // The list is made on its first item: most reports use a few cores,
        // and each list holds buffers of its own.
        bool created = false;
    };
    bool EnsureCreated(List& list, int core);
    // The loader's position in a core's list.
    struct Cursor {
        uint64_t next = 0;           // the next item not reached yet
        uint64_t nextTime = 0;       // its time and task (valid when haveNext)
        int32_t nextTask = -1;
        bool haveNext = false;
        bool loaded = false;         // nextTime was read for `next`
        int32_t task = -1;           // the task of the last item reached
    };
    static bool ValidCore(int core) { return core >= 0 && core < kCoreCount; }
    void LoadNext(int core, Cursor& cursor);

    std::array<std::unique_ptr<List>, kCoreCount> m_lists;
    std::array<Cursor, kCoreCount> m_cursors;
    bool m_filled = false;
    bool m_ready = false;  // CreateFiles was called since the last Clear
};

}  // namespace lumo
