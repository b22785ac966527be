/*
 * Build clears, then walks the first environment of each project source by source, function by
 * function and step by step. It creates one entry per step or matched pair, indexed per side by
 * step pointer. Summarise then groups entries into rows keyed by "source name\nshown name" and
 * sums them per source name. IndexLines builds sorted per-source line marks, which the lookups
 * below search.
 */
#include "compare/CoverageDifference.h"

#include "project/CRAFuncProp.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "project/ProjectPaths.h"

#include <algorithm>

namespace lumo {
namespace {

// Functions without a source get an empty name, so they share the key "\n" plus their shown name.
std::string SourceTextOf(const CRAFuncProp& function)
{
    const CRASourceProp* source = function.Source();
    return source != nullptr ? LastPathComponent(source->RecordedPath()) : std::string();
}

// How much a change says about a line: a lost step outweighs a gained one,
// both outweigh a step without a partner.
int Weight(CoverageChange change)
{
    switch (change) {
    case CoverageChange::kLost: return 3;
    case CoverageChange::kGained: return 2;
    case CoverageChange::kUnmatched: return 1;
    // Unchanged entries never reach the marks, so weight 0 only keeps the switch total.
    default: return 0;
    }
}

// Example: executed in #1 only gives lost; executed on both sides or on neither gives unchanged.
CoverageChange ChangeOfPair(bool executed1, bool executed2)
{
    if (executed1 == executed2)
        return CoverageChange::kUnchanged;
    return executed1 ? CoverageChange::kLost : CoverageChange::kGained;
}

// A lasting empty list lets MarkedLines return a reference for sources without marks.
const std::vector<LineMark> kNoMarks;

}  // namespace

const char* CoverageChangeName(CoverageChange change)
{
    switch (change) {
    case CoverageChange::kLost: return "lost";
    case CoverageChange::kGained: return "gained";
    case CoverageChange::kUnmatched: return "unmatched";
    default: return "unchanged";
    }
}

int32_t StepCoverage::Line(int side) const
{
    const CRAStepSimple* step = Step(side);
    return step != nullptr ? step->Line() : 0;
}

void CoverageCounts::Add(const StepCoverage& step)
{
    // An unmatched step is counted on the side that holds it and adds to no other field.
    if (step.change == CoverageChange::kUnmatched) {
        ++unmatched[step.steps[0] != nullptr ? 0 : 1];
        return;
    }
    ++matched;
    executed[0] += step.executed[0];
    executed[1] += step.executed[1];
    lost += step.change == CoverageChange::kLost;
    gained += step.change == CoverageChange::kGained;
}

void CoverageCounts::Add(const CoverageCounts& other)
{
    matched += other.matched;
    for (size_t side = 0; side < 2; ++side) {
        executed[side] += other.executed[side];
        unmatched[side] += other.unmatched[side];
    }
    lost += other.lost;
    gained += other.gained;
}

void CoverageDifference::Clear()
{
    *this = CoverageDifference{};
}

// Clear runs first, so Build can be called again on the same object.
void CoverageDifference::Build(const CRAProject& project1, const CRAProject& project2)
{
    Clear();
    // The same project on both sides: every step is its own partner.
    const bool sameProject = &project1 == &project2;
    // With one project on both sides, only side 0 is walked, and each step is paired with itself.
    const std::array<const CRATestEnv*, 2> envs{project1.FirstTestEnv(), sameProject ? nullptr : project2.FirstTestEnv()};
    for (int side = 0; side < 2; ++side) {
        if (envs[size_t(side)] == nullptr)
            continue;
        for (const auto& source : envs[size_t(side)]->Sources())
            for (const CRAFuncProp* function : source->Functions())
                if (function != nullptr)
                    AddFunctionSteps(side, *function, sameProject);
    }
    Summarise();
    IndexLines();
}

// Skips steps already indexed on this side. On side 1 these are steps that some #1 step already
// took as its partner.
void CoverageDifference::AddFunctionSteps(int side, const CRAFuncProp& function, bool ownPartner)
{
    for (const CRAStepSimple* step : function.Steps())
        if (step != nullptr && m_stepIndex[size_t(side)].count(step) == 0)
            AddStep(side, *step, ownPartner ? step : step->MatchedStep());
}

void CoverageDifference::AddStep(int side, const CRAStepSimple& step, const CRAStepSimple* partner)
{
    StepCoverage entry;
    const size_t here = size_t(side);
    const size_t there = 1 - here;
    entry.steps[here] = &step;
    entry.executed[here] = step.StateFlag2();
    entry.passes[here] = step.PassCounter();
    // A partner already taken by another entry is not taken twice, so the later step stays
    // unmatched.
    if (partner != nullptr && m_stepIndex[there].count(partner) == 0) {
        entry.steps[there] = partner;
        entry.executed[there] = partner->StateFlag2();
        entry.passes[there] = partner->PassCounter();
        entry.change = ChangeOfPair(entry.executed[0], entry.executed[1]);
        // Both sides' indexes point at the same entry, so Find works from either report's step.
        m_stepIndex[there].emplace(partner, m_steps.size());
    } else {
        entry.change = CoverageChange::kUnmatched;
    }
    m_stepIndex[here].emplace(&step, m_steps.size());
    m_steps.push_back(entry);
}

const FunctionCoverage* CoverageDifference::FindFunction(const std::string& sourceText,
                                                         const std::string& functionText) const
{
    const auto it = m_functionIndex.find(sourceText + '\n' + functionText);
    return it != m_functionIndex.end() ? &m_functions[it->second] : nullptr;
}

// The row is created on first sight of its key, so rows keep their first-appearance order.
FunctionCoverage& CoverageDifference::FunctionRow(const CRAFuncProp& function)
{
    const std::string sourceText = SourceTextOf(function);
    const std::string key = sourceText + '\n' + function.ShownName();
    auto [it, added] = m_functionIndex.emplace(key, m_functions.size());
    if (added) {
        FunctionCoverage row;
        row.sourceText = sourceText;
        row.functionText = function.ShownName();
        m_functions.push_back(std::move(row));
    }
    return m_functions[it->second];
}

void CoverageDifference::Summarise()
{
    std::unordered_map<std::string, size_t> sourceIndex;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        const StepCoverage& entry = m_steps[i];
        // A pair belongs to #1's function; a step without a partner to its own.
        const int side = entry.steps[0] != nullptr ? 0 : 1;
        // Step(side) is non-null here, because side was chosen as a side that holds the step.
        const CRAFuncProp* function = entry.Step(side)->Function();
        if (function == nullptr)
            continue;
        FunctionCoverage& row = FunctionRow(*function);
        row.functions[size_t(side)] = function;
        // For pairs, #2's function is taken from the partner the first time. A later unmatched #2
        // step with the same key lands in this row as well.
        if (entry.steps[1] != nullptr && entry.steps[0] != nullptr && row.functions[1] == nullptr)
            row.functions[1] = entry.steps[1]->Function();
        row.counts.Add(entry);
        row.steps.push_back(i);
        m_totals.Add(entry);
    }
    // Source sums are built from the rows, keyed by source name in order of first appearance.
    for (const FunctionCoverage& row : m_functions) {
        auto [it, added] = sourceIndex.emplace(row.sourceText, m_sources.size());
        if (added)
            m_sources.push_back({row.sourceText, {}});
        m_sources[it->second].counts.Add(row.counts);
    }
}

