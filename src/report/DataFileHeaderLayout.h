#pragma once
// The 512-byte header at the start of every data file, as stored.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace lumo {

inline constexpr uint32_t kDataFileHeaderSize = 512;
// 13 characters and 3 blanks; all 16 bytes must match.
inline constexpr char kDataFileSignature[17] = "PLKC-MX-DATA.   ";

// Bits of the flags word.
enum DataFileFlag : uint32_t {
    kFlagMultiCore = 0x01,
    kFlagBit1 = 0x02,  // kept and reported, not interpreted
    kFlagFormatValid = 0x04,
    kFlagStartTimeValid = 0x08,
    kFlagBit4 = 0x10,  // kept and reported, not interpreted
};

struct DataFileHeaderLayout {
    char signature[16];
    uint64_t dataSize;            // bytes of records after the header; 0: not known
    uint32_t writtenOne;          // written 1, not interpreted
    uint32_t version;             // e.g. 0x400
    uint32_t formatType;          // record layout 1..5; 0 in old files
    uint32_t extendedTypeOption;  // non-zero switches on the extended-type predicate
    uint32_t flags;               // DataFileFlag bits
    uint32_t performanceScale;    // 1..100, 0 meaning 100
    int64_t startTime;            // seconds since 1970-01-01
    uint32_t performancePeriod;   // when >= 1, replaces the period of performance records
    uint8_t reserved[452];
};
static_assert(std::endian::native == std::endian::little, "the stored layouts are read in place");
static_assert(sizeof(DataFileHeaderLayout) == kDataFileHeaderSize);
static_assert(offsetof(DataFileHeaderLayout, dataSize) == 16);
static_assert(offsetof(DataFileHeaderLayout, version) == 28);
static_assert(offsetof(DataFileHeaderLayout, formatType) == 32);
static_assert(offsetof(DataFileHeaderLayout, flags) == 40);
static_assert(offsetof(DataFileHeaderLayout, startTime) == 48);
static_assert(offsetof(DataFileHeaderLayout, performancePeriod) == 56);
static_assert(offsetof(DataFileHeaderLayout, reserved) == 60);

}  // namespace lumo
