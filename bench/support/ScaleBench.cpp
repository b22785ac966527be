/*
 * Helpers the scale benchmarks share: clock and CPU time, peak and current memory from getrusage
 * or /proc/self/status, an FNV-1a checksum of which record each report row shows, and the loading
 * of a scale workspace's project. GeneratedScale writes a workspace into a fresh temporary folder
 * on construction, loads its project, and removes the folder again on destruction.
 */
#include "support/ScaleBench.h"

#include "project/ProjectFileReader.h"
#include "report/CReportSharedBase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <sys/resource.h>

namespace lumo::bench {

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

long PeakMemoryKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is given in KiB on Linux.
    return usage.ru_maxrss;
}

double Milliseconds(Clock::time_point from) { return Seconds(from) * 1000.0; }

namespace {

// A "Name: N kB" line of /proc/self/status; -1 when there is none.
long StatusKb(const char* format)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kb = -1;
    // Lines are read up to 255 characters at a time; the first line that matches the format stops
    // the scan, and kb stays -1 when no line matches.
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, format, &kb) == 1)
            break;
    std::fclose(status);
    return kb;
}

}  // namespace

long PeakResidentKb() { return StatusKb("VmHWM: %ld kB"); }

long ResidentKb() { return StatusKb("VmRSS: %ld kB"); }

double CpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool ChecksumWanted() { return std::getenv("LUMO_BENCH_CHECKSUM") != nullptr; }

uint64_t Fnv1a(const void* bytes, size_t size, uint64_t hash)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

uint64_t RowsChecksum(CReportSharedBase& data)
{
    uint64_t hash = kFnvStart;
    const uint64_t rows = data.RowCount();
    for (uint64_t row = 0; row < rows; ++row) {
        const std::optional<RecordNumber> record = data.RowToRecord(RowNumber(row));
        // A row without a record is hashed as all-ones bits rather than skipped, so rows that move
        // still change the hash.
        const uint64_t value = record ? record->Value() : ~uint64_t(0);
        hash = Fnv1a(&value, sizeof value, hash);
    }
    // The row count goes in last, so tables with different row counts differ even when the rows
    // they share hash alike.
    return Fnv1a(&rows, sizeof rows, hash);
}

bool ScaleProject::Load(const std::string& projectFile)
{
    ReadProjectFile(projectFile, startup);
    // The environment folder is Scale beside the project file: /w/project.prj gives /w/Scale.
    const std::string envFolder = (std::filesystem::path(projectFile).parent_path() / "Scale").string();
    EnvLoadResult result = LoadReportProject(startup, envFolder, "Scale", project);
    if (!result.Ok())
        std::fprintf(stderr, "%s\n", result.message.c_str());
    return result.Ok();
}

GeneratedScale::GeneratedScale(const std::string& folderPrefix)
{
    const char* size = std::getenv("LUMO_BENCH_RECORDS");
    mxgen::ScaleOptions options;
    // 4 << 20 is the default of 4 Mi records.
    options.records = size ? std::strtoull(size, nullptr, 10) : (uint64_t(4) << 20);
    std::string pattern = (std::filesystem::temp_directory_path() / (folderPrefix + "-XXXXXX")).string();
    root = ::mkdtemp(pattern.data()) ? pattern : std::string();
    workspace = mxgen::WriteScaleWorkspace(root, options);
    project.Load(workspace.projectFile);
}

GeneratedScale::~GeneratedScale()
{
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace lumo::bench
