#pragma once
// Numbers the record classes of two reports, so that the record difference
// compares one 32-bit key per record: equal keys mean equal records.
//
// Classes that stand alone (performance, analog notify, unreadable records
// and unpaired steps) have fixed keys. Every other class is entered in a
// table that the records of both reports share. The table is bounded: once
// it is full, a class that is not in it yet gets an unconfirmed key, the
// unconfirmed bit with a hash of the class; two records with the same
// unconfirmed key may still differ and must be compared record by record.

#include "compare/RecordClass.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lumo {

class RecordClassTable {
public:
    static constexpr uint32_t kUnconfirmed = 0x80000000u;
    static constexpr uint32_t kUnreadableKey = 1;
    static constexpr uint32_t kPerformanceKey = 2;
    static constexpr uint32_t kAnalogNotifyKey = 3;
    static constexpr uint32_t kUnpairedFirstKey = 4;
    static constexpr uint32_t kUnpairedSecondKey = 5;
    static constexpr uint32_t kFirstTableKey = 16;
    // Bytes the table may hold (entries, their index and hashes) by default.
    static constexpr size_t kDefaultByteLimit = size_t{48} << 20;

    explicit RecordClassTable(size_t byteLimit = kDefaultByteLimit);

    // The key of a class; following holds the data after the record for a
    // class that follows (empty otherwise).
    uint32_t KeyOf(const RecordClass& recordClass, std::span<const uint8_t> following);

    static bool IsUnconfirmed(uint32_t key) { return (key & kUnconfirmed) != 0; }
    bool HasUnconfirmed() const { return m_unconfirmed > 0; }
    size_t BytesHeld() const;

private:
    uint32_t Enter(std::string_view content, uint64_t hash);
    std::string_view Content(uint32_t index) const;
    void Grow();

    size_t m_byteLimit;
    std::vector<char> m_arena;          // the contents, one after the other
    std::vector<uint64_t> m_offsets;    // per class: where its content starts (the next one's start ends it)
    std::vector<uint32_t> m_hashes;     // per class: the low half of its hash
    std::vector<uint32_t> m_slots;      // open addressing: class index + 1, 0 empty
    std::vector<char> m_scratch;
    uint64_t m_unconfirmed = 0;
};

}  // namespace lumo
