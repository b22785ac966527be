/*
 * Turns a raw record into its RecordClass and collects the dump bytes that follow a step's record.
 * Classify tests the performance, analog notify and dump flags in that order, so a record carrying
 * several of them takes the first. Only records with none of these flags are bound to a step. A
 * paired step is always described by side 0's step, so the records of one pair in both reports
 * build the same class. FollowingData::Feed takes each record after such a step until it returns
 * true.
 */
#include "compare/RecordClass.h"

#include "project/CRAStepSimple.h"
#include "report/CMXReportField.h"
#include "report/CMXReportHeader.h"

#include <algorithm>

namespace lumo {
namespace {

bool NeedsFollowingData(const CRAStepSimple& first, const CRAStepSimple& second)
{
    return (first.FlagWord() & RecordClass::kFollowingDataFlags) != 0 || first.Class() == StepClass::Decision ||
           second.Class() == StepClass::Decision;
}

bool IsLastOfChunk(const CMXReportField& field, const MXRecord& record)
{
    // Chunk indexes start at 0, so with a chunk size of 3, index 2 is the last record.
    return field.DumpChunkIndex(record) + 1 == field.DumpChunkSize(record);
}

}  // namespace

std::array<uint8_t, RecordClass::kDumpBytes> DumpBytes(const CMXReportField& field, const MXRecord& record)
{
    // The array starts zero-filled, so slots past the descriptor's data positions stay 0 and
    // compare alike.
    std::array<uint8_t, RecordClass::kDumpBytes> out{};
    out[0] = field.DumpCountByte(record);
    out[1] = field.DumpChunkSize(record);
    out[2] = field.DumpChunkIndex(record);
    const auto& data = field.DataBytePositions();
    for (size_t i = 0; i < data.size(); ++i)
        out[3 + i] = record.Byte(data[i]);
    return out;
}

// side & 1 folds any side number to 0 or 1.
RecordClassifier::RecordClassifier(CRAProject* project, const CMXReportHeader& header, int side)
    : m_decoder(project, &header), m_field(header.Field()), m_side(side & 1)
{
}

RecordClass RecordClassifier::Classify(const MXRecord& record)
{
    RecordClass out;
    if (m_field.Flag(record, kFlagEntryPerformance)) {
        out.kind = RecordClass::kPerformance;
        return out;
    }
    if (m_field.Flag(record, kFlagEntryAnalogNotify)) {
        out.kind = RecordClass::kAnalogNotify;
        return out;
    }
    if (m_field.Flag(record, kFlagEntryDump)) {
        out.kind = RecordClass::kDump;
        const auto bytes = DumpBytes(m_field, record);
        // Only the first 11 of the 16 bytes are set; the rest stay zero in every dump class.
        std::copy(bytes.begin(), bytes.end(), out.bytes.begin());
        out.byteCount = RecordClass::kDumpBytes;
        return out;
    }
    const CRAStepSimple* step = m_decoder.Bind(record).step;
    if (step == nullptr) {
        out.kind = RecordClass::kUnbound;
        out.bytes = record.bytes;
        out.byteCount = static_cast<uint8_t>(kRecordSize);
        return out;
    }
    const CRAStepSimple* partner = step->MatchedStep();
    // A partner whose own match is some other step counts as no partner.
    if (partner == nullptr || partner->MatchedStep() != step) {
        out.kind = RecordClass::kUnpairedStep;
        out.side = static_cast<uint8_t>(m_side);
        return out;
    }
    const CRAStepSimple& first = m_side == 0 ? *step : *partner;
    const CRAStepSimple& second = m_side == 0 ? *partner : *step;
    out.kind = RecordClass::kPairedStep;
    // Both sides store side 0's step here, so the two records of one pair hold the same pointer.
    out.pair = &first;
    out.flags = step->FlagWord();
    // The second step's flag word is tested as well, so follows comes out the same on whichever
    // side it is computed.
    out.follows = NeedsFollowingData(first, second) || (second.FlagWord() & RecordClass::kFollowingDataFlags) != 0;
    return out;
}

bool FollowingData::Feed(const CMXReportField& field, const MXRecord& record)
{
    if (field.Flag(record, kFlagEntryPerformance))
        return false;
    // Any record that is not a dump record ends the data without adding bytes, and so does a dump
    // record also flagged analog notify.
    if (!field.Flag(record, kFlagEntryDump) || field.Flag(record, kFlagEntryAnalogNotify))
        return true;
    const auto bytes = DumpBytes(field, record);
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    // ++m_records runs only while the chunk has not ended, so the 256th dump record ends the data
    // even without the chunk's last record.
    return IsLastOfChunk(field, record) || ++m_records >= kMaxRecords;
}

}  // namespace lumo
