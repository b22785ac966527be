#pragma once
// The project's list of test environments on disk: names and folders in
// parallel, the environment used last and the folder where the host creates
// new environments.

#include "project/CRAObject.h"

#include <string>
#include <vector>

namespace lumo {

class ArchiveReader;

class CRAProfileMgr : public CRAObject {
public:
    CRAProfileMgr();

    int32_t CurrentIndex() const { return m_current; }
    void SetCurrentIndex(int32_t index) { m_current = index; }
    size_t Count() const { return m_names.size(); }
    // Empty beyond the end; a negative index is an invalid-argument error.
    std::string NameAt(int64_t index) const;
    std::string FolderAt(int64_t index) const;
    bool NameAndFolderAt(int64_t index, std::string& name, std::string& folder) const;
    // Replaces an entry of the same folder (compared without case), then appends.
    void Add(const std::string& name, const std::string& folder);
    // Ignored outside the list; lowers the current index at or above it.
    void RemoveAt(int64_t index);
    const std::string& DefaultFolder() const { return m_defaultFolder; }
    void SetDefaultFolder(std::string folder) { m_defaultFolder = std::move(folder); }
    void Clear();
    // The same entries, current index and default folder; not modified.
    void CopyFrom(const CRAProfileMgr& other);

    // The environment list record; stored folders are made absolute against
    // the project folder, then the current environment is relocated.
    void Read(ArchiveReader& ar, int version, const std::string& projectFolder);

private:
    void Relocate();

    int32_t m_current = -1;
    std::vector<std::string> m_names;
    std::vector<std::string> m_folders;
    std::string m_defaultFolder;
};

}  // namespace lumo
