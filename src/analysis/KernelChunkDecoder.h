#pragma once
// The kernel-information chunk that follows a kernel record: its dump records
// carry the process id (format 1: thread id and process id) and the task's
// name, up to a NUL or to the chunk's last record. A chunk that never ends
// cannot grow without bound: its name stops at kMaxNameLength characters.

#include "report/CMXReportField.h"

#include <cstdint>
#include <string>

namespace lumo {

struct KernelTask {
    int core = 0;
    uint32_t threadId = 0;
    uint32_t processId = 0;
    std::string name;
};

class KernelChunkDecoder {
public:
    static constexpr size_t kMaxNameLength = 256;

    explicit KernelChunkDecoder(const CMXReportField& field) : m_field(field) {}

    // Opens the chunk of a kernel record; an open chunk is dropped (counted).
    void Open(const MXRecord& kernelRecord);
    bool IsOpen() const { return m_open; }
    // Adds a dump record of the open chunk; true once the chunk is complete,
    // with the task in out (and the chunk closed).
    bool Add(const MXRecord& dump, KernelTask& out);
    // The report ended: an open chunk is dropped (counted).
    void Finish();
    uint64_t UnfinishedChunks() const { return m_unfinished; }

    // The thread id a kernel record names: its data word (format 3: 4095 is -1).
    uint32_t ThreadIdOf(const MXRecord& kernelRecord) const;

private:
    void TakeName(const uint8_t* bytes, int count);

    const CMXReportField& m_field;
    bool m_open = false;
    bool m_first = true;
    bool m_nameEnded = false;
    KernelTask m_task;
    uint64_t m_unfinished = 0;
};

}  // namespace lumo
