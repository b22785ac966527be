/*
 * Formats a step pair for the coverage lists. StepDescription takes the step from #1 when it
 * exists and from #2 otherwise, and appends the kind and the step's first text only when they are
 * non-empty. PassesText writes both sides' pass counts, showing a count of zero as "none".
 */
#include "cli/CoverageText.h"

#include "project/CRAStepSimple.h"

namespace lumo::cli {
namespace {

std::string PassCount(uint64_t passes)
{
    return passes == 0 ? std::string("none") : std::to_string(passes);
}

}  // namespace

std::string StepDescription(const StepCoverage& entry)
{
    const int side = entry.Step(0) != nullptr ? 0 : 1;
    const CRAStepSimple* step = entry.Step(side);
    // When neither side has a step, the description is an empty string.
    if (step == nullptr)
        return std::string();
    std::string text = "line " + std::to_string(step->Line()) + ", step " + std::to_string(step->Number().Value());
    const std::string kind = step->KindText();
    if (!kind.empty())
        text += " (" + kind + ")";
    if (!step->Text(0).empty())
        text += " \"" + step->Text(0) + "\"";
    return text;
}

std::string PassesText(const StepCoverage& entry)
{
    return PassCount(entry.passes[0]) + " in #1, " + PassCount(entry.passes[1]) + " in #2";
}

}  // namespace lumo::cli
