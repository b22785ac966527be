#include "report/IndexTempFile.h"

#include "platform/Exceptions.h"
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
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t wrote = ::pwrite(m_fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(m_path, errno);
        }
        done += static_cast<size_t>(wrote);
    }
}

size_t IndexTempFile::ReadAt(uint64_t offset, void* data, size_t size) const
{
    auto* bytes = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(m_fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(m_path, errno);
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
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
