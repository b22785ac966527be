// The reference for the function analysis: read every data file of a report
// once in 1 MiB blocks and look each record's step up in a hash table of the
// project's steps. Nothing else happens per record, so this is about the
// least a pass that binds records to steps can cost.
//
//   bm_step_scan PROJECT_FILE REPORT_FOLDER
//
// Prints one line: "seconds=S cpu=C records=N found=F maxrss_kb=K".

#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "report/DataFile.h"
#include "report/ReportFolder.h"
#include "support/ScaleBench.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bm_step_scan PROJECT_FILE REPORT_FOLDER\n");
        return 2;
    }
    lumo::bench::ScaleProject scale;
    if (!scale.Load(argv[1])) {
        std::fprintf(stderr, "bm_step_scan: the project could not be read\n");
        return 2;
    }
    const lumo::CRAProject& project = scale.project;
    // (source number << 16 | step number) of format 4 records -> step.
    std::unordered_map<uint32_t, const lumo::CRAStepSimple*> steps;
    const lumo::CRAProfile& profile = *project.FirstProfile();
    for (lumo::SourceKey key : profile.FunctionKeysAscending())
        for (const auto& function : *profile.FunctionsOfSource(key))
            for (const lumo::CRAStepSimple* step : function->Steps())
                steps.emplace((key.Value() >> 4 & 0x3FFF) << 16 | step->Number().Value(), step);

    const double cpuBefore = lumo::bench::CpuSeconds();
    const auto start = lumo::bench::Clock::now();
    constexpr size_t kBlockRecords = 65536;
    std::vector<lumo::MXRecord> block(kBlockRecords);
    uint64_t records = 0;
    uint64_t found = 0;
    for (const std::string& path : lumo::ListDataFiles(argv[2])) {
        lumo::DataFile file(path);
        file.AdviseSequential();
        for (uint64_t offset = 512;;) {
            const size_t bytes = file.ReadAt(offset, block.data(), block.size() * sizeof(lumo::MXRecord));
            const size_t n = bytes / sizeof(lumo::MXRecord);
            for (size_t i = 0; i < n; ++i) {
                const lumo::MXRecord& r = block[i];
                const uint32_t key = uint32_t(r.Word16(0) & 0x3FFF) << 16 | (r.Word16(1) & 0x3FFF);
                found += steps.find(key) != steps.end();
            }
            records += n;
            offset += bytes;
            if (n < kBlockRecords)
                break;
        }
    }
    const double seconds = lumo::bench::Seconds(start);
    const double cpu = lumo::bench::CpuSeconds() - cpuBefore;
    std::printf("seconds=%.4f cpu=%.4f records=%llu found=%llu maxrss_kb=%ld\n", seconds, cpu,
                (unsigned long long)records, (unsigned long long)found, lumo::bench::PeakResidentKb());
    return 0;
}
