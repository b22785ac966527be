#pragma once
// Which steps one build executed and the other did not. After both reports'
// function analyses (each step's executed flag and pass counter) and the step
// attacher's pairing (each step's matched step), every step of either report
// is one entry: a matched pair with both sides' flag and passes, or a step
// without a partner in the other build. A pair executed on one side only is
// lost (executed in #1 only) or gained (in #2 only); a step without a
// partner is unmatched, never lost or gained.
//
// The entries are summed per function and per source, and indexed for the
// views: the change of any step of either report, and of any source line,
// is a hash or binary-search lookup.
//
//   CoverageDifference coverage;
//   coverage.Build(report1.Project(), report2.Project());
//   coverage.LineChange(0, source, line);       // a gutter mark of #1's view
//   coverage.NextMarkedLine(1, source, line);   // "go to the next change" in #2's view

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class CRAFuncProp;
class CRAProject;
class CRASourceProp;
class CRAStepSimple;

enum class CoverageChange : uint8_t {
    kUnchanged,  // matched; executed on both sides or on neither
    kLost,       // matched; executed in #1, not in #2
    kGained,     // matched; executed in #2, not in #1
    kUnmatched,  // the step has no partner in the other build
};

// "unchanged", "lost", "gained", "unmatched".
const char* CoverageChangeName(CoverageChange change);

struct StepCoverage {
    std::array<const CRAStepSimple*, 2> steps{};  // #1, #2; null on the side without the step
    std::array<bool, 2> executed{};
    std::array<uint64_t, 2> passes{};
    CoverageChange change = CoverageChange::kUnchanged;

    const CRAStepSimple* Step(int side) const { return steps[size_t(side & 1)]; }
    // The step's 1-based source line on a side; 0 without the step.
    int32_t Line(int side) const;
};

// Sums over a function's or a source's steps.
struct CoverageCounts {
    int64_t matched = 0;                    // pairs
    std::array<int64_t, 2> executed{};      // pairs executed in #1, in #2
    int64_t lost = 0;
    int64_t gained = 0;
    std::array<int64_t, 2> unmatched{};     // steps of #1, of #2 without a partner

    void Add(const StepCoverage& step);
    void Add(const CoverageCounts& other);
    bool HasChanges() const { return lost != 0 || gained != 0; }
};

struct FunctionCoverage {
    std::string sourceText;    // file name and extension of the source
    std::string functionText;  // the function's qualified or plain name
    std::array<const CRAFuncProp*, 2> functions{};  // null on a side without the function
    CoverageCounts counts;
    std::vector<size_t> steps;  // indexes into CoverageDifference::Steps(), in source order
};

struct SourceCoverage {
    std::string sourceText;
    CoverageCounts counts;
};

// A marked line of one side's source: the most telling change of its steps
// (lost before gained before unmatched).
struct LineMark {
    int32_t line = 0;
    CoverageChange change = CoverageChange::kUnchanged;
};

class CoverageDifference {
public:
    // Builds the entries from the first test environment of each project.
    void Build(const CRAProject& project1, const CRAProject& project2);
    void Clear();

    // Matched pairs first, in #1's source order, with #1's unmatched steps
    // in their places; then #2's unmatched steps in #2's source order.
    const std::vector<StepCoverage>& Steps() const { return m_steps; }
    // Functions with at least one step, in order of first appearance.
    const std::vector<FunctionCoverage>& Functions() const { return m_functions; }
    const std::vector<SourceCoverage>& Sources() const { return m_sources; }
    const CoverageCounts& Totals() const { return m_totals; }
    // The row of a function by its source text and shown name; null when
    // it has no steps.
    const FunctionCoverage* FindFunction(const std::string& sourceText, const std::string& functionText) const;

    // Both reports have steps and not one of them could be paired: the
    // builds cannot be compared step by step.
    bool NothingMatched() const;
    // One line saying so; empty when something matched.
    std::string Explanation() const;

    // The entry of a step of a side's project; null for a step not seen.
    const StepCoverage* Find(int side, const CRAStepSimple* step) const;
    CoverageChange ChangeOf(int side, const CRAStepSimple* step) const;

    // The marked lines of a side's source, ascending; lines whose steps are
    // all unchanged are left out.
    const std::vector<LineMark>& MarkedLines(int side, const CRASourceProp* source) const;
    CoverageChange LineChange(int side, const CRASourceProp* source, int32_t line) const;
    // The first line after `line` marked lost or gained; 0 when none.
    int32_t NextMarkedLine(int side, const CRASourceProp* source, int32_t line) const;

private:
    // ownPartner: the same project on both sides, each step its own partner.
    void AddFunctionSteps(int side, const CRAFuncProp& function, bool ownPartner);
    void AddStep(int side, const CRAStepSimple& step, const CRAStepSimple* partner);
    FunctionCoverage& FunctionRow(const CRAFuncProp& function);
    void Summarise();
    void IndexLines();

    std::vector<StepCoverage> m_steps;
    std::vector<FunctionCoverage> m_functions;
    std::vector<SourceCoverage> m_sources;
    CoverageCounts m_totals;
    std::array<std::unordered_map<const CRAStepSimple*, size_t>, 2> m_stepIndex;
    std::unordered_map<std::string, size_t> m_functionIndex;  // "source\nfunction" -> row
    std::array<std::unordered_map<const CRASourceProp*, std::vector<LineMark>>, 2> m_lines;
};

}  // namespace lumo
