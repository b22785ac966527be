#include "report/IndexTempFile.h"

#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/SettingsFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lumo {

std::string DefaultIndexTempFolder()
{
    return SettingsPath("LocalTemp", kLumoSubfolder, true).value_or(std::string());
}

void IndexTempFile::Create(const std::string& folder, const std::string& name)
{
    Remove();
    if (name.find('/') != std::string::npos)
        throw FileException(name + ": an index name cannot name a folder", EINVAL);
    std::string where = folder.empty() ? DefaultIndexTempFolder() : folder;
    if (where.empty())
        throw FileException("LocalTemp: the folder for temporary files cannot be made", ENOENT);
    std::string path = CreateWorkFile(where, "", name.empty() ? "_.tmp" : name);
    // The name was made exclusively; open it again for reading and writing,
    // refusing a symlink that might have replaced it since.
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        ::unlink(path.c_str());
        ThrowFileError(path, error);
    }
    m_path = path;
    m_fd = fd;
}

void IndexTempFile::WriteAt(uint64_t offset, const void* data, size_t size)
{
    WriteFullyAt(m_fd, m_path, offset, data, size);
}

size_t IndexTempFile::ReadAt(uint64_t offset, void* data, size_t size) const
{
    return ReadFullyAt(m_fd, m_path, offset, data, size);
}

void IndexTempFile::Remove()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    m_fd = -1;
    m_path.clear();
}

}  // namespace lumo
