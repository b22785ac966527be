/*
 * Creates, reads, writes and discards the temporary file behind an index through one owned
 * descriptor; Create drops any file held before, and Remove leaves the object ready for another
 * Create.
 */
#include "report/IndexTempFile.h"

#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/SettingsFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

std::string DefaultIndexTempFolder()
{
    return TemporaryFilesFolder("LocalTemp").value_or(std::string());
}

void IndexTempFile::Create(const std::string& folder, const std::string& name)
{
    Remove();
    // A name with a slash is refused, so the file cannot land outside the chosen folder.
    if (name.find('/') != std::string::npos)
        throw FileException(name + ": an index name cannot name a folder", EINVAL);
    std::string where = folder.empty() ? DefaultIndexTempFolder() : folder;
    // Without a given or default folder, Create throws before creating anything.
    if (where.empty())
        throw FileException("LocalTemp: the folder for temporary files cannot be made", ENOENT);
    OpenedWorkFile file = OpenWorkFile(where, "", name.empty() ? "_.tmp" : name);
    m_path = file.name;
    m_fd = file.fd;
}

void IndexTempFile::WriteAt(uint64_t offset, const void* data, size_t size)
{
    WriteFullyAt(m_fd, m_path, offset, data, size);
}

size_t IndexTempFile::ReadAt(uint64_t offset, void* data, size_t size) const
{
    return ReadFullyAt(m_fd, m_path, offset, data, size);
}

uint64_t IndexTempFile::Size() const
{
    struct stat st;
    // A closed file or a failed fstat reads as 0 bytes rather than throwing.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

void IndexTempFile::Remove()
{
    if (m_fd >= 0)
        ::close(m_fd);  // the file has no name: closing it deletes it
    m_fd = -1;
    m_path.clear();
}

}  // namespace lumo
