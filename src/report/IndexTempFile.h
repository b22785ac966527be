#pragma once
// The temporary file behind an index: "_MX70_WORK_<n><name>" in the program's
// "LocalTemp" folder, with the smallest free n, created exclusively and never
// through a symlink; deleted when the index is closed or destroyed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {

// "LocalTemp" in the program's settings folder (created when missing); empty
// when it cannot be made.
std::string DefaultIndexTempFolder();

class IndexTempFile {
public:
    IndexTempFile() = default;
    ~IndexTempFile() { Remove(); }
    IndexTempFile(const IndexTempFile&) = delete;
    IndexTempFile& operator=(const IndexTempFile&) = delete;

    // Creates the file in the folder (the default folder when empty); an index
    // without a name gets the suffix "_.tmp". Throws FileException.
    void Create(const std::string& folder, const std::string& name);
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

    // Throw FileException on errors; ReadAt returns the bytes read.
    void WriteAt(uint64_t offset, const void* data, size_t size);
    size_t ReadAt(uint64_t offset, void* data, size_t size) const;

    // Closes and deletes the file.
    void Remove();

private:
    std::string m_path;
    int m_fd = -1;
};

}  // namespace lumo
