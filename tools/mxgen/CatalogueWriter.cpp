/*
 * Serializes catalogue entries into an ArchiveWriter in three layouts. The current form writes a
 * version and then the count followed by each entry's path, two times and comment. The relative
 * inline form writes the same without a version, and the old form writes only each entry's path
 * and first time. WriteCatalogueFile opens the archive at a path, writes the current form and
 * closes it.
 */
#include "mxgen/CatalogueWriter.h"

#include "platform/ArchiveWriter.h"

namespace mxgen {
namespace {

void WriteEntries(lumo::ArchiveWriter& archive, const std::vector<CatalogueEntry>& entries)
{
    // The count comes first and is narrowed to int32, so readers know how many entries follow.
    archive.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const CatalogueEntry& entry : entries) {
        archive.WriteString(entry.path);
        archive.WriteInt64(entry.firstTime);
        archive.WriteInt64(entry.secondTime);
        archive.WriteString(entry.comment);
    }
}

}  // namespace

void WriteCatalogue(lumo::ArchiveWriter& archive, const std::vector<CatalogueEntry>& entries, int32_t version)
{
    archive.WriteInt32(version);
    WriteEntries(archive, entries);
}

void WriteCatalogueFile(const std::string& path, const std::vector<CatalogueEntry>& entries, int32_t version)
{
    lumo::ArchiveWriter archive(path);
    WriteCatalogue(archive, entries, version);
    archive.Close();
}

void WriteCatalogueInlineRelative(lumo::ArchiveWriter& archive, const std::vector<CatalogueEntry>& entries)
{
    WriteEntries(archive, entries);
}

void WriteCatalogueInlineOld(lumo::ArchiveWriter& archive, const std::vector<CatalogueEntry>& entries)
{
    archive.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const CatalogueEntry& entry : entries) {
        archive.WriteString(entry.path);
        archive.WriteInt64(entry.firstTime);
    }
}

}  // namespace mxgen
