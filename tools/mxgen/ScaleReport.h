#pragma once
// Large reports for benchmarks, streamed to disk without holding them in
// memory: a realistic mix of several hundred functions with nested calls on
// two cores, a few tasks switched by event records, periodic main loops,
// variables with their dump chunks, performance, analog notify and
// write-variable records. With a derived folder a second report is written in
// the same pass that differs from the first in about diffRate of its records
// (a body step replaced by another step of the same function).

#include <cstdint>
#include <string>
#include <vector>

namespace mxgen {

struct ScaleOptions {
    uint64_t records = 1000000;
    int formatType = 4;
    uint64_t recordsPerFile = uint64_t(1) << 24;
    uint64_t seed = 1;
    int cores = 2;
    int tasks = 4;
    int sources = 24;
    int functionsPerSource = 20;
    int maxDepth = 8;
    uint64_t loopPeriod = 100000;  // 1 ms in 10 ns units
    double diffRate = 0.0;
    std::string derivedFolder;     // the second report; none when empty
    bool writeTimeIndex = false;
    int64_t startTime = 1700000000;
};

// One function of the generated program. Its steps follow each other in its
// source: entry, four body steps, a variable step, exit, a write-variable step.
struct ScaleFunction {
    uint32_t sourceNumber = 0;
    uint16_t entryStep = 0;
    uint16_t firstBodyStep = 0;
    static constexpr int kBodySteps = 4;
    uint16_t variableStep = 0;
    uint16_t exitStep = 0;
    uint16_t writeVariableStep = 0;
    std::string name;
    std::vector<int> callees;  // indexes into the function list
};

struct ScaleResult {
    uint64_t records = 0;
    uint64_t changedRecords = 0;  // records of the derived report that differ
    uint32_t files = 0;
};

// The functions WriteScaleReport uses for these options (a project that
// matches the report is built from them). Functions 0..tasks-1 are the main
// loops of the tasks.
std::vector<ScaleFunction> ScaleFunctions(const ScaleOptions& options);

ScaleResult WriteScaleReport(const std::string& folder, const ScaleOptions& options);

}  // namespace mxgen
