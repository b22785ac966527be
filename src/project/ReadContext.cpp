/*
 * Throws the UserExceptions that record readers use to stop at a layout or version they cannot
 * read; each message starts with the archive's file name.
 */
#include "project/ReadContext.h"

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"

namespace lumo {

void RefuseOlderLayout(const ReadContext& ctx, const std::string& record)
{
    throw UserException(ctx.ar.FileName() + ": the " + record + " of file version " + std::to_string(ctx.version) +
                        " has an older layout that this program does not read");
}

void RefuseNewerVersion(const ReadContext& ctx, const std::string& record, int version, int newest)
{
    throw UserException(ctx.ar.FileName() + ": the " + record + " has version " + std::to_string(version) +
                        ", newer than this program reads (" + std::to_string(newest) + ")");
}

}  // namespace lumo
