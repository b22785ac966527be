/*
 * Assembles a kernel record's task from the dump records that follow it. Open starts a chunk with
 * the core and thread id. Add reads ids from the first dump record and name bytes from every
 * record, and hands out the task when a NUL or the last record ends the name. Open on a chunk
 * still open, and Finish, count that chunk as unfinished.
 */
#include "analysis/KernelChunkDecoder.h"

#include "analysis/TaskRegistrar.h"
#include "platform/TextFormat.h"
#include "report/DumpChunk.h"

namespace lumo {
namespace {

constexpr uint32_t kFormat3NoThread = 4095;

// Ids are kept in the byte order the target writes, little-endian.
uint32_t Word(const uint8_t* bytes)
{
    // For example, bytes 01 02 00 00 give 0x0201.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

uint32_t KernelChunkDecoder::ThreadIdOf(const MXRecord& kernelRecord) const
{
    uint32_t id = m_field.DataWord(kernelRecord);
    return m_field.FormatType() == 3 && id == kFormat3NoThread ? kUnknownThreadId : id;
}

void KernelChunkDecoder::Open(const MXRecord& kernelRecord)
{
    // The previous chunk never completed, so it is dropped and counted.
    if (m_open)
        ++m_unfinished;
    m_open = true;
    m_first = true;
    m_nameEnded = false;
    m_task = KernelTask{};
    m_task.core = m_field.CoreNumber(kernelRecord);
    m_task.threadId = ThreadIdOf(kernelRecord);
}

void KernelChunkDecoder::TakeName(const uint8_t* bytes, int count)
{
    // Scanning goes on after the name is full, so a NUL still ends the chunk. Bytes outside
    // 0x21..0x7F, including spaces, are left out.
    for (int i = 0; i < count && !m_nameEnded; ++i) {
        if (bytes[i] == 0)
            m_nameEnded = true;
        else if (bytes[i] >= 0x21 && bytes[i] <= 0x7F && m_task.name.size() < kMaxNameLength)
            m_task.name += char(bytes[i]);
    }
}

bool KernelChunkDecoder::Add(const MXRecord& dump, KernelTask& out)
{
    if (!m_open)
        return false;
    DumpPart part = ReadDumpPart(m_field, dump);
    // The first dump record of format 1 carries thread id and process id. Other formats carry the
    // process id and the name's first 4 bytes.
    if (m_first) {
        m_first = false;
        if (m_field.FormatType() == 1) {
            m_task.threadId = Word(part.data.data());
            m_task.processId = Word(part.data.data() + 4);
        } else {
            m_task.processId = Word(part.data.data());
            TakeName(part.data.data() + 4, 4);
        }
    } else {
        TakeName(part.data.data(), part.validBytes);
    }
    // The chunk completes at a NUL or at the last record, whichever comes first.
    if (!m_nameEnded && !part.last)
        return false;
    if (m_task.name.empty())
        m_task.name = FormatText("(PID:%d)", {int32_t(m_task.threadId)});
    out = std::move(m_task);
    // Closed, so later dump records are refused until the next Open.
    m_open = false;
    return true;
}

void KernelChunkDecoder::Finish()
{
    if (m_open)
        ++m_unfinished;
    m_open = false;
}

}  // namespace lumo
