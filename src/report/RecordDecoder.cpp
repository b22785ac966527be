/*
 * Decodes 16-byte records into DecodedRecord and binds the ones that name a step to the project's
 * profile, steps, functions and sources. Reset reads the field descriptor once to find the bits of
 * the step key and the numbered flag, so that CacheTag needs only masks. Bind hashes that tag into
 * a 4096-entry cache, and only a miss runs Lookup against the project. Reset, or the constructor
 * that takes a project and header, must run before any Bind, because ForgetBindings allocates the
 * cache there.
 */
#include "report/RecordDecoder.h"

#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "platform/Exceptions.h"
#include "report/CMXReportHeader.h"

namespace lumo {
RecordDecoder::RecordDecoder(CRAProject* project, const CMXReportHeader* header)
{
    Reset(project, header);
}

void RecordDecoder::Reset(CRAProject* project, const CMXReportHeader* header)
{
    m_project = project;
    m_header = header;
    m_env = project != nullptr ? project->FirstTestEnv() : nullptr;
    m_profile = m_env != nullptr ? m_env->FirstProfile() : nullptr;
    // The descriptor's key masks and numbered flag, read off a record with
    // every bit set, so the cache tag is computed without calls.
    MXRecord ones;
    ones.bytes.fill(0xFF);
    const CMXReportField& field = header->Field();
    uint64_t masks = field.StepKey(ones);
    m_keyMaskLow = static_cast<uint32_t>(masks);
    m_keyMaskHigh = static_cast<uint32_t>(masks >> 32);
    // The first byte that sets the numbered flag on its own wins. Then each single bit of that
    // byte is tested, and the highest bit that alone sets the flag becomes m_numberedMask.
    for (int byte = 0; byte < static_cast<int>(kRecordSize); ++byte) {
        MXRecord probe;
        probe.bytes[static_cast<size_t>(byte)] = 0xFF;
        if (field.IsNumbered(probe)) {
            m_numberedByte = byte;
            for (uint8_t bit = 1; bit != 0; bit = static_cast<uint8_t>(bit << 1)) {
                probe.bytes[static_cast<size_t>(byte)] = bit;
                if (field.IsNumbered(probe))
                    m_numberedMask = bit;
            }
            break;
        }
    }
    ForgetBindings();
}

void RecordDecoder::ForgetBindings()
{
    // The cache is allocated once and reused across Resets.
    if (!m_cache)
        m_cache = std::make_unique<std::array<CacheEntry, kCacheSize>>();
    // All-ones tags make the next Bind of any other tag miss and look the record up again.
    for (CacheEntry& entry : *m_cache)
        entry.tag = ~uint64_t(0);
}

void RecordDecoder::Miss(const MXRecord& record, uint64_t tag, CacheEntry& entry)
{
    // The binding is cleared first, because Lookup returns early and leaves the fields it did not
    // reach at their defaults. The note is zeroed as BindNoted promises.
    entry.binding = StepBinding{};
    Lookup(record, (tag & 1) != 0, entry.binding);
    entry.tag = tag;
    entry.note = 0;
}

void RecordDecoder::Lookup(const MXRecord& record, bool numbered, StepBinding& out) const
{
    const CMXReportField& field = m_header->Field();
    try {
        // A numbered record's step field is a test point number, resolved through the profile. The
        // source key comes from the profile's test point table, or else from the step's function.
        if (numbered) {
            out.testPoint = TestPointNumber(field.StepNumber(record));
            if (m_profile == nullptr)
                return;
            out.step = m_profile->FindStepByTestPoint(out.testPoint);
            if (out.step == nullptr)
                return;
            out.stepNumber = out.step->Number();
            out.function = out.step->Function();
            if (!m_profile->SourceKeyOfTestPoint(out.testPoint, out.sourceKey) && out.function != nullptr)
                out.sourceKey = out.function->Key();
        } else {
            // Here the step field is a step number within the source that the source number names.
            out.stepNumber = StepNumber(field.StepNumber(record));
            if (m_project == nullptr)
                return;
            out.sourceKey = m_project->ComposeSourceKey(SourceNumber(field.SourceNumber(record)));
            if (m_profile == nullptr)
                return;
            out.step = m_profile->FindStep(out.sourceKey, out.stepNumber);
            out.function = out.step != nullptr ? out.step->Function() : nullptr;
        }
        if (m_env != nullptr)
            out.source = m_env->SourceByKey(out.sourceKey);
    } catch (const InvalidArgumentException&) {
        // A stale step position in the model: the record names nothing.
        out.step = nullptr;
        out.function = nullptr;
    }
}

// Dump and performance records return before the time stamp and binding are filled, so their timed
// flag stays false and their binding stays empty.
void RecordDecoder::Decode(RecordNumber number, const MXRecord& record, DecodedRecord& out)
{
    const CMXReportField& field = m_header->Field();
    out = DecodedRecord{};
    out.number = number;
    out.raw = record;
    out.kind = field.Kind(record);
    out.core = field.CoreNumber(record);
    out.sourceNumber = SourceNumber(field.SourceNumber(record));
    out.stepField = StepNumber(field.StepNumber(record));
    out.dataWord = field.DataWord(record);
    out.stepKey = field.StepKey(record);
    // Format 1 keeps the inputs in byte 3 and the other formats in byte 5; only the upper nibble
    // is kept, so 0xA7 gives 0xA0.
    out.digitalInputs = static_cast<uint8_t>(record.Byte(field.FormatType() == 1 ? 3 : 5) & 0xF0);
    out.analog1 = record.Byte(6);
    out.analog2 = field.SecondAnalogInput(record);
    switch (out.kind) {
    case RecordKind::Dump:
        out.dump = ReadDumpPart(field, record);
        return;
    case RecordKind::Performance: {
        uint32_t override = m_header->PerformancePeriodOverride();
        // A header override of 1 or more replaces the period stored in the record.
        out.period = override >= 1 ? override : record.Word32(0);
        out.idleCount = record.Word32(8);
        out.loadPercent = PerformanceLoad(out.period, out.idleCount, m_header->PerformanceScale());
        return;
    }
    default:
        break;
    }
    out.timed = true;
    out.timeStamp = record.TimeStamp();
    out.numbered = field.IsNumbered(record);
    if (out.kind == RecordKind::Event)
        out.eventNumber = EventNumberOf(field, record);
    out.binding = Bind(record);
    // A numbered record bound to a step takes the key built from its bound source key and step
    // number, not the one read from its test point.
    if (out.numbered && out.binding.step != nullptr)
        out.stepKey = field.StepKey(out.binding.sourceKey.Value(), out.binding.stepNumber.Value());
}

}  // namespace lumo
