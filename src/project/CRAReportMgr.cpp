/*
 * Keeps the report catalogue as parallel arrays, with each public call taking the recursive lock
 * and the *Locked helpers doing the work for callers that already hold it. Entries enter through
 * AddEntry or one of three loaders, each of which clears first and then appends. RemoveEntry
 * erases the same index from all six arrays, so their lengths stay equal. OpenForSelection chains
 * the pieces: build the catalogue path, read it, relocate entries, drop missing reports and format
 * rows. Clear, AddEntry and RemoveEntry set m_changed, while loading and writing clear it.
 */
#include "project/CRAReportMgr.h"

#include "project/NewerFileFlag.h"
#include "project/StoredPath.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "platform/HostPath.h"

#include <cerrno>
#include <ctime>

namespace lumo {
namespace {

int32_t ReadEntryCount(ArchiveReader& archive)
{
    int32_t count = archive.ReadInt32();
    if (count < 0)
        archive.ThrowBadData("a negative report count");
    return count;
}

}  // namespace

std::string FormatCatalogueTime(int64_t seconds)
{
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // When the time cannot be converted, an empty date is returned instead of text.
    if (!::localtime_r(&time, &local))
        return {};
    char text[64];
    // strftime returns the number of characters written, so only those become the string.
    size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

void CRAReportMgr::ClearLocked()
{
    m_paths.clear();
    m_firstTimes.clear();
    m_secondTimes.clear();
    m_comments.clear();
    m_marks.clear();
    m_flags.clear();
    // Clearing counts as a change. The loaders, which also call this, reset the flag only after
    // reading succeeds, so a load that throws leaves it set.
    m_changed = true;
}

// Marks and flags are not stored in any archive form, so every appended entry starts with both at
// zero. The changed flag is left to the caller.
void CRAReportMgr::AppendLocked(CatalogueEntry entry)
{
    m_paths.push_back(std::move(entry.path));
    m_firstTimes.push_back(entry.firstTime);
    m_secondTimes.push_back(entry.secondTime);
    m_comments.push_back(std::move(entry.comment));
    m_marks.push_back(0);
    m_flags.push_back(0);
}

void CRAReportMgr::CheckIndex(size_t index) const
{
    // Shared by Entry, Mark, EntryFlag and RemoveEntry. GetEntry does its own check and returns
    // false instead of throwing.
    if (index >= m_paths.size())
        throw InvalidArgumentException("report catalogue: entry " + std::to_string(index) + " of " +
                                       std::to_string(m_paths.size()));
}

void CRAReportMgr::Clear()
{
    std::lock_guard lock(m_lock);
    ClearLocked();
}

size_t CRAReportMgr::Count() const
{
    std::lock_guard lock(m_lock);
    return m_paths.size();
}

bool CRAReportMgr::GetEntry(size_t index, std::string& path, int64_t& firstTime, int64_t& secondTime,
                            std::string& comment) const
{
    std::lock_guard lock(m_lock);
    if (index >= m_paths.size())
        return false;
    path = m_paths[index];
    firstTime = m_firstTimes[index];
    secondTime = m_secondTimes[index];
    comment = m_comments[index];
    return true;
}

CatalogueEntry CRAReportMgr::Entry(size_t index) const
{
    std::lock_guard lock(m_lock);
    CheckIndex(index);
    return {m_paths[index], m_firstTimes[index], m_secondTimes[index], m_comments[index]};
}

uint32_t CRAReportMgr::Mark(size_t index) const
{
    std::lock_guard lock(m_lock);
    CheckIndex(index);
    return m_marks[index];
}

uint8_t CRAReportMgr::EntryFlag(size_t index) const
{
    std::lock_guard lock(m_lock);
    CheckIndex(index);
    return m_flags[index];
}

void CRAReportMgr::AddEntry(const CatalogueEntry& entry)
{
    std::lock_guard lock(m_lock);
    AppendLocked(entry);
    m_changed = true;
}

void CRAReportMgr::RemoveEntry(size_t index)
{
    std::lock_guard lock(m_lock);
    CheckIndex(index);
    // The same index is erased from each of the six arrays, so entry i stays aligned across them.
    auto at = [index](auto& array) { array.erase(array.begin() + static_cast<ptrdiff_t>(index)); };
    at(m_paths);
    at(m_firstTimes);
    at(m_secondTimes);
    at(m_comments);
    at(m_marks);
    at(m_flags);
    m_changed = true;
}

void CRAReportMgr::Serialize(ArchiveReader& archive)
{
    std::lock_guard lock(m_lock);
    ClearLocked();
    int32_t version = archive.ReadInt32();
    if (version > kVersion) {
        SetNewerFileFlag();
        throw UserException(archive.FileName() + ": the report catalogue was written by a newer version");
    }
    // The count is read after the version, and a negative count throws through ReadEntryCount.
    int32_t count = ReadEntryCount(archive);
    for (int32_t i = 0; i < count; ++i) {
        CatalogueEntry entry;
        entry.path = archive.ReadString();
        entry.firstTime = archive.ReadTime();
        entry.secondTime = archive.ReadTime();
        entry.comment = archive.ReadString();
        AppendLocked(std::move(entry));
    }
    m_changed = false;
}

void CRAReportMgr::Serialize(ArchiveWriter& archive)
{
    std::lock_guard lock(m_lock);
    archive.WriteInt32(kVersion);
    archive.WriteInt32(static_cast<int32_t>(m_paths.size()));
    for (size_t i = 0; i < m_paths.size(); ++i) {
        archive.WriteString(m_paths[i]);
        archive.WriteTime(m_firstTimes[i]);
        archive.WriteTime(m_secondTimes[i]);
        archive.WriteString(m_comments[i]);
    }
    // With m_keepChanged set, a write leaves the changed state as it was.
    if (!m_keepChanged)
        m_changed = false;
}

void CRAReportMgr::LoadOldInlineForm(ArchiveReader& archive)
{
    std::lock_guard lock(m_lock);
    ClearLocked();
    int32_t count = ReadEntryCount(archive);
    for (int32_t i = 0; i < count; ++i) {
        CatalogueEntry entry;
        entry.path = archive.ReadString();
        entry.firstTime = archive.ReadTime();
        // This form has one time per entry, so it is copied into both; the comment stays empty.
        entry.secondTime = entry.firstTime;
        AppendLocked(std::move(entry));
    }
    m_changed = false;
}

bool CRAReportMgr::LoadRelativeInlineForm(const std::string& baseFolder, ArchiveReader& archive)
{
    std::lock_guard lock(m_lock);
    ClearLocked();
    // Only PlatformException is caught. Entries appended before the failure remain, and m_changed
    // stays set from ClearLocked.
    try {
        int32_t count = ReadEntryCount(archive);
        for (int32_t i = 0; i < count; ++i) {
            CatalogueEntry entry;
            entry.path = ResolveRelativeStoredPath(baseFolder, archive.ReadString());
            entry.firstTime = archive.ReadTime();
            entry.secondTime = archive.ReadTime();
            entry.comment = archive.ReadString();
            AppendLocked(std::move(entry));
        }
    } catch (const PlatformException&) {
        return false;
    }
    m_changed = false;
    return true;
}

bool CRAReportMgr::Relocate(const std::string& catalogueFilePath)
{
    std::lock_guard lock(m_lock);
    StoredPathParts catalogue = SplitStoredPath(catalogueFilePath);
    std::string folder = catalogue.drive + catalogue.directory;
    bool changed = false;
    for (std::string& path : m_paths) {
        StoredPathParts entry = SplitStoredPath(path);
        // Entries already in the catalogue file's folder are left alone.
        if (SameStoredFolder(entry.drive + entry.directory, folder))
            continue;
        // The same name and extension placed in the catalogue's folder; for example "D:\old\rep1"
        // with catalogue "E:\env\x.ddt" becomes "E:\env\rep1".
        std::string moved = folder + entry.name + entry.extension;
        // Reports kept outside the environment's folder stay where they are.
        if (HostPathExists(path) && !HostPathExists(moved))
            continue;
        path = moved;
        changed = true;
    }
    return changed;
}

size_t CRAReportMgr::RemoveMissingReports()
{
    std::lock_guard lock(m_lock);
    size_t removed = 0;
    // i advances only when the entry is kept, because RemoveEntry shifts the next entry into slot
    // i. RemoveEntry takes m_lock again, which the recursive mutex allows.
    for (size_t i = 0; i < m_paths.size();) {
        if (HostPathExists(m_paths[i])) {
            ++i;
        } else {
            RemoveEntry(i);
            ++removed;
        }
    }
    return removed;
}

std::vector<CatalogueRow> CRAReportMgr::OpenForSelection(const std::string& environmentFolder,
                                                         const std::string& environmentName)
{
    std::lock_guard lock(m_lock);
    ClearLocked();
    std::string stored = environmentFolder;
    // A folder given as a local path keeps its separator.
    bool localForm = stored.find('\\') == std::string::npos && stored.find('/') != std::string::npos;
    if (!stored.empty() && stored.back() != '\\' && stored.back() != '/')
        stored += localForm ? "/" : "\\";
    stored += environmentName + ".ddt";
    std::string local = LocalPath(stored);
    // An empty local path is reported as a missing file.
    if (local.empty())
        ThrowFileError(stored, ENOENT);
    ArchiveReader archive(local);
    // Serialize, Relocate and RemoveMissingReports each lock m_lock again under the lock already
    // held here; this works because the mutex is recursive.
    Serialize(archive);
    Relocate(stored);
    RemoveMissingReports();
    std::vector<CatalogueRow> rows;
    for (size_t i = 0; i < m_paths.size(); ++i)
        rows.push_back({FormatCatalogueTime(m_firstTimes[i]), SplitStoredPath(m_paths[i]).name, m_comments[i]});
    return rows;
}

bool CRAReportMgr::Changed() const
{
    std::lock_guard lock(m_lock);
    return m_changed;
}

void CRAReportMgr::SetKeepChanged(bool keep)
{
    std::lock_guard lock(m_lock);
    m_keepChanged = keep;
}

}  // namespace lumo
