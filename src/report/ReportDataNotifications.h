#pragma once
// What the report data tells the views that opened it. Every callback is
// optional; an unset one is simply not called. Callbacks run on the thread
// that runs the loader, so a GUI posts them on to its own thread.

#include <cstdint>
#include <functional>

namespace lumo {

struct ReportDataNotifications {
    // New rows can be shown: at most every 200 ms while the loader runs, and
    // once at its end. Gets the data window's parameter.
    std::function<void(int64_t parameter)> rowsAvailable;
    int64_t dataWindowParameter = 0;
    // Each performance record: its idle count and period (the header's
    // override when that is at least 1).
    std::function<void(uint32_t idleCount, uint32_t period)> performance;
    // Each performance record: the loader's sequence number + 1 and the core
    // (0 without the multi-core flag).
    std::function<void(uint64_t sequence, int core)> performanceRecord;
    // The loader finished a data file: its number and the records it passed
    // in that file.
    std::function<void(size_t file, uint64_t records)> fileLoaded;
    // The user cancelled the loader.
    std::function<void()> cancelled;
};

}  // namespace lumo
