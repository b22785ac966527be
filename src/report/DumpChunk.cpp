/*
 * Reads the data bytes and chunk fields of dump records and joins consecutive records of one chunk
 * into a value, restarting on any record out of order.
 */
#include "report/DumpChunk.h"

#include <algorithm>
#include <cstddef>

namespace lumo {

DumpPart ReadDumpPart(const CMXReportField& field, const MXRecord& record)
{
    DumpPart part;
    const auto& positions = field.DataBytePositions();
    for (size_t i = 0; i < part.data.size(); ++i)
        part.data[i] = record.Byte(positions[i]);
    part.countByte = field.DumpCountByte(record);
    part.chunkSize = field.DumpChunkSize(record);
    part.index = field.DumpChunkIndex(record);
    part.last = part.index + 1 == part.chunkSize;
    int tail = part.countByte & 7;
    // A count byte of 13 gives 13 & 7 = 5 bytes in the last record; earlier records carry all 8.
    part.validBytes = part.last && tail != 0 ? tail : 8;
    return part;
}

void DumpChunkAssembler::Reset()
{
    m_data.clear();
    m_expectedIndex = 0;
    m_firstCount = 0;
    m_complete = false;
}

bool DumpChunkAssembler::Add(const CMXReportField& field, const MXRecord& record)
{
    DumpPart part = ReadDumpPart(field, record);
    if (m_complete || part.index != m_expectedIndex) {
        // An unfinished chunk that is cut off counts as one broken chunk.
        if (!m_complete && m_expectedIndex != 0)
            ++m_broken;
        Reset();
        // Only index 0 can begin a chunk; any other record is dropped and counted.
        if (part.index != 0) {
            ++m_broken;
            return false;
        }
    }
    if (part.index == 0)
        m_firstCount = part.countByte;
    m_data.insert(m_data.end(), part.data.begin(), part.data.begin() + part.validBytes);
    ++m_expectedIndex;
    m_complete = part.last;
    return m_complete;
}

std::vector<uint8_t> DumpChunkAssembler::ShortValue() const
{
    // Takes the smallest of the first count byte, 8 and the bytes collected.
    size_t length = std::min<size_t>({static_cast<size_t>(m_firstCount), size_t(8), m_data.size()});
    return {m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(length)};
}

}  // namespace lumo
