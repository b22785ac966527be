#pragma once
// Exceptions of the base library. Each one records where it was raised and a
// symbolised trace of the stack at its construction; what() is that trace.
// When an exception log file is named, every construction also writes the
// trace there (replacing the file's earlier content).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class CPLKException : public std::exception {
public:
    static constexpr int kMaxFrames = 32;
    // The trace text, terminating zero included, never needs more.
    static constexpr size_t kTraceCapacity = 2048;
    // Wide units of the source file name, terminating zero included.
    static constexpr size_t kSourceFileCapacity = 260;

    CPLKException();

    // Stores the source position (the file name cut to 259 UTF-16 units).
    void SetPosition(const char* sourceFile, int sourceLine);
    void SetPosition(const std::source_location& where);

    const std::u16string& SourceFile() const { return m_sourceFile; }
    int SourceLine() const { return m_sourceLine; }
    int FrameCount() const { return m_frameCount; }
    const void* Frame(int index) const { return m_frames[index]; }
    const std::string& TraceText() const { return m_trace; }
    const char* what() const noexcept override { return m_trace.c_str(); }

    // The program-wide exception log file; empty means none.
    static void SetExceptionLogFile(const std::string& path);
    static std::string ExceptionLogFile();

private:
    std::u16string m_sourceFile;
    int m_sourceLine = 0;
    const void* m_frames[kMaxFrames] = {};
    int m_frameCount = 0;
    std::string m_trace;
};

class CPLKArgumentException : public CPLKException {};
class CPLKOutOfMemoryException : public CPLKException {};
class CPLKEncodingFallbackException : public CPLKException {};

// Builds an exception of type E positioned at the caller and throws it.
template <class E>
[[noreturn]] void PLKThrow(const std::source_location& where = std::source_location::current())
{
    E error;
    error.SetPosition(where);
    throw error;
}

// What symbol lookup found for one return address.
struct PLKFrameSymbol {
    bool moduleFound = false;
    bool symbolFound = false;
    bool lineFound = false;
    std::string moduleName;
    std::string symbolName;
    int line = 0;
    std::ptrdiff_t displacement = 0;  // distance of the address from the symbol's start
};

// The trace line of one address: "0x<address> @ symbol @ module @ place".
std::string PLKFormatTraceLine(const void* address, const PLKFrameSymbol& symbol);
// Joins trace lines with "\r\n" into at most kTraceCapacity - 1 bytes: a line
// that does not fit is cut at the limit, and a separator is written only while
// at least 3 bytes (separator and terminating zero) remain.
std::string PLKJoinTraceLines(const std::vector<std::string>& lines);
// Looks the address up in the loaded modules (dladdr; no line numbers).
PLKFrameSymbol PLKLookUpSymbol(const void* address);

}  // namespace lumo
