#pragma once
// False discovery rate control across a list of tests (Benjamini-Hochberg):
// with thousands of functions compared, some p-values fall below any level
// by chance; the adjusted p-values keep the expected share of false findings
// among the flagged rows at the level they are compared with.

#include <vector>

namespace lumo {

// The adjusted p-values, in the order of the input: for the k-th smallest of
// m values, the minimum over j >= k of p(j) * m / j, at most 1.
std::vector<double> AdjustBenjaminiHochberg(const std::vector<double>& pValues);

}  // namespace lumo
