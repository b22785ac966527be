#pragma once
// One record of a data file: 16 bytes, little-endian. The meaning of the bytes
// depends on the format type (see CMXReportField); only the time stamp sits at
// the same place in every format.

#include <array>
#include <cstdint>
#include <cstring>

namespace lumo {

inline constexpr uint32_t kRecordSize = 16;
// Time stamps are 48-bit counts of 10 ns units.
inline constexpr uint64_t kTimeStampMask = 0xFFFFFFFFFFFFull;

struct MXRecord {
    std::array<uint8_t, kRecordSize> bytes{};

    uint8_t Byte(int index) const { return bytes[static_cast<size_t>(index)]; }
    uint16_t Word16(int index) const  // index in 16-bit units
    {
        return static_cast<uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
    }
    uint32_t Word32(int byteOffset) const
    {
        const uint8_t* p = bytes.data() + byteOffset;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // Bytes 8..11 as bits 0..31, bytes 12..13 as bits 32..47.
    uint64_t TimeStamp() const { return uint64_t(Word32(8)) | uint64_t(Word16(6)) << 32; }
};
static_assert(sizeof(MXRecord) == kRecordSize);

}  // namespace lumo
