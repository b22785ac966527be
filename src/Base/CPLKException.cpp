/*
 * Builds the stack trace of each base-library exception. The constructor captures return addresses
 * with backtrace, looks each one up through dladdr, formats one line per frame and joins the lines
 * under the size limit. It then writes the result to the exception log file when a path is set.
 * The log path lives in a function-local static guarded by one mutex, which the setter, the getter
 * and the writer all share. Source positions are stored separately, converted from UTF-8 and cut
 * to fit.
 */
#include "Base/CPLKException.h"

#include "Base/PLKString.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <mutex>

namespace lumo {
namespace {

std::mutex& LogFileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& LogFilePath()
{
    static std::string path;
    return path;
}

std::string Demangled(const char* name)
{
    int status = 0;
    // __cxa_demangle returns memory from malloc, so unique_ptr frees it with std::free; when
    // status is not 0 the mangled name is kept.
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

std::string BaseName(const char* path)
{
    std::string_view text(path);
    const size_t slash = text.find_last_of('/');
    // Example: "/opt/app/libx.so" gives "libx.so"; a name without '/' is returned whole.
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void WriteExceptionLog(const std::string& trace)
{
    std::lock_guard<std::mutex> guard(LogFileMutex());
    const std::string& path = LogFilePath();
    if (path.empty())
        return;
    // Mode "w" truncates, so the file holds only the latest trace; a file that cannot be opened is
    // skipped without error.
    if (std::FILE* file = std::fopen(path.c_str(), "w")) {
        std::fprintf(file, "%s\n%s\n\n", LocalTimeText().c_str(), trace.c_str());
        std::fclose(file);
    }
}

}  // namespace

PLKFrameSymbol PLKLookUpSymbol(const void* address)
{
    PLKFrameSymbol symbol;
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded module; the symbol then keeps every
    // found flag false.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return symbol;
    symbol.moduleFound = true;
    symbol.moduleName = BaseName(info.dli_fname);
    if (info.dli_sname != nullptr && info.dli_saddr != nullptr) {
        symbol.symbolFound = true;
        symbol.symbolName = Demangled(info.dli_sname);
        // Example: address 0x1040 in a symbol starting at 0x1000 gives displacement 64.
        symbol.displacement = static_cast<const char*>(address) - static_cast<const char*>(info.dli_saddr);
    }
    return symbol;
}

std::string PLKFormatTraceLine(const void* address, const PLKFrameSymbol& symbol)
{
    char head[32];
    std::snprintf(head, sizeof head, "0x%016" PRIXPTR, reinterpret_cast<uintptr_t>(address));
    std::string line = head;
    if (!symbol.moduleFound)
        return line + " @ ??? @ ??? @ ???:???";
    if (!symbol.symbolFound)
        return line + " @ " + symbol.symbolName + " @ ??? @ ???:???";
    line += " @ " + symbol.symbolName + " @ " + symbol.moduleName + " @ ";
    if (symbol.lineFound)
        return line + "XXXX:" + std::to_string(symbol.line);
    return line + symbol.moduleName + "+" + std::to_string(symbol.displacement);
}

std::string PLKJoinTraceLines(const std::vector<std::string>& lines)
{
    constexpr size_t limit = CPLKException::kTraceCapacity - 1;  // room for the zero
    std::string text;
    for (const std::string& line : lines) {
        if (text.size() >= limit)
            break;
        // Appends only the bytes left before the limit; e.g. with 2040 bytes written, just 7 bytes
        // of the next line go in.
        text.append(line, 0, limit - text.size());
        // At size 2045, 2048 - 2045 = 3 still allows "\r\n"; at 2046 the separator is left out.
        if (CPLKException::kTraceCapacity - text.size() >= 3)
            text += "\r\n";
    }
    return text;
}

CPLKException::CPLKException()
{
    void* frames[kMaxFrames] = {};
    const int count = backtrace(frames, kMaxFrames);
    std::vector<std::string> lines;
    // Stops at the first null frame, so m_frameCount counts only the filled leading entries.
    for (int i = 0; i < count && frames[i] != nullptr; ++i) {
        m_frames[i] = frames[i];
        m_frameCount = i + 1;
        lines.push_back(PLKFormatTraceLine(frames[i], PLKLookUpSymbol(frames[i])));
    }
    m_trace = PLKJoinTraceLines(lines);
    WriteExceptionLog(m_trace);
}

void CPLKException::SetPosition(const char* sourceFile, int sourceLine)
{
    // The limit leaves room for the terminating zero counted in kSourceFileCapacity; a null file
    // name is stored as empty.
    m_sourceFile = PLKTruncateUnits(PLKWideFromUtf8(sourceFile ? sourceFile : ""),
                                    kSourceFileCapacity - 1);
    m_sourceLine = sourceLine;
}

void CPLKException::SetPosition(const std::source_location& where)
{
    SetPosition(where.file_name(), static_cast<int>(where.line()));
}

void CPLKException::SetExceptionLogFile(const std::string& path)
{
    // Takes the same mutex as WriteExceptionLog, so changing the path never overlaps a write in
    // progress.
    std::lock_guard<std::mutex> guard(LogFileMutex());
    LogFilePath() = path;
}

std::string CPLKException::ExceptionLogFile()
{
    std::lock_guard<std::mutex> guard(LogFileMutex());
    return LogFilePath();
}

}  // namespace lumo
