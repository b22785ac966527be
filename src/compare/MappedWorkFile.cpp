#include "compare/MappedWorkFile.h"

#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/SettingsFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace lumo {

namespace {

// Takes the file's space on disk now: pages of a sparse mapping that find
// the disk full would end the process when written; a full disk must be an
// error here instead. File systems that cannot reserve space get a sparse
// file.
int Reserve(int fd, const std::string& path, uint64_t bytes)
{
    if (int injected = FileFaultError(FileOperation::Write, path); injected != 0)
        return injected;
    if (::fallocate(fd, 0, 0, static_cast<off_t>(bytes)) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    return ::ftruncate(fd, static_cast<off_t>(bytes)) == 0 ? 0 : errno;
}

}  // namespace

MappedWorkFile::MappedWorkFile(const std::string& folder, const std::string& name, uint64_t bytes)
{
    OpenedWorkFile file = OpenWorkFile(folder, std::string(), name);
    m_path = file.name;
    m_fd = file.fd;
    int error = bytes > 0 ? Reserve(m_fd, m_path, bytes) : 0;
    if (error == 0 && bytes > 0) {
        void* data = ::mmap(nullptr, static_cast<size_t>(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        if (data == MAP_FAILED)
            error = errno;
        else {
            m_data = data;
            m_bytes = bytes;
        }
    }
    if (error != 0) {
        const std::string path = m_path;
        Release();
        ThrowFileError(path, error);
    }
}

MappedWorkFile::~MappedWorkFile()
{
    Release();
}

MappedWorkFile::MappedWorkFile(MappedWorkFile&& other) noexcept
    : m_path(std::exchange(other.m_path, std::string())),
      m_data(std::exchange(other.m_data, nullptr)),
      m_bytes(std::exchange(other.m_bytes, 0)),
      m_fd(std::exchange(other.m_fd, -1))
{
}

MappedWorkFile& MappedWorkFile::operator=(MappedWorkFile&& other) noexcept
{
    if (this != &other) {
        Release();
        m_path = std::exchange(other.m_path, std::string());
        m_data = std::exchange(other.m_data, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void MappedWorkFile::Release()
{
    if (m_data != nullptr)
        ::munmap(m_data, static_cast<size_t>(m_bytes));
    m_data = nullptr;
    m_bytes = 0;
    if (m_fd >= 0)
        ::close(m_fd);  // the file has no name: closing it deletes it
    m_fd = -1;
    m_path.clear();
}

std::string WorkFileFolder()
{
    std::optional<std::string> path = TemporaryFilesFolder(std::string());
    if (!path)
        throw FileException(SettingsFolderPath() + ": the work folder cannot be made", ENOENT);
    return *path;
}

}  // namespace lumo
