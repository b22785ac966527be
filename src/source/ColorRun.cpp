/*
 * Cuts runs at a length by checking only from the back, so the runs must be in ascending start
 * order.
 */
#include "source/ColorRun.h"

namespace lumo {

void ClipColorRuns(ColorRuns& runs, uint32_t length)
{
    while (!runs.empty() && runs.back().start >= length)
        runs.pop_back();
    if (!runs.empty() && runs.back().start + runs.back().length > length)
        runs.back().length = length - runs.back().start;
}

}  // namespace lumo
