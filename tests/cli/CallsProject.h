#pragma once
// The project the report commands' tests run on: one environment "Env" whose
// source calls.c holds main, a, b and unused, each with a FuncIn and a FuncOut
// step (a also a statement), and empty report folders of the given names.

#include "mxgen/ProjectBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo::test {

// Steps: main 1 in, 2 out; a 3 in, 4 statement, 5 out; b 6 in, 7 out; unused 8 in, 9 out.
enum : uint16_t { kMainIn = 1, kMainOut, kAIn, kABody, kAOut, kBIn, kBOut, kUnusedIn };

mxgen::ProjectBuilder::Output WriteCallsProject(const std::string& folder, const std::vector<std::string>& reports);

}  // namespace lumo::test
