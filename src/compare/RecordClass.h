#pragma once
// What a record stands for in the record difference of two reports. Records
// are compared by meaning, not by bytes: two records of the two reports are
// equal exactly when their classes are equal and, for a step whose data
// follow its record, the data that follow are equal too.
//
//   performance records     all alike
//   analog notify records   all alike
//   dump records            alike when count, chunk size, chunk index and the
//                           eight data bytes agree
//   other records           bound to their step in their own report's
//                           project: alike when the steps are each other's
//                           matched step with the same flag word; a record
//                           that names no step is alike only to the same
//                           16 bytes that name no step either
//   unreadable records      alike
//
// Unlike a comparison that looks at one side first, every rule here is
// symmetric, so that a class can be computed for each record on its own.

#include "report/CMXReportField.h"
#include "report/MXRecord.h"
#include "report/RecordDecoder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumo {

class CMXReportField;
class CMXReportHeader;
class CRAProject;
class CRAStepSimple;

struct RecordClass {
    enum Kind : uint8_t {
        kUnreadable,
        kPerformance,
        kAnalogNotify,
        kDump,
        kUnbound,        // names no step of its project: compared by its bytes
        kPairedStep,     // a step with a matched step in the other project
        kUnpairedStep,   // a step without one: equal to nothing of the other report
    };
    // Flag-word bits of steps whose data follow their record.
    static constexpr uint16_t kFollowingDataFlags = 0x0200 | 0x0800;
    static constexpr int kDumpBytes = 11;  // count, chunk size, chunk index, 8 data bytes

    Kind kind = kUnreadable;
    uint8_t side = 0;                       // unpaired steps: 0 first report, 1 second
    uint16_t flags = 0;                     // paired steps: the step's flag word
    bool follows = false;                   // paired steps: the following data count too
    const CRAStepSimple* pair = nullptr;    // paired steps: the first report's step of the pair
    std::array<uint8_t, 16> bytes{};        // dump: its 11 bytes; unbound: the record
    uint8_t byteCount = 0;

    bool operator==(const RecordClass&) const = default;
};

// The count, chunk size, chunk index and data bytes of a dump record, read
// with the report's own descriptor.
std::array<uint8_t, RecordClass::kDumpBytes> DumpBytes(const CMXReportField& field, const MXRecord& record);

// Classifies the records of one report (side 0 for the first, 1 for the
// second) against its own project. Not thread-safe.
class RecordClassifier {
public:
    RecordClassifier(CRAProject* project, const CMXReportHeader& header, int side);

    RecordClass Classify(const MXRecord& record);
    // Whether the record names a step (it is no performance, analog notify
    // or dump record); such records with the same tag classify alike when
    // their step is found.
    bool NamesStep(const MXRecord& record) const
    {
        return !m_field.Flag(record, kFlagEntryPerformance) && !m_field.Flag(record, kFlagEntryAnalogNotify) &&
               !m_field.Flag(record, kFlagEntryDump);
    }
    uint64_t StepTag(const MXRecord& record) const { return m_decoder.CacheTag(record); }
    const CMXReportField& Field() const { return m_field; }
    int Side() const { return m_side; }

private:
    RecordDecoder m_decoder;
    const CMXReportField& m_field;
    int m_side;
};

// The data that follow a step's record: the dump records after it (records
// of performance are passed over) up to the last record of the chunk. The
// data end early at any other record, at an unreadable record or at the end
// of the report, and after kMaxRecords dump records (a chunk holds at most
// 255), so a damaged report cannot make them run on. Two steps' following
// data are equal exactly when their bytes are.
class FollowingData {
public:
    static constexpr int kMaxRecords = 256;

    void Clear()
    {
        m_bytes.clear();
        m_records = 0;
    }
    // Takes the next record after the step's; true once the data ended.
    bool Feed(const CMXReportField& field, const MXRecord& record);
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    int m_records = 0;
};

}  // namespace lumo
