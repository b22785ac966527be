#include "platform/FileIo.h"

#include "platform/Exceptions.h"

#include <cerrno>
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

}  // namespace lumo
