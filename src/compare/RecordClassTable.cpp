/*
 * Gives each record class a 32-bit key by interning its content bytes. KeyOf returns a fixed key
 * for the kinds compared by kind alone. For the other kinds it builds the content in m_scratch and
 * probes the open-addressed slots. On a miss it calls Enter, which appends the content to m_arena
 * and its start to m_offsets. A table key is kFirstTableKey plus the class's index, so table keys
 * count up in the order classes are first seen.
 */
#include "compare/RecordClassTable.h"

#include <cstring>
#include <functional>

namespace lumo {
namespace {

// This must be a power of two, because the probes mask with size - 1 and Grow only doubles it.
constexpr size_t kInitialSlots = 1024;

template <class T>
void Append(std::vector<char>& out, const T& value)
{
    // These are the raw bytes of the value; for a paired step that is the pointer itself, so pairs
    // are told apart by which step object they name.
    const auto* bytes = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace

RecordClassTable::RecordClassTable(size_t byteLimit) : m_byteLimit(byteLimit), m_slots(kInitialSlots, 0)
{
    m_offsets.reserve(256);
}

size_t RecordClassTable::BytesHeld() const
{
    return m_arena.size() + m_offsets.size() * (sizeof(uint64_t) + sizeof(uint32_t)) +
           m_slots.size() * sizeof(uint32_t);
}

uint32_t RecordClassTable::KeyOf(const RecordClass& recordClass, std::span<const uint8_t> following)
{
    switch (recordClass.kind) {
    case RecordClass::kUnreadable: return kUnreadableKey;
    case RecordClass::kPerformance: return kPerformanceKey;
    case RecordClass::kAnalogNotify: return kAnalogNotifyKey;
    case RecordClass::kUnpairedStep: return recordClass.side == 0 ? kUnpairedFirstKey : kUnpairedSecondKey;
    default: break;
    }
    // The content: kind, then what that kind compares.
    m_scratch.clear();
    // Putting the kind byte first keeps a dump class and an unbound class apart even when their
    // bytes agree.
    m_scratch.push_back(static_cast<char>(recordClass.kind));
    if (recordClass.kind == RecordClass::kPairedStep) {
        Append(m_scratch, recordClass.pair);
        Append(m_scratch, recordClass.flags);
        m_scratch.push_back(recordClass.follows ? 1 : 0);
        m_scratch.insert(m_scratch.end(), following.begin(), following.end());
    } else {
        m_scratch.insert(m_scratch.end(), recordClass.bytes.begin(), recordClass.bytes.begin() + recordClass.byteCount);
    }
    const std::string_view content(m_scratch.data(), m_scratch.size());
    const uint64_t hash = std::hash<std::string_view>{}(content);
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = m_slots[slot];
        if (entry == 0)
            break;
        const uint32_t index = entry - 1;
        // The stored low 32 bits of the hash are checked first, so most non-matching slots skip
        // the content comparison.
        if (m_hashes[index] == static_cast<uint32_t>(hash) && Content(index) == content)
            return kFirstTableKey + index;
    }
    return Enter(content, hash);
}

uint32_t RecordClassTable::Enter(std::string_view content, uint64_t hash)
{
    // Each class is charged two slots, because the slots are kept at most half full.
    const size_t needed = content.size() + sizeof(uint64_t) + sizeof(uint32_t) + 2 * sizeof(uint32_t);
    // The count bound keeps kFirstTableKey + index below kUnconfirmed.
    const bool full = BytesHeld() + needed > m_byteLimit || m_offsets.size() >= (kUnconfirmed - kFirstTableKey) / 2;
    if (full) {
        ++m_unconfirmed;
        // The high bits of the hash are folded into the low 31 and the top bit is set: equal
        // contents still get equal keys, but different contents may collide.
        return kUnconfirmed | static_cast<uint32_t>((hash ^ (hash >> 31)) & ~kUnconfirmed);
    }
    const auto index = static_cast<uint32_t>(m_offsets.size());
    m_offsets.push_back(m_arena.size());
    m_hashes.push_back(static_cast<uint32_t>(hash));
    m_arena.insert(m_arena.end(), content.begin(), content.end());
    // Once the table is past half full, Grow re-enters every class, including the one just pushed.
    // For example, the 513th class with 1024 slots gives 1026 > 1024, so the slots double to 2048.
    if (2 * m_offsets.size() > m_slots.size())
        Grow();
    else {
        const size_t mask = m_slots.size() - 1;
        size_t slot = hash & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = index + 1;
    }
    return kFirstTableKey + index;
}

std::string_view RecordClassTable::Content(uint32_t index) const
{
    const uint64_t begin = m_offsets[index];
    // The last class's content runs to the end of the arena.
    const uint64_t end = index + 1 < m_offsets.size() ? m_offsets[index + 1] : m_arena.size();
    return {m_arena.data() + begin, static_cast<size_t>(end - begin)};
}

// Doubles the slots and enters every class again (the newest one included).
void RecordClassTable::Grow()
{
    m_slots.assign(m_slots.size() * 2, 0);
    const size_t mask = m_slots.size() - 1;
    for (uint32_t index = 0; index < m_offsets.size(); ++index) {
        // The hash is recomputed from the content, because m_hashes keeps only its low half.
        const uint64_t hash = std::hash<std::string_view>{}(Content(index));
        size_t slot = hash & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = index + 1;
    }
}

}  // namespace lumo
