/*
 * Keeps the project's environment entries as two parallel lists, names and folders, sharing one
 * index. It also keeps the index of the environment used last (-1 for none) and a default folder
 * that starts as Documents under HOME. Read rebuilds all of this from an archive record and then
 * calls Relocate, which may redirect or drop the current entry.
 */
#include "project/CRAProfileMgr.h"

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "project/ProjectPaths.h"

#include <cstdlib>

namespace lumo {

namespace {
std::string DocumentsFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) + "/Documents" : std::string();
}

void CheckIndex(int64_t index)
{
    if (index < 0)
        throw InvalidArgumentException("environment list index " + std::to_string(index) + " is negative");
}
}  // namespace

CRAProfileMgr::CRAProfileMgr() : m_defaultFolder(DocumentsFolder()) {}

std::string CRAProfileMgr::NameAt(int64_t index) const
{
    CheckIndex(index);
    return size_t(index) < m_names.size() ? m_names[index] : std::string();
}

std::string CRAProfileMgr::FolderAt(int64_t index) const
{
    CheckIndex(index);
    return size_t(index) < m_folders.size() ? m_folders[index] : std::string();
}

bool CRAProfileMgr::NameAndFolderAt(int64_t index, std::string& name, std::string& folder) const
{
    // Unlike NameAt and FolderAt, a negative index returns false instead of throwing, and both
    // outputs stay untouched on failure.
    if (index < 0 || size_t(index) >= m_names.size() || size_t(index) >= m_folders.size())
        return false;
    name = m_names[index];
    folder = m_folders[index];
    return true;
}

void CRAProfileMgr::Add(const std::string& name, const std::string& folder)
{
    // Only the first match is removed, so re-adding a listed folder moves it to the end: folders
    // [A, B] plus b give [A, b].
    for (size_t i = 0; i < m_folders.size(); ++i) {
        if (SamePathIgnoringCase(m_folders[i], folder)) {
            m_folders.erase(m_folders.begin() + i);
            if (i < m_names.size())
                m_names.erase(m_names.begin() + i);
            break;
        }
    }
    m_names.push_back(name);
    m_folders.push_back(folder);
    SetModified(true);
}

void CRAProfileMgr::RemoveAt(int64_t index)
{
    if (index < 0 || size_t(index) >= m_names.size())
        return;
    m_names.erase(m_names.begin() + index);
    if (size_t(index) < m_folders.size())
        m_folders.erase(m_folders.begin() + index);
    // The current index follows the entries: removing index 2 turns current 3 into 2 and current 2
    // into 1, and removing index 0 while 0 is current leaves -1.
    if (m_current >= index)
        --m_current;
    SetModified(true);
}

void CRAProfileMgr::Clear()
{
    m_current = -1;
    m_names.clear();
    m_folders.clear();
    m_defaultFolder = DocumentsFolder();
}

void CRAProfileMgr::CopyFrom(const CRAProfileMgr& other)
{
    m_current = other.m_current;
    m_names = other.m_names;
    m_folders = other.m_folders;
    m_defaultFolder = other.m_defaultFolder;
    SetModified(false);
}

void CRAProfileMgr::Read(ArchiveReader& ar, int version, const std::string& projectFolder)
{
    m_current = ar.ReadInt32();
    m_defaultFolder = ar.ReadString();
    int32_t count = ar.ReadInt32();
    m_names.clear();
    m_folders.clear();
    for (int32_t i = 0; i < count; ++i)
        m_names.push_back(ar.ReadString());
    for (int32_t i = 0; i < count; ++i) {
        std::string folder = ar.ReadString();
        // From file version 197 stored folders are made absolute; older files keep them as read.
        m_folders.push_back(version >= 197 ? MakeAbsolutePath(folder, projectFolder) : folder);
    }
    // Versions 124 to 139 store the default folder again after the lists, and that copy wins;
    // before 124 the first copy is dropped.
    if (version >= 124 && version <= 139)
        m_defaultFolder = ar.ReadString();
    else if (version < 124)
        m_defaultFolder.clear();
    m_defaultFolder = MakeAbsolutePath(m_defaultFolder, projectFolder);
    Relocate();
}

// A project moved together with its environments finds the current one
// under the default folder.
void CRAProfileMgr::Relocate()
{
    if (m_current == -1 || m_current < 0 || size_t(m_current) >= m_folders.size())
        return;
    // With default folder D and current folder X/Env the candidate is D joined with Env, or a
    // backslash followed by Env when D is empty; if HostPathIsFolder accepts it, it replaces the
    // stored folder, otherwise nothing is current.
    std::string name = LastPathComponent(m_folders[m_current]);
    std::string moved = m_defaultFolder.empty() ? "\\" + name : JoinStoredPath(m_defaultFolder, name);
    if (HostPathIsFolder(moved))
        m_folders[m_current] = moved;
    else
        m_current = -1;
}

}  // namespace lumo
