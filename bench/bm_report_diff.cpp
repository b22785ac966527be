// Support of the record difference figures of scripts/bench-diff.
//
//   bm_report_diff dump PROJECT REPORT OUT
//       writes one text line per record of the report with what the record
//       difference compares (the step identity of a test point, the data of
//       a dump record, the kind of the others): the input of the GNU diff
//       reference.
//   bm_report_diff keys N RATE
//       the diff engine alone on periodic keys shaped like the scale
//       reports (changed records only), seconds and extensions.

#include "compare/CDiffKeyEngine.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportData.h"
#include "report/CMXReportField.h"
#include "report/ReportRecordStream.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::string Hex(const uint8_t* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

// The line of a record: its step identity, or its data.
std::string Line(const lumo::CMXReportField& field, const lumo::MXRecord& record)
{
    using namespace lumo;
    if (field.Flag(record, kFlagEntryPerformance))
        return "performance";
    if (field.Flag(record, kFlagEntryAnalogNotify))
        return "analog";
    if (field.Flag(record, kFlagEntryDump)) {
        uint8_t bytes[11] = {field.DumpCountByte(record), field.DumpChunkSize(record), field.DumpChunkIndex(record)};
        for (size_t i = 0; i < 8; ++i)
            bytes[3 + i] = record.Byte(field.DataBytePositions()[i]);
        return "dump " + Hex(bytes, sizeof bytes);
    }
    if (field.IsNumbered(record))
        return "tp " + std::to_string(field.StepNumber(record));
    return "step " + std::to_string(field.SourceNumber(record)) + "." + std::to_string(field.StepNumber(record));
}

int Dump(const std::string& projectFile, const std::string& report, const std::string& out)
{
    lumo::CRAProject project;
    lumo::ReadProjectFile(projectFile, project);
    lumo::CMXReportData data;
    if (!data.OpenFolder(&project, report, true, lumo::CReportSharedBase::kReportWindow, nullptr)) {
        std::fprintf(stderr, "cannot open %s\n", report.c_str());
        return 2;
    }
    std::FILE* file = std::fopen(out.c_str(), "w");
    if (file == nullptr)
        return 2;
    lumo::ReportRecordStream stream(data);
    lumo::MXRecord record;
    lumo::RecordNumber number;
    while (stream.Next(record, number)) {
        const std::string line = Line(data.Field(), record);
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0 ? 0 : 2;
}

// Keys of a periodic trace: a loop over `period` steps where about rate of
// the elements are replaced by another step.
template <class Key>
int Keys(size_t length, double rate)
{
    constexpr uint32_t kPeriod = 48;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> chance(0, 1);
    std::vector<Key> first(length), second(length);
    for (size_t i = 0; i < length; ++i) {
        first[i] = second[i] = static_cast<Key>(i % kPeriod);
        if (chance(random) < rate)
            second[i] = static_cast<Key>((first[i] + 1 + random() % (kPeriod - 1)) % kPeriod);
    }
    lumo::CDiffKeyEngine<Key> engine(first, second);
    const auto t0 = std::chrono::steady_clock::now();
    engine.Run(nullptr, true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds=%.3f cpu=%.3f items=%lld extensions=%lld splits=%lld maxrss_kb=%ld\n", seconds,
                usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6, static_cast<long long>(engine.GetItemCount()),
                static_cast<long long>(engine.Stats().extensions), static_cast<long long>(engine.Stats().splits),
                usage.ru_maxrss);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "dump")
        return Dump(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == "keys")
        return Keys<uint32_t>(std::stoull(args[1]), std::stod(args[2]));
    if (args.size() == 3 && args[0] == "keys16")
        return Keys<uint16_t>(std::stoull(args[1]), std::stod(args[2]));
    std::fprintf(stderr, "usage: bm_report_diff dump PROJECT REPORT OUT | keys N RATE\n");
    return 2;
}
