/*
 * Prepares and reads a profile's functions around an analysis run. ResetProfileResults registers
 * function pairings for every function of every source, and only after that clears function
 * results and resets steps, source by source in ascending key order. ModuleFunctions walks the
 * root module and then the environment's module list, each depth first, and uses a pointer set so
 * each function is listed once, at its first position. CountCoverage tallies a function's steps,
 * branch steps and call steps, with the executed counts taken from StateFlag2.
 */
#include "analysis/ProfileResults.h"

#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "project/StepFlags.h"

#include <unordered_set>

namespace lumo {

using namespace StepFlags;

void RegisterFunctionPairings(CRAFuncProp& function)
{
    std::vector<CRAStepProp*> entries;
    std::vector<CRAStepProp*> exits;
    for (CRAStepSimple* step : function.Steps()) {
        // Steps that are not CRAStepProp take no part in pairings and are skipped.
        auto* prop = dynamic_cast<CRAStepProp*>(step);
        if (prop == nullptr)
            continue;
        // A step flagged as both entry and exit goes into both lists, so it also becomes its own
        // partner.
        if (prop->FlagWord() & kFuncEntry)
            entries.push_back(prop);
        if (prop->FlagWord() & kFuncExit)
            exits.push_back(prop);
    }
    // Each exit gets each entry as partner: 2 entries and 3 exits make 6 AddExecTimePartner calls,
    // each with a default CRAStepSetting.
    for (CRAStepProp* exit : exits)
        for (CRAStepProp* entry : entries)
            exit->AddExecTimePartner(entry, CRAStepSetting{});
}

void ResetProfileResults(CRAProfile& profile)
{
    // The keys are fetched once, so both loops visit the same sources in the same order.
    const std::vector<SourceKey> keys = profile.FunctionKeysAscending();
    for (SourceKey key : keys)
        if (const CRAProfile::FunctionList* functions = profile.FunctionsOfSource(key))
            for (const auto& function : *functions)
                RegisterFunctionPairings(*function);
    for (SourceKey key : keys) {
        if (const CRAProfile::FunctionList* functions = profile.FunctionsOfSource(key))
            for (const auto& function : *functions)
                function->Analysis() = FuncAnalysisResults{};
        if (const CRAProfile::StepList* steps = profile.StepsOfSource(key))
            for (const auto& step : *steps)
                step->Reset();
    }
}

namespace {

void CollectModule(const CRAModuleProp& module, std::unordered_set<CRAFuncProp*>& seen,
                   std::vector<CRAFuncProp*>& out)
{
    for (CRAFuncProp* function : module.Functions())
        if (function != nullptr && seen.insert(function).second)
            out.push_back(function);
    for (const auto& sub : module.SubModules())
        CollectModule(*sub, seen, out);
}

}  // namespace

std::vector<CRAFuncProp*> ModuleFunctions(const CRATestEnv& env)
{
    std::unordered_set<CRAFuncProp*> seen;
    std::vector<CRAFuncProp*> out;
    CollectModule(env.RootModule(), seen, out);
    for (const auto& module : env.Modules())
        CollectModule(*module, seen, out);
    return out;
}

FuncCoverage CountCoverage(const CRAFuncProp& function, int mode)
{
    FuncCoverage coverage;
    for (const CRAStepSimple* step : function.Steps()) {
        const uint16_t flags = step->FlagWord();
        // executed adds 1 or 0 to each executed counter it takes part in.
        const bool executed = step->StateFlag2();
        if (IsBranchStep(flags)) {
            ++coverage.branchSteps;
            coverage.executedBranchSteps += executed;
        }
        if (IsFunctionCallStep(flags)) {
            ++coverage.callSteps;
            coverage.executedCallSteps += executed;
        }
        // A decision step of the given statement kind still counts toward the branch and call
        // totals above but is left out of steps and executedSteps. Mode -1 never matches a kind,
        // so every step is counted.
        if (mode >= 0 && (flags & kDecision) != 0 && StatementKindOf(flags) == mode)
            continue;
        ++coverage.steps;
        coverage.executedSteps += executed;
    }
    return coverage;
}

}  // namespace lumo
