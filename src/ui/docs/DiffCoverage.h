#pragma once
// The difference tracer's coverage: which steps ran in one report only.
// Building it runs the function analysis of each report that has none yet
// (the executed flags come from it) on a worker behind a progress window,
// then pairs the steps the start-up matched. It answers the views: the
// marks of a side's source, the next lost or gained line after a place
// (through the side's sources in order, round to the first), and the first
// change of a function on both sides.

#include "compare/CoverageDifference.h"
#include "ui/docs/RecordStep.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {
class CLumoReport;
class IJobRunner;
class INotifier;
}  // namespace lumo

namespace lumo::ui {

class DiffCoverage {
public:
    enum class BuildOutcome { Built, Cancelled, Failed };

    // The same report may stand on both sides.
    BuildOutcome Build(CLumoReport& report1, CLumoReport& report2, IJobRunner& runner, INotifier& notifier);
    bool IsBuilt() const { return m_built; }
    const CoverageDifference& Difference() const { return m_difference; }

    // The functions with lost or gained steps, in source order.
    std::vector<const FunctionCoverage*> ChangedFunctions() const;

    // The lost and gained marks of the source a side's view shows (by the
    // file text the view loaded), 0-based lines ascending.
    std::vector<LineMark> MarksOf(int side, const std::string& file) const;

    // The next lost or gained line after a 0-based line of a file on a side;
    // past the last one of the side, the first one again. None without changes.
    std::optional<StepLocation> NextChange(int side, const std::string& file, int64_t line) const;
    // Where a changed step stands on the other side (its partner).
    std::optional<StepLocation> PartnerOf(int side, const StepLocation& location) const;
    // The first lost or gained step of a function, on side #1.
    std::optional<StepLocation> FirstChange(const FunctionCoverage& function) const;

private:
    struct Spot {
        size_t sourceRank;
        StepLocation location;
    };
    void IndexSpots();

    CoverageDifference m_difference;
    bool m_built = false;
    // Per side: the changed steps ordered by source (in order of first
    // appearance) and line, one per line; the rank of each source file.
    std::vector<Spot> m_spots[2];
    std::unordered_map<std::string, size_t> m_sourceRanks[2];
    std::unordered_map<std::string, const CRASourceProp*> m_sources[2];
};

}  // namespace lumo::ui
