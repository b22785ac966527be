/*
 * Builds the 16-byte records of each format type 1 to 5 byte by byte, with little-endian helpers
 * for the multi-byte fields. Stepped writes the source and step numbers for the current format,
 * then the time and core; most public builders start from it, and Event, Kernel and Performance
 * start from an empty record. Each builder then adds flags, a data word, analog bytes or dump
 * payload. Format 1 keeps its flags, core and data word in places of its own, while formats 2 to 5
 * share flags in byte 14 and the core in byte 15. The encoder holds only the format and the
 * multi-core switch set at construction.
 */
#include "mxgen/RecordEncoder.h"

#include <stdexcept>

namespace mxgen {
namespace {

// Low byte first: 0x1234 becomes 0x34 then 0x12.
void Put16(Record& record, int offset, uint16_t value)
{
    record.bytes[offset] = static_cast<uint8_t>(value);
    record.bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(Record& record, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        record.bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads a little-endian word back so SetDataWord can keep the bits beside its field.
uint32_t Get32(const Record& record, int offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(record.bytes[offset + i]) << (8 * i);
    return value;
}

// Format 1 scatters its flags; (byte, mask) per flag entry 0..7.
constexpr int kFormat1FlagByte[8] = {3, 7, 7, 3, 0, 0, 3, 2};
constexpr int kFormat1FlagMask[8] = {0x02, 0x02, 0x01, 0x08, 0x08, 0x02, 0x04, 0x80};

}  // namespace

RecordEncoder::RecordEncoder(int formatType, bool multiCore) : m_format(formatType), m_multiCore(multiCore)
{
    // Rejecting anything outside 1..5 here lets the switches below treat every other value as
    // formats 3 to 5.
    if (formatType < 1 || formatType > 5)
        throw std::invalid_argument("record format type must be 1 to 5");
}

void RecordEncoder::SetFlag(Record& record, int entry) const
{
    // Flags are ORed, so they add up. For formats 2 to 5, entry 0 is bit 0x80 of byte 14 and entry
    // 7 is bit 0x01. Entry must be 0..7.
    if (m_format == 1)
        record.bytes[kFormat1FlagByte[entry]] |= static_cast<uint8_t>(kFormat1FlagMask[entry]);
    else
        record.bytes[14] |= static_cast<uint8_t>(0x80 >> entry);
}

// Only 48 bits are kept. For time 0x000123456789, bytes 8..11 are 89 67 45 23 and bytes 12..13 are
// 01 00.
void RecordEncoder::SetTime(Record& record, uint64_t time) const
{
    Put32(record, 8, static_cast<uint32_t>(time));
    Put16(record, 12, static_cast<uint16_t>(time >> 32));
}

void RecordEncoder::SetCore(Record& record, int core) const
{
    // Single-core encoders leave every core field zero.
    if (!m_multiCore)
        return;
    // Format 1 puts the core modulo 4 into bits 4..5 of byte 2 and keeps that byte's other bits.
    // Core 5 gives 1, stored as 0x10.
    if (m_format == 1)
        record.bytes[2] = static_cast<uint8_t>((record.bytes[2] & ~0x30) | ((core & 3) << 4));
    else
        record.bytes[15] = static_cast<uint8_t>(core);
}

void RecordEncoder::SetDataWord(Record& record, uint32_t value) const
{
    // Format 1 writes 12 bits at bits 4..15 of the word at byte 4, so value 0xABC sets the high
    // nibble of byte 4 to C and byte 5 to 0xAB. Format 3 writes 12 bits from bit 0, and the other
    // formats overwrite all of bytes 4..7.
    switch (m_format) {
    case 1: {
        // Bits 4..15 of the word at byte 4, beside the flag bits of byte 7.
        uint32_t word = Get32(record, 4) & ~0xFFF0u;
        Put32(record, 4, word | (value & 0xFFF) << 4);
        break;
    }
    case 3: Put32(record, 4, (Get32(record, 4) & ~0xFFFu) | (value & 0xFFF)); break;
    default: Put32(record, 4, value); break;
    }
}

Record RecordEncoder::Stepped(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, int core) const
{
    Record record;
    // Format 1 masks the source to 14 bits and shifts it into bits 4..17 of the first word, with a
    // 16-bit step number at byte 4. Format 2 masks both fields to 13 bits, so source 0x2001
    // becomes 1. Formats 3 to 5 mask both to 14 bits.
    switch (m_format) {
    case 1:
        Put32(record, 0, (sourceNumber & 0x3FFF) << 4);
        Put16(record, 4, stepNumber);
        break;
    case 2:
        Put16(record, 0, static_cast<uint16_t>(sourceNumber & 0x1FFF));
        Put16(record, 2, static_cast<uint16_t>(stepNumber & 0x1FFF));
        break;
    default:
        Put16(record, 0, static_cast<uint16_t>(sourceNumber & 0x3FFF));
        Put16(record, 2, static_cast<uint16_t>(stepNumber & 0x3FFF));
        break;
    }
    SetTime(record, time);
    SetCore(record, core);
    return record;
}

Record RecordEncoder::TestPoint(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, int core,
                                uint32_t dataWord, int inputs) const
{
    Record record = Stepped(sourceNumber, stepNumber, time, core);
    // A zero data word leaves bytes 4..7 as Stepped wrote them, including format 1's step number.
    if (dataWord != 0)
        SetDataWord(record, dataWord);
    // The four input bits fill the high nibble, so inputs 0b1010 give 0xA0.
    uint8_t inputBits = static_cast<uint8_t>((inputs & 0x0F) << 4);
    record.bytes[m_format == 1 ? 3 : 5] |= inputBits;
    return record;
}

Record RecordEncoder::Numbered(uint16_t testPointNumber, uint64_t time, int core) const
{
    // Source 0 and flag entry 7 mark the record as numbered, with the test point number in the
    // step field.
    Record record = Stepped(0, testPointNumber, time, core);
    SetFlag(record, 7);
    return record;
}

Record RecordEncoder::Variable(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, int core,
                               bool numbered) const
{
    // Numbered variables drop the source number. Flag 5 sets this kind apart from WriteVariable,
    // which uses flag 6.
    Record record = Stepped(numbered ? 0 : sourceNumber, stepNumber, time, core);
    SetFlag(record, 5);
    if (numbered)
        SetFlag(record, 7);
    return record;
}

Record RecordEncoder::WriteVariable(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, int core,
                                    bool numbered) const
{
    Record record = Stepped(numbered ? 0 : sourceNumber, stepNumber, time, core);
    SetFlag(record, 6);
    if (numbered)
        SetFlag(record, 7);
    return record;
}

Record RecordEncoder::Event(uint32_t eventNumber, uint64_t time, int core) const
{
    // Carries no source or step number. The event number is the data word, so formats 1 and 3 keep
    // only its low 12 bits.
    Record record;
    SetTime(record, time);
    SetCore(record, core);
    SetDataWord(record, eventNumber);
    SetFlag(record, 4);
    return record;
}

Record RecordEncoder::AnalogNotify(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, uint8_t analog1,
                                   uint8_t analog2, int core) const
{
    Record record = Stepped(sourceNumber, stepNumber, time, core);
    SetFlag(record, 3);
    // Format 1 has room for only the second analog byte, in byte 14, which its scattered flags
    // leave free. Formats 2 to 5 need byte 14 for flags, so both analog bytes go into bytes 6..7.
    if (m_format == 1) {
        record.bytes[14] = analog2;
    } else {
        record.bytes[6] = analog1;
        record.bytes[7] = analog2;
    }
    return record;
}

Record RecordEncoder::Kernel(uint32_t threadId, uint64_t time, int core) const
{
    Record record;
    SetTime(record, time);
    SetCore(record, core);
    // Format 1 marks a kernel record with bit 0x40 of byte 2. Format 2 uses flag entries 4 and 5
    // together. Any other format throws.
    if (m_format == 1) {
        SetDataWord(record, threadId);
        record.bytes[2] |= 0x40;
    } else if (m_format == 2) {
        SetDataWord(record, threadId);
        SetFlag(record, 4);
        SetFlag(record, 5);
    } else {
        throw std::invalid_argument("kernel records exist in formats 1 and 2 only");
    }
    return record;
}

Record RecordEncoder::Performance(uint32_t period, uint32_t idleCount, int core) const
{
    Record record;
    // The idle count takes bytes 8..11, where a time would go, which is why the record is marked
    // untimed.
    Put32(record, 0, period);
    Put32(record, 8, idleCount);
    // In format 1 the core bits of byte 2 would overwrite bits 20..21 of the period, so no core is
    // written there.
    if (m_format != 1)
        SetCore(record, core);
    SetFlag(record, 1);
    record.untimed = true;
    return record;
}

std::vector<Record> RecordEncoder::DumpChunk(const std::vector<uint8_t>& data, int core) const
{
    // Format 1 carries its payload in bytes 0..3 and 8..11, while the other formats use bytes
    // 0..7.
    static constexpr int kFormat1DataBytes[8] = {0, 1, 2, 3, 8, 9, 10, 11};
    // Empty data still gives one record. 20 bytes give 3 records, and the last holds 4 of them.
    size_t records = data.empty() ? 1 : (data.size() + 7) / 8;
    // The record count is stored in a single byte.
    if (records > 255)
        throw std::invalid_argument("a dump chunk holds at most 255 records");
    std::vector<Record> chunk(records);
    for (size_t r = 0; r < records; ++r) {
        Record& record = chunk[r];
        for (size_t i = 0; i < 8 && r * 8 + i < data.size(); ++i)
            record.bytes[m_format == 1 ? kFormat1DataBytes[i] : i] = data[r * 8 + i];
        // count, chunk size, chunk index
        int countAt = m_format == 1 ? 4 : 8, sizeAt = m_format == 1 ? 5 : 9, indexAt = m_format == 1 ? 12 : 10;
        record.bytes[countAt] = static_cast<uint8_t>(data.size());
        record.bytes[sizeAt] = static_cast<uint8_t>(records);
        record.bytes[indexAt] = static_cast<uint8_t>(r);
        // In format 1, byte 2 carries payload, so no core is written.
        if (m_format != 1)
            SetCore(record, core);
        SetFlag(record, 2);
        record.untimed = true;
    }
    return chunk;
}

}  // namespace mxgen
