#include "platform/FileIo.h"

#include "platform/Exceptions.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

namespace {

std::atomic<const FileFault*> g_fault{nullptr};

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside the path that nothing else uses: ".<name>.<random>.tmp".
std::string TemporaryNameBeside(const std::string& path)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return FolderOf(path) + "/." + name + "." + std::to_string(random() % 1000000000) + ".tmp";
}

// The new file: unnamed in the folder while it is written when the file
// system can do that, so that even a killed process leaves nothing behind;
// else created exclusively under a temporary name. named is empty for an
// unnamed file.
int CreateBeside(const std::string& path, std::string& named)
{
    named.clear();
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0)
        return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        ThrowFileError(path, errno);
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = TemporaryNameBeside(path);
        fd = ::open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            ThrowFileError(path, errno);
    }
    ThrowFileError(path, EEXIST);
}

// Gives the written file its name: an unnamed file is linked under a
// temporary name first, then renamed over the path.
void NameFile(int fd, const std::string& path, std::string& named)
{
    if (named.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; named.empty(); ++attempt) {
            std::string candidate = TemporaryNameBeside(path);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
                named = candidate;
            else if (errno != EEXIST || attempt == 100)
                ThrowFileError(path, errno);
        }
    }
    if (::rename(named.c_str(), path.c_str()) != 0)
        ThrowFileError(path, errno);
    named.clear();
}

}  // namespace

ScopedFileFault::ScopedFileFault(FileFault fault) : m_fault(std::move(fault))
{
    g_fault.store(&m_fault, std::memory_order_release);
}

ScopedFileFault::~ScopedFileFault()
{
    g_fault.store(nullptr, std::memory_order_release);
}

int FileFaultError(FileOperation operation, const std::string& path)
{
    const FileFault* fault = g_fault.load(std::memory_order_acquire);
    return fault != nullptr ? (*fault)(operation, path) : 0;
}

void CheckFileFault(FileOperation operation, const std::string& path)
{
    if (int error = FileFaultError(operation, path); error != 0)
        ThrowFileError(path, error);
}

void RefuseNulInPath(const std::string& path)
{
    if (path.find('\0') == std::string::npos)
        return;
    // The message shows the NUL as "\0": a message is read up to its first NUL.
    std::string shown;
    for (char c : path)
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw FileException(shown + ": a file name cannot hold a NUL character", EINVAL);
}

size_t ReadFullyAt(int fd, const std::string& path, uint64_t offset, void* destination, size_t size)
{
    CheckFileFault(FileOperation::Read, path);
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
    CheckFileFault(FileOperation::Write, path);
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

void ReplaceFile(const std::string& path, const void* data, size_t size)
{
    RefuseNulInPath(path);
    CheckFileFault(FileOperation::Create, path);
    std::string named;
    int fd = CreateBeside(path, named);
    try {
        // A file replaced keeps its permissions; a new one has the usual ones.
        struct stat old;
        if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(fd, old.st_mode & 07777);
        WriteFullyAt(fd, path, 0, data, size);
        if (::fsync(fd) != 0)
            ThrowFileError(path, errno);
        NameFile(fd, path, named);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0)
            ThrowFileError(path, errno);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        if (!named.empty())
            ::unlink(named.c_str());
        throw;
    }
}

}  // namespace lumo
