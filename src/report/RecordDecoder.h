#pragma once
// Decodes records and binds them to the steps of the project the report is
// read against. Binding remembers recent answers by step key, so that a pass
// over millions of records (whose test points repeat) costs a few loads per
// record instead of hash lookups. Not thread-safe: each thread keeps its own.

#include "report/DecodedRecord.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace lumo {

class CMXReportField;
class CMXReportHeader;
class CRAProfile;
class CRAProject;
class CRATestEnv;

class RecordDecoder {
public:
    RecordDecoder() = default;
    RecordDecoder(CRAProject* project, const CMXReportHeader* header);

    // After the project's tables or the report's format type changed.
    void Reset(CRAProject* project, const CMXReportHeader* header);
    void ForgetBindings();

    // Binds a record that names a step (no dump or performance record).
    const StepBinding& Bind(const MXRecord& record) { return Bind(record, CacheTag(record)); }
    // The same with the record's tag computed beforehand, so that a batch
    // can prefetch the cache entries of its records (Prefetch) first.
    const StepBinding& Bind(const MXRecord& record, uint64_t tag)
    {
        CacheEntry& entry = (*m_cache)[Slot(tag)];
        if (entry.tag != tag)
            Miss(record, tag, entry);
        return entry.binding;
    }
    void Prefetch(uint64_t tag) const { __builtin_prefetch(&(*m_cache)[Slot(tag)]); }
    // The binding with a byte the caller keeps beside it: 0 until the caller
    // sets it, and again 0 once the cache entry binds another tag or the
    // bindings are forgotten.
    struct NotedBinding {
        const StepBinding& binding;
        uint8_t& note;
    };
    NotedBinding BindNoted(const MXRecord& record, uint64_t tag)
    {
        CacheEntry& entry = (*m_cache)[Slot(tag)];
        if (entry.tag != tag)
            Miss(record, tag, entry);
        return {entry.binding, entry.note};
    }
    // The record's step key (the bits of bytes 0..7 that name its test
    // point) and its numbered flag: records with the same tag bind alike.
    uint64_t CacheTag(const MXRecord& record) const
    {
        uint64_t key = LoadWord(record, 0) & m_keyMaskLow;
        if (m_keyMaskHigh != 0)  // format 1 keeps the step number in bytes 4..5
            key |= uint64_t(LoadWord(record, 4) & m_keyMaskHigh) << 32;
        return key << 1 | ((record.Byte(m_numberedByte) & m_numberedMask) != 0 ? 1 : 0);
    }

    // Every field of the record; dump and performance records are not bound.
    void Decode(RecordNumber number, const MXRecord& record, DecodedRecord& out);

    CRAProfile* Profile() const { return m_profile; }

private:
    struct CacheEntry {
        uint64_t tag = ~uint64_t(0);  // (step key << 1) | numbered
        StepBinding binding;
        uint8_t note = 0;
    };
    static constexpr size_t kCacheSize = 4096;

    // A 32-bit little-endian word of the record in one load.
    static uint32_t LoadWord(const MXRecord& record, int offset)
    {
        static_assert(std::endian::native == std::endian::little);
        uint32_t word;
        std::memcpy(&word, record.bytes.data() + offset, sizeof word);
        return word;
    }
    // The top 12 bits of a multiplicative hash of the tag.
    static size_t Slot(uint64_t tag) { return static_cast<size_t>((tag * 0x9E3779B97F4A7C15ull) >> 52); }
    void Miss(const MXRecord& record, uint64_t tag, CacheEntry& entry);
    void Lookup(const MXRecord& record, bool numbered, StepBinding& out) const;

    CRAProject* m_project = nullptr;
    CRATestEnv* m_env = nullptr;
    CRAProfile* m_profile = nullptr;
    const CMXReportHeader* m_header = nullptr;
    std::unique_ptr<std::array<CacheEntry, kCacheSize>> m_cache;
    uint32_t m_keyMaskLow = 0;
    uint32_t m_keyMaskHigh = 0;
    int m_numberedByte = 0;
    uint8_t m_numberedMask = 0;
};

}  // namespace lumo
