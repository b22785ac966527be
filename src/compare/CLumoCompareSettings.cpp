/*
 * Reads and writes the comparison thresholds and colours as a fixed sequence of archive fields,
 * and grades a measurement difference against them by comparing an unsigned difference with signed
 * limits.
 */
#include "compare/CLumoCompareSettings.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

namespace {

// A negative small limit never matches, because no difference is at most a negative number. A
// large limit of 0 or below matches every difference.
bool AtMost(uint64_t value, int32_t limit) { return limit >= 0 && value <= static_cast<uint64_t>(limit); }
bool AtLeast(uint64_t value, int32_t limit) { return limit <= 0 || value >= static_cast<uint64_t>(limit); }

}  // namespace

void CLumoCompareSettings::Read(ArchiveReader& ar)
{
    ar.ReadInt32();  // version: every version is read alike
    markSmall = ar.ReadBool();
    smallLimit = ar.ReadInt32();
    smallColor = ar.ReadUInt32();
    markLarge = ar.ReadBool();
    largeLimit = ar.ReadInt32();
    largeColor = ar.ReadUInt32();
}

void CLumoCompareSettings::Write(ArchiveWriter& ar) const
{
    ar.WriteInt32(kRecordVersion);
    ar.WriteBool(markSmall);
    ar.WriteInt32(smallLimit);
    ar.WriteUInt32(smallColor);
    ar.WriteBool(markLarge);
    ar.WriteInt32(largeLimit);
    ar.WriteUInt32(largeColor);
}

CLumoCompareSettings::DifferenceGrade CLumoCompareSettings::Grade(uint64_t difference) const
{
    // Small is tested first, so when the two ranges overlap a difference grades small.
    if (markSmall && AtMost(difference, smallLimit))
        return kSmall;
    if (markLarge && AtLeast(difference, largeLimit))
        return kLarge;
    return kNone;
}

uint64_t CLumoCompareSettings::Difference(int64_t value1, int64_t value2)
{
    // Subtracting in uint64_t keeps the full magnitude: INT64_MAX and -1 give 2^63 without signed
    // overflow.
    return value1 >= value2 ? static_cast<uint64_t>(value1) - static_cast<uint64_t>(value2)
                            : static_cast<uint64_t>(value2) - static_cast<uint64_t>(value1);
}

}  // namespace lumo
