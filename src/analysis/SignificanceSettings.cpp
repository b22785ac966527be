/*
 * Maps an adjusted p-value and Cliff's delta to a verdict.
 */
#include "analysis/SignificanceSettings.h"

#include <cmath>

namespace lumo {

Verdict SignificanceSettings::Judge(double adjustedP, double cliffsDelta) const
{
    // The negated comparison also sends a NaN p-value to no change.
    if (!(adjustedP <= level) || cliffsDelta == 0 || std::fabs(cliffsDelta) < minimumEffect)
        return Verdict::kNoChange;
    return cliffsDelta > 0 ? Verdict::kSlower : Verdict::kFaster;
}

}  // namespace lumo
