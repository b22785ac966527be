#pragma once
// A project for the reports "mxgen scale" writes whose functions' body steps
// are statements: "mxgen scale"'s own project marks them idle, and a
// test-point record of a step that is no code step ends an analysis. Same
// environment ("Scale"), functions and step numbers as the generator's.

#include <string>
#include <vector>

namespace lumo::bench {

// Writes folder/project.prj and the environment folder folder/Scale with the
// named reports in its catalogue (their folders are made, empty). Functions
// measure their periods and execution times; with everyStepPeriod every step
// also measures its own period (the worst case: a period row per hit).
void WriteStatementProject(const std::string& folder, bool everyStepPeriod,
                           const std::vector<std::string>& reports = {"Run1"});

}  // namespace lumo::bench
