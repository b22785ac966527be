#include "platform/FileIo.h"

#include "platform/Exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

size_t ReadFullyAt(int fd, const std::string& path, uint64_t offset, void* destination, size_t size)
{
    auto* out = static_cast<uint8_t*>(destination);
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(path, errno);
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

void WriteFullyAt(int fd, const std::string& path, uint64_t offset, const void* source, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(source);
    size_t done = 0;
    while (done < size) {
        ssize_t wrote = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(path, errno);
        }
        done += static_cast<size_t>(wrote);
    }
}

void ReplaceFileContents(const std::string& path, const void* source, size_t size)
{
    constexpr mode_t kNewFileMode = 0644;
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        ThrowFileError(path, errno);
    int error = 0;
    try {
        struct stat old {};
        ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : kNewFileMode);
        WriteFullyAt(fd, temporary, 0, source, size);
        if (::fsync(fd) != 0)
            error = errno;
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        ThrowFileError(path, error);
    }
}

}  // namespace lumo
