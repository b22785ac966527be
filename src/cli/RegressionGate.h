#pragma once
// The regression gate of "mxlumo compare --fail-on": which functions of a
// comparison meet a condition a CI run should fail on, and why, as lines for
// stderr and as a JUnit XML file (one test case per function) that CI
// systems show without plug-ins.
//
// Conditions: large (the row's difference is graded large by the compare
// settings), significant (the rank test finds the function slower in #2),
// lost-coverage (a step of the function ran in #1 and not in #2).

#include "cli/CompareRun.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace lumo {
class CoverageDifference;
}

namespace lumo::cli {

enum class GateCondition { kLarge, kSignificant, kLostCoverage };

// The names of the conditions on the command line.
const std::map<std::string, GateCondition>& GateConditionNames();

// One function of the comparison, with the reasons it fails the gate.
struct GateCase {
    std::string sourceText;
    std::string functionText;
    std::string details;                // what the comparison found, in words
    std::vector<std::string> failures;  // empty when it passes

    bool Failed() const { return !failures.empty(); }
};

class RegressionGate {
public:
    explicit RegressionGate(std::vector<GateCondition> conditions) : m_conditions(std::move(conditions)) {}

    bool Needs(GateCondition condition) const;
    bool Empty() const { return m_conditions.empty(); }

    // One case per shown row of the list; then, when coverage is given, one
    // per function with lost steps that the list does not show.
    std::vector<GateCase> Judge(const ComparisonResult& comparison, const CoverageDifference* coverage) const;

private:
    std::vector<GateCondition> m_conditions;
};

// "mxlumo: the gate fails: SOURCE FUNCTION: REASON" for each reason of each
// failed case; returns whether any case failed.
bool PrintGateFailures(std::ostream& out, const std::vector<GateCase>& cases);

// A JUnit XML document: one test suite named suiteName with the cases as
// test cases (class name the source, name the function), failed ones with
// a failure element listing their reasons.
void WriteJUnit(std::ostream& out, const std::string& suiteName, const std::vector<GateCase>& cases);

}  // namespace lumo::cli
