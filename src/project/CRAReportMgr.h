#pragma once
// The catalogue of the test reports recorded in one test environment: per
// report the path of its folder, two times, a comment and two reserved words,
// in parallel arrays of equal length. Stored in three archive forms: the
// catalogue file ".ddt" (current form, with a version), inline in older
// environment records (one time, no comment) and inline with paths relative
// to the environment's folder. Every operation holds the catalogue's lock, so
// that a list that paints entries by index never sees the arrays half-updated.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class ArchiveReader;
class ArchiveWriter;

struct CatalogueEntry {
    std::string path;      // the report folder, as stored
    int64_t firstTime = 0;  // seconds since 1970 UTC; shown as the report's date
    int64_t secondTime = 0;  // kept and written back
    std::string comment;
};

// One row of the report selection.
struct CatalogueRow {
    std::string date;     // first time, "%Y-%m-%d %H:%M:%S" in local time
    std::string name;     // the report folder's name without extension
    std::string comment;
};

class CRAReportMgr {
public:
    static constexpr int32_t kVersion = 107;

    void Clear();
    size_t Count() const;
    // False when the index is not below the count.
    bool GetEntry(size_t index, std::string& path, int64_t& firstTime, int64_t& secondTime,
                  std::string& comment) const;
    // Throws InvalidArgumentException when the index is not below the count.
    CatalogueEntry Entry(size_t index) const;
    uint32_t Mark(size_t index) const;
    uint8_t EntryFlag(size_t index) const;
    void AddEntry(const CatalogueEntry& entry);
    // Throws InvalidArgumentException when the index is not below the count.
    void RemoveEntry(size_t index);

    // The current form: reading clears first; a version above 107 sets the
    // newer-file flag and throws UserException. Archive errors pass through.
    void Serialize(ArchiveReader& archive);
    // Writes the current form; clears the changed flag unless kept.
    void Serialize(ArchiveWriter& archive);
    // The form inside older environment records: count, then path and one
    // time per entry (taken as both times, with an empty comment).
    void LoadOldInlineForm(ArchiveReader& archive);
    // The inline form whose paths may be relative to the environment's
    // folder. Never throws: on an archive error it returns false, keeping
    // the entries read so far.
    bool LoadRelativeInlineForm(const std::string& baseFolder, ArchiveReader& archive);

    // Re-points entries that lie in another folder than the catalogue file
    // into the catalogue's folder (a catalogue copied or moved together with
    // its reports); true when any entry changed. An entry whose report exists
    // where it is stored while nothing of that name is in the catalogue's
    // folder stays as it is.
    bool Relocate(const std::string& catalogueFilePath);
    // Removes every entry whose report folder does not exist; returns how many.
    size_t RemoveMissingReports();

    // The report selection for an environment: reads "<folder>\<name>.ddt",
    // relocates it, drops missing reports and returns one row per entry left.
    // Archive and file errors pass through (the list stays empty).
    std::vector<CatalogueRow> OpenForSelection(const std::string& environmentFolder,
                                               const std::string& environmentName);

    bool Changed() const;
    void SetKeepChanged(bool keep);

private:
    void ClearLocked();
    void AppendLocked(CatalogueEntry entry);
    void CheckIndex(size_t index) const;

    mutable std::recursive_mutex m_lock;
    std::vector<std::string> m_paths;
    std::vector<int64_t> m_firstTimes;
    std::vector<int64_t> m_secondTimes;
    std::vector<std::string> m_comments;
    std::vector<uint32_t> m_marks;
    std::vector<uint8_t> m_flags;
    bool m_changed = false;
    bool m_keepChanged = false;
};

// "%Y-%m-%d %H:%M:%S" in local time.
std::string FormatCatalogueTime(int64_t seconds);

}  // namespace lumo
