#pragma once
// Texts of the coverage difference shared by the commands that show it:
// a step as a person finds it in the source, and the counts of a function.

#include "compare/CoverageDifference.h"

#include <string>

namespace lumo::cli {

// "line 11, step 4 (free) \"safe state\"": the step of the side that has it
// (#1 first).
std::string StepDescription(const StepCoverage& step);

// "2 in #1, none in #2": the passes of both sides of a pair.
std::string PassesText(const StepCoverage& step);

}  // namespace lumo::cli
