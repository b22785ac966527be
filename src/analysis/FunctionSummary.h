#pragma once
// A function's figures after the function analysis, as lists and the command
// line show them: its pass count (the hits of its FuncIn step), the period
// statistics of its FuncIn step and the execution-time statistics over its
// FuncOut steps measured from a FuncIn step of the same function.

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class CRAFuncProp;
class CRAProfile;
class CRAStepProp;
class CRATestEnv;

struct MeasurementFigures {
    uint64_t count = 0;
    // Meaningful only with a count: minimum, maximum and the average (sum /
    // count, truncated), in time-stamp units.
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t average = 0;
};

struct FunctionSummary {
    const CRAFuncProp* function = nullptr;
    std::string source;  // the source's file name
    std::string name;    // the qualified name, or the name
    uint64_t passes = 0;
    MeasurementFigures period;
    MeasurementFigures exec;
};

// The function's first FuncIn step that is a full step; null when none.
CRAStepProp* EntryStepOf(const CRAFuncProp& function);
// Its FuncOut steps that are full steps, in step order.
std::vector<CRAStepProp*> ExitStepsOf(const CRAFuncProp& function);

FunctionSummary SummarizeFunction(const CRAFuncProp& function);

// Every function of the environment's sources in source and function order.
std::vector<FunctionSummary> SummarizeFunctions(const CRATestEnv& env, const CRAProfile& profile);

}  // namespace lumo
