#pragma once
// The profile-wide steps of an analysis run around its record loop: the
// function pairings the step model keeps, the reset of every result before
// the loop and the coverage counters after it.

#include "project/StepAnalysisResults.h"

#include <vector>

namespace lumo {

class CRAFuncProp;
class CRAProfile;
class CRATestEnv;

// Every FuncOut step of a function has each FuncIn step of the same
// function as its execution-time start partner (added, without limits, where
// the project did not list it already).
void RegisterFunctionPairings(CRAFuncProp& function);

// Pairings and results of every function and step of the profile: back to
// the values before any analysis.
void ResetProfileResults(CRAProfile& profile);

// The functions listed by the environment's modules (the root module and
// every module below it), each once, in module order.
std::vector<CRAFuncProp*> ModuleFunctions(const CRATestEnv& env);

// Counting mode -1 counts every step; a mode m >= 0 leaves out the decision
// steps of statement kind m.
inline constexpr int kCountAllSteps = -1;
FuncCoverage CountCoverage(const CRAFuncProp& function, int mode);

}  // namespace lumo
