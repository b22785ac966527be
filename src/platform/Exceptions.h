#pragma once
// The exceptions that readers and file operations throw. They stand in for the
// archive, file, user and invalid-argument exceptions that callers catch at a
// command or start-up boundary and turn into one message.

#include <stdexcept>
#include <string>

namespace lumo {

// Base of every error that carries a message meant for the user.
class PlatformException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stored archive is truncated or malformed.
class ArchiveException : public PlatformException {
public:
    enum class Cause { EndOfFile, BadData, WriteFailed };
    ArchiveException(Cause cause, const std::string& message)
        : PlatformException(message), m_cause(cause) {}
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

// A file cannot be opened, created, read or written. The message is the
// system's description of the error, prefixed with the file name.
class FileException : public PlatformException {
public:
    FileException(const std::string& message, int osError)
        : PlatformException(message), m_osError(osError) {}
    int osError() const { return m_osError; }

private:
    int m_osError;
};

// A reader refused the data on purpose (a version that is too new, a record
// that needs an object the model does not have).
class UserException : public PlatformException {
public:
    using PlatformException::PlatformException;
};

// An index outside a list or a null argument where one is required.
class InvalidArgumentException : public PlatformException {
public:
    using PlatformException::PlatformException;
};

// Builds a FileException from errno for the named file.
[[noreturn]] void ThrowFileError(const std::string& path, int osError);

}  // namespace lumo
