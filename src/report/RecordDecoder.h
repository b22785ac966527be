#pragma once
// Decodes records and binds them to the steps of the project the report is
// read against. Binding remembers recent answers by step key, so that a pass
// over millions of records (whose test points repeat) costs a few loads per
// record instead of hash lookups. Not thread-safe: each thread keeps its own.

#include "report/DecodedRecord.h"

#include <array>
#include <cstdint>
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
    const StepBinding& Bind(const MXRecord& record);
    // Every field of the record; dump and performance records are not bound.
    void Decode(RecordNumber number, const MXRecord& record, DecodedRecord& out);

    CRAProfile* Profile() const { return m_profile; }

private:
    struct CacheEntry {
        uint64_t tag = ~uint64_t(0);  // (step key << 1) | numbered
        StepBinding binding;
    };
    static constexpr size_t kCacheSize = 4096;

    void Lookup(const MXRecord& record, bool numbered, StepBinding& out) const;

    CRAProject* m_project = nullptr;
    CRATestEnv* m_env = nullptr;
    CRAProfile* m_profile = nullptr;
    const CMXReportHeader* m_header = nullptr;
    std::unique_ptr<std::array<CacheEntry, kCacheSize>> m_cache;
};

}  // namespace lumo
