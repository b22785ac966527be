#pragma once
// What the scale benchmarks share: timing, peak memory, the report's own
// project of a "mxgen scale" workspace, and a workspace generated once per
// process for the Google Benchmark runs.

#include "project/CRAProject.h"

#include "mxgen/ScaleWorkspace.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {
class CReportSharedBase;
}

namespace lumo::bench {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from);
double Milliseconds(Clock::time_point from);
// The process's peak resident memory so far.
long PeakMemoryKb();
// The peak resident memory of this program alone (KiB, -1 when unknown):
// unlike PeakMemoryKb it does not start from the memory of the process that
// started it.
long PeakResidentKb();
// The resident memory of this program now (KiB, -1 when unknown).
long ResidentKb();
// User and system time of every thread of this process so far.
double CpuSeconds();

// Whether LUMO_BENCH_CHECKSUM asks for a hash of a figure's results (after
// the measured part), so that a faster build can show it gives the same ones.
bool ChecksumWanted();
// FNV-1a over bytes, continued from hash.
inline constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;
uint64_t Fnv1a(const void* bytes, size_t size, uint64_t hash = kFnvStart);
// A hash of which records a report's rows show, in row order.
uint64_t RowsChecksum(CReportSharedBase& data);

// The report's own project: the workspace's project file with its one
// environment "Scale".
struct ScaleProject {
    CRAProject startup;
    CRAProject project;
    bool Load(const std::string& projectFile);
};

// A scale workspace in a fresh temporary folder (LUMO_BENCH_RECORDS records,
// default 4 Mi), removed again with the object.
struct GeneratedScale {
    explicit GeneratedScale(const std::string& folderPrefix);
    ~GeneratedScale();
    GeneratedScale(const GeneratedScale&) = delete;
    GeneratedScale& operator=(const GeneratedScale&) = delete;

    std::string root;
    mxgen::ScaleWorkspace workspace;
    ScaleProject project;
};

}  // namespace lumo::bench
