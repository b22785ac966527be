#pragma once
// The 16-bit step flag word: what kind of test point a step is.

#include <cstdint>

namespace lumo::StepFlags {

constexpr uint16_t kSubKindMask = 0x000F;  // statement kind, or condition for variables
constexpr uint16_t kDecision = 0x0010;
constexpr uint16_t kFuncEntry = 0x0020;
constexpr uint16_t kFuncExit = 0x0040;
constexpr uint16_t kKernelInfo = 0x0080;
constexpr uint16_t kIdle = 0x0100;
constexpr uint16_t kVariable = 0x0600;
constexpr uint16_t kArgument = 0x0800;
constexpr uint16_t kEventTrigger = 0x1000;
constexpr uint16_t kWrite = 0x2000;

// Statement kinds (low four bits with kDecision).
enum StatementKind : int { kFree = 0, kIf, kFor, kWhile, kDo, kSwitch, kTry, kThrow, kFuncCall, kDecisionKind };

// A flag word without any of these bits ends a function's step list.
constexpr uint16_t kAnyKindBits = 0x7FF0;
// Steps of the full step class carry these (decision, entry, exit).
constexpr uint16_t kFullStepBits = 0x0070;

constexpr int StatementKindOf(uint16_t flags) { return flags & kSubKindMask; }

// Branch steps (if .. try) and function-call steps, as the coverage counters see them.
constexpr bool IsBranchStep(uint16_t flags)
{
    return (flags & kDecision) != 0 && StatementKindOf(flags) >= kIf && StatementKindOf(flags) <= kTry;
}
constexpr bool IsFunctionCallStep(uint16_t flags)
{
    return (flags & kDecision) != 0 && StatementKindOf(flags) == kFuncCall;
}

}  // namespace lumo::StepFlags
