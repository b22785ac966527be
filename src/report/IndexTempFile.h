#pragma once
// The temporary file behind an index: created exclusively, never through a
// symlink, as "_MX70_WORK_<n><name>" in the program's "LocalTemp" folder with
// the smallest free n, and its name removed at once: the file lives while the
// index has it open and nothing is left behind however the process ends.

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
    // The name the file was created under (it has none since), for messages.
    const std::string& Path() const { return m_path; }
    // Bytes in the file; 0 while none is open.
    uint64_t Size() const;

    // Throw FileException on errors; ReadAt returns the bytes read.
    void WriteAt(uint64_t offset, const void* data, size_t size);
    size_t ReadAt(uint64_t offset, void* data, size_t size) const;

    // Closes the file, which deletes it.
    void Remove();

private:
    std::string m_path;
    int m_fd = -1;
};

}  // namespace lumo
