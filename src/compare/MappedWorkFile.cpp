#include "compare/MappedWorkFile.h"

#include "platform/Exceptions.h"
#include "platform/SettingsFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace lumo {

MappedWorkFile::MappedWorkFile(const std::string& folder, const std::string& name, uint64_t bytes)
{
    m_path = CreateWorkFile(folder, std::string(), name);
    m_fd = ::open(m_path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    int error = m_fd < 0 ? errno : 0;
    if (error == 0 && bytes > 0 && ::ftruncate(m_fd, static_cast<off_t>(bytes)) != 0)
        error = errno;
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
        ::close(m_fd);
    m_fd = -1;
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    m_path.clear();
}

std::string WorkFileFolder()
{
    std::optional<std::string> path = SettingsPath(std::string());
    if (!path)
        throw FileException(SettingsFolderPath() + ": the work folder cannot be made", ENOENT);
    while (path->size() > 1 && path->back() == '/')
        path->pop_back();
    return *path;
}

}  // namespace lumo
