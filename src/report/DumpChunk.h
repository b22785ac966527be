#pragma once
// Data longer than a record follows it as a chunk of dump records: each
// carries 8 data bytes, its index in the chunk, the chunk's record count and
// the data length in bytes. The last record carries (length AND 7) bytes,
// 0 meaning 8.

#include "report/CMXReportField.h"

#include <cstdint>
#include <vector>

namespace lumo {

struct DumpPart {
    std::array<uint8_t, 8> data{};
    int validBytes = 0;  // bytes of data that belong to the value
    int index = 0;       // position in the chunk, from 0
    int chunkSize = 0;   // records in the chunk
    int countByte = 0;   // the chunk's data length in bytes (low 8 bits)
    bool last = false;
};

DumpPart ReadDumpPart(const CMXReportField& field, const MXRecord& record);

// Collects the data of one chunk from its dump records in order. A record out
// of sequence starts over (and is counted), so that a damaged chunk never
// joins the bytes of two values.
class DumpChunkAssembler {
public:
    void Reset();
    // Adds a dump record; true once it completed the chunk.
    bool Add(const CMXReportField& field, const MXRecord& record);
    bool Complete() const { return m_complete; }
    const std::vector<uint8_t>& Data() const { return m_data; }
    // A value of at most 8 bytes takes its length from the count byte of the
    // chunk's first record (cut to the bytes collected).
    std::vector<uint8_t> ShortValue() const;
    uint64_t BrokenChunks() const { return m_broken; }

private:
    std::vector<uint8_t> m_data;
    int m_expectedIndex = 0;
    int m_firstCount = 0;
    bool m_complete = false;
    uint64_t m_broken = 0;
};

}  // namespace lumo
