#pragma once
// A work file "_MX70_WORK_<n><name>" in a work folder, sized on creation and
// mapped into memory for reading and writing. The pages live in the file, so
// the system can write them out and drop them under memory pressure. The
// file's name is removed as soon as it is made: it is gone with the object,
// and nothing is left behind however the process ends.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lumo {

class MappedWorkFile {
public:
    MappedWorkFile() = default;
    // Makes the file with the smallest free number; throws FileException
    // (with the path) when it cannot be made, its space taken on disk, or
    // mapped.
    MappedWorkFile(const std::string& folder, const std::string& name, uint64_t bytes);
    ~MappedWorkFile();
    MappedWorkFile(MappedWorkFile&& other) noexcept;
    MappedWorkFile& operator=(MappedWorkFile&& other) noexcept;
    MappedWorkFile(const MappedWorkFile&) = delete;
    MappedWorkFile& operator=(const MappedWorkFile&) = delete;

    template <class T>
    std::span<T> As()
    {
        return {static_cast<T*>(m_data), static_cast<size_t>(m_bytes / sizeof(T))};
    }
    const std::string& Path() const { return m_path; }
    uint64_t Size() const { return m_bytes; }
    // Unmaps and closes the file, which deletes it.
    void Release();

private:
    std::string m_path;
    void* m_data = nullptr;
    uint64_t m_bytes = 0;
    int m_fd = -1;
};

// The folder of the record difference's work files: the program's settings
// folder, created when missing. Throws FileException when it cannot be made.
std::string WorkFileFolder();

}  // namespace lumo
