/*
 * Computes adjusted p-values by ranking the inputs with a stable sort, then walking from the
 * largest rank down while keeping the running minimum of p * m / rank; empty input gives an empty
 * result.
 */
#include "analysis/BenjaminiHochberg.h"

#include <algorithm>
#include <numeric>

namespace lumo {

std::vector<double> AdjustBenjaminiHochberg(const std::vector<double>& pValues)
{
    const size_t m = pValues.size();
    std::vector<size_t> order(m);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pValues[a] < pValues[b]; });
    std::vector<double> adjusted(m, 1.0);
    double running = 1.0;
    for (size_t k = m; k-- > 0;) {
        const size_t i = order[k];
        // Example: p = {0.01, 0.04}, m = 2: rank 2 gives min(1, 0.04) = 0.04, and rank 1 gives
        // min(0.04, 0.02) = 0.02.
        running = std::min(running, pValues[i] * double(m) / double(k + 1));
        adjusted[i] = running;
    }
    return adjusted;
}

}  // namespace lumo
