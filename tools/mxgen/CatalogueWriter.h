#pragma once
// Writes the catalogue of a test environment's reports in its three forms:
// the catalogue file ".ddt" (version, count, then per report its folder path,
// two times and a comment), the inline form with paths relative to the
// environment's folder (the same entries without a version) and the old
// inline form (count, then per report its path and one time).

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

struct CatalogueEntry {
    std::string path;       // report folder (as stored; relative in the relative form)
    int64_t firstTime = 0;  // seconds since 1970 UTC
    int64_t secondTime = 0;
    std::string comment;
};

inline constexpr int32_t kCatalogueVersion = 107;

// The ".ddt" file; throws when it cannot be written.
void WriteCatalogueFile(const std::string& path, const std::vector<CatalogueEntry>& entries,
                        int32_t version = kCatalogueVersion);
// The current form into an archive (what the ".ddt" file holds).
void WriteCatalogue(lumo::ArchiveWriter& archive, const std::vector<CatalogueEntry>& entries,
                    int32_t version = kCatalogueVersion);
void WriteCatalogueInlineRelative(lumo::ArchiveWriter& archive, const std::vector<CatalogueEntry>& entries);
// Only the path and the first time of each entry are stored.
void WriteCatalogueInlineOld(lumo::ArchiveWriter& archive, const std::vector<CatalogueEntry>& entries);

}  // namespace mxgen
