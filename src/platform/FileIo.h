#pragma once
// Positioned reads and writes that carry on after short transfers and
// interruptions, so callers see either the whole transfer, the end of the
// file, or a FileException naming the file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {

// Reads up to size bytes at offset; fewer only at the end of the file.
size_t ReadFullyAt(int fd, const std::string& path, uint64_t offset, void* destination, size_t size);
// Writes all size bytes at offset.
void WriteFullyAt(int fd, const std::string& path, uint64_t offset, const void* source, size_t size);

// Replaces the file's contents as a whole: the bytes go to a new file beside
// it, which then takes the file's name, so a failed write (read-only folder,
// full disk) leaves the old file as it was and never a half-written one.
// Keeps the old file's permissions. Throws FileException.
void ReplaceFileContents(const std::string& path, const void* source, size_t size);

}  // namespace lumo
