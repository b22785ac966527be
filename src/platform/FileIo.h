#pragma once
// Positioned reads and writes that carry on after short transfers and
// interruptions, so callers see either the whole transfer, the end of the
// file, or a FileException naming the file; files written beside and renamed
// into place; and the file layer's test seam.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumo {

// A path that holds a NUL character names no file (the system would take
// the text before it for the name): throws FileException saying so.
void RefuseNulInPath(const std::string& path);

// Reads up to size bytes at offset; fewer only at the end of the file.
size_t ReadFullyAt(int fd, const std::string& path, uint64_t offset, void* destination, size_t size);
// Writes all size bytes at offset.
void WriteFullyAt(int fd, const std::string& path, uint64_t offset, const void* source, size_t size);

// Replaces the file's contents as one step: the bytes go to a new file in the
// same folder (unnamed while it is written where the system allows it), which
// is synced and then renamed over the path. The old file stays whole until
// the new one is complete, a link planted under the name is replaced, never
// followed, and a failure leaves no temporary file. Throws FileException.
void ReplaceFile(const std::string& path, const void* data, size_t size);
inline void ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    ReplaceFile(path, bytes.data(), bytes.size());
}

// The test seam of the file layer: every read, write and creation of a file
// through this layer (the archives, data and index files, work files, files
// replaced in place) first asks the installed fault. It answers an errno
// value to make the operation fail with it (EIO, ENOSPC), or 0 to go on; it
// may change the file first (cut it short while it is read). Outside tests
// none is installed.
enum class FileOperation { Read, Write, Create };
using FileFault = std::function<int(FileOperation operation, const std::string& path)>;

// Installs a fault while it lives (one at a time).
class ScopedFileFault {
public:
    explicit ScopedFileFault(FileFault fault);
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

private:
    FileFault m_fault;
};

// The errno value the installed fault asks for; 0 to go on.
int FileFaultError(FileOperation operation, const std::string& path);
// Throws the FileException the installed fault asks for, if any.
void CheckFileFault(FileOperation operation, const std::string& path);

}  // namespace lumo
