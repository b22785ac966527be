/*
 * Provides version checks that throw UserException with a message naming the record. It also
 * provides an element-count reader that sends negative counts to the archive's bad-data error
 * instead of turning them into a huge unsigned count.
 */
#include "project/records/RecordReading.h"

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "platform/TextFormat.h"

namespace lumo::records {

void CheckNotNewer(const char* record, int32_t version, int32_t newest)
{
    if (version > newest)
        throw UserException(FormatText("The %s record has version %d; this program reads versions up to %d.",
                                       {record, version, newest}));
}

void RefuseVersion(const char* record, int32_t version)
{
    throw UserException(FormatText("The %s record of version %d has a layout this program does not read.",
                                   {record, version}));
}

uint32_t ReadInt32Count(ArchiveReader& ar, const char* what)
{
    int32_t count = ar.ReadInt32();
    if (count < 0)
        ar.ThrowBadData(FormatText("negative %s count %d", {what, count}));
    // Non-negative counts, up to 2^31 - 1, convert unchanged.
    return static_cast<uint32_t>(count);
}

}  // namespace lumo::records