void CoverageDifference::IndexLines()
{
    for (const StepCoverage& entry : m_steps) {
        for (size_t side = 0; side < 2; ++side) {
            const CRAStepSimple* step = entry.steps[side];
            const CRAFuncProp* function = step != nullptr ? step->Function() : nullptr;
            // Unchanged entries get no mark. A pair is marked on both sides' sources, at each
            // side's own line.
            if (function == nullptr || entry.change == CoverageChange::kUnchanged)
                continue;
            m_lines[side][function->Source()].push_back({step->Line(), entry.change});
        }
    }
    for (auto& bySource : m_lines) {
        for (auto& [source, marks] : bySource) {
            // A stable sort keeps steps of one line in entry order before they are merged.
            std::stable_sort(marks.begin(), marks.end(),
                             [](const LineMark& a, const LineMark& b) { return a.line < b.line; });
            // One mark per line: the weightiest of its steps.
            std::vector<LineMark> merged;
            for (const LineMark& mark : marks) {
                if (!merged.empty() && merged.back().line == mark.line) {
                    if (Weight(mark.change) > Weight(merged.back().change))
                        merged.back().change = mark.change;
                } else {
                    merged.push_back(mark);
                }
            }
            marks = std::move(merged);
        }
    }
}

bool CoverageDifference::NothingMatched() const
{
    // When either side has no steps at all, this is false, even with nothing matched.
    return m_totals.matched == 0 && m_totals.unmatched[0] != 0 && m_totals.unmatched[1] != 0;
}

std::string CoverageDifference::Explanation() const
{
    if (!NothingMatched())
        return std::string();
    return "no step of report #1 could be matched with a step of report #2 (the builds share no source or no "
           "source lines with test points), so all " +
           std::to_string(m_totals.unmatched[0] + m_totals.unmatched[1]) + " steps are listed as unmatched";
}

const StepCoverage* CoverageDifference::Find(int side, const CRAStepSimple* step) const
{
    // side & 1 folds any int into 0 or 1.
    const auto& index = m_stepIndex[size_t(side & 1)];
    const auto it = index.find(step);
    return it != index.end() ? &m_steps[it->second] : nullptr;
}

CoverageChange CoverageDifference::ChangeOf(int side, const CRAStepSimple* step) const
{
    const StepCoverage* entry = Find(side, step);
    // A step that was never seen reads as unchanged.
    return entry != nullptr ? entry->change : CoverageChange::kUnchanged;
}

const std::vector<LineMark>& CoverageDifference::MarkedLines(int side, const CRASourceProp* source) const
{
    const auto& bySource = m_lines[size_t(side & 1)];
    const auto it = bySource.find(source);
    return it != bySource.end() ? it->second : kNoMarks;
}

CoverageChange CoverageDifference::LineChange(int side, const CRASourceProp* source, int32_t line) const
{
    const std::vector<LineMark>& marks = MarkedLines(side, source);
    // Binary search; this relies on the merged marks being sorted and holding one mark per line.
    const auto it = std::lower_bound(marks.begin(), marks.end(), line,
                                     [](const LineMark& mark, int32_t value) { return mark.line < value; });
    return it != marks.end() && it->line == line ? it->change : CoverageChange::kUnchanged;
}

int32_t CoverageDifference::NextMarkedLine(int side, const CRASourceProp* source, int32_t line) const
{
    const std::vector<LineMark>& marks = MarkedLines(side, source);
    // Finds the first mark after the line and skips unmatched marks. Example: marks 5 lost, 9
    // unmatched and 12 gained, starting from 5, give 12.
    auto it = std::upper_bound(marks.begin(), marks.end(), line,
                               [](int32_t value, const LineMark& mark) { return value < mark.line; });
    for (; it != marks.end(); ++it)
        if (it->change == CoverageChange::kLost || it->change == CoverageChange::kGained)
            return it->line;
    return 0;
}

}  // namespace lumo
