/*
 * Builds the step-coverage difference of two reports' projects, first running function analysis on
 * each report that lacks it. IndexSpots then clears and refills three per-side tables. Each source
 * file gets a rank in order of first appearance, and each changed step becomes a spot of rank and
 * line, sorted and one per line. NextChange walks those spots and wraps around. MarksOf, PartnerOf
 * and FirstChange read the difference and turn steps into locations with LocationOf.
 */
#include "ui/docs/DiffCoverage.h"

#include "app/CLumoReport.h"
#include "app/ComparisonModes.h"
#include "platform/INotifier.h"
#include "platform/IProgress.h"
#include "project/CRAFuncProp.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"

#include <algorithm>

namespace lumo::ui {

namespace {

// Only lost and gained coverage count as a change; every other value is ignored.
bool IsChange(CoverageChange change) { return change == CoverageChange::kLost || change == CoverageChange::kGained; }

std::optional<StepLocation> LocationOf(const CRAStepSimple* step)
{
    CRAFuncProp* function = step != nullptr ? step->Function() : nullptr;
    CRASourceProp* source = function != nullptr ? function->Source() : nullptr;
    // No location when the step, its function or its source is missing.
    if (source == nullptr)
        return std::nullopt;
    StepLocation location;
    // The views take the project's steps as the records name them: not const.
    location.step = const_cast<CRAStepSimple*>(step);
    location.function = function;
    location.source = source;
    location.file = source->SourceTextPath();
    // Stored one lower than the step's Line(), the same shift MarksOf applies to its marks.
    location.line = int64_t(step->Line()) - 1;
    return location;
}

}  // namespace

DiffCoverage::BuildOutcome DiffCoverage::Build(CLumoReport& report1, CLumoReport& report2, IJobRunner& runner,
                                               INotifier& notifier)
{
    // Cleared first, so a failed or cancelled build leaves m_built false and the difference empty.
    m_built = false;
    m_difference.Clear();
    CLumoReport* reports[2] = {&report1, &report2};
    for (int side = 0; side < 2; ++side) {
        CLumoReport& report = *reports[side];
        // Skips a report that is already analysed. The same report on both sides is analysed only
        // once.
        if (report.IsAnalysed() || (side == 1 && &report == &report1))
            continue;
        const int result = runner.Run(
            [&](IProgress& progress) { return report.RunFunctionAnalysis(side, &notifier, &progress); });
        if (result == kReportOk)
            continue;
        // A cancel returns quietly; any other failure shows the report's result text.
        if (runner.LastRunCancelled())
            return BuildOutcome::Cancelled;
        notifier.Message(ReportResultText(result));
        return BuildOutcome::Failed;
    }
    // Spots are indexed from the new difference, so IndexSpots must run after Build.
    m_difference.Build(report1.Project(), report2.Project());
    IndexSpots();
    m_built = true;
    return BuildOutcome::Built;
}

void DiffCoverage::IndexSpots()
{
    for (int side = 0; side < 2; ++side) {
        m_spots[side].clear();
        m_sourceRanks[side].clear();
        m_sources[side].clear();
    }
    for (const StepCoverage& entry : m_difference.Steps()) {
        for (int side = 0; side < 2; ++side) {
            const std::optional<StepLocation> location = LocationOf(entry.Step(side));
            if (!location)
                continue;
            // emplace keeps an existing rank, so ranks follow each file's first appearance per
            // side. For example, files seen as A, B, A get ranks A 0 and B 1.
            auto [rank, added] = m_sourceRanks[side].emplace(location->file, m_sourceRanks[side].size());
            if (added)
                m_sources[side].emplace(location->file, location->source);
            // Every located step's file gets a rank, but only changed steps become spots.
            if (IsChange(entry.change))
                m_spots[side].push_back({rank->second, *location});
        }
    }
    for (auto& spots : m_spots) {
        // Sorts by rank, then line. The unique below keeps one spot per line: the first one in the
        // stable order.
        std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
            return a.sourceRank != b.sourceRank ? a.sourceRank < b.sourceRank : a.location.line < b.location.line;
        });
        spots.erase(std::unique(spots.begin(), spots.end(),
                                [](const Spot& a, const Spot& b) {
                                    return a.sourceRank == b.sourceRank && a.location.line == b.location.line;
                                }),
                    spots.end());
    }
}

std::vector<const FunctionCoverage*> DiffCoverage::ChangedFunctions() const
{
    std::vector<const FunctionCoverage*> changed;
    // Pointers into m_difference's own list, valid until the next Build.
    for (const FunctionCoverage& function : m_difference.Functions())
        if (function.counts.HasChanges())
            changed.push_back(&function);
    return changed;
}

std::vector<LineMark> DiffCoverage::MarksOf(int side, const std::string& file) const
{
    // A file with no step of this side gives no marks.
    const auto source = m_sources[side & 1].find(file);
    if (source == m_sources[side & 1].end())
        return {};
    std::vector<LineMark> marks;
    for (LineMark mark : m_difference.MarkedLines(side, source->second)) {
        if (!IsChange(mark.change))
            continue;
        // Brought one lower, to match the line stored by LocationOf.
        --mark.line;
        marks.push_back(mark);
    }
    return marks;
}

std::optional<StepLocation> DiffCoverage::NextChange(int side, const std::string& file, int64_t line) const
{
    const std::vector<Spot>& spots = m_spots[side & 1];
    if (spots.empty())
        return std::nullopt;
    const auto rank = m_sourceRanks[side & 1].find(file);
    // An unknown file stands before every source: the first change comes next.
    if (rank == m_sourceRanks[side & 1].end())
        return spots.front().location;
    // upper_bound gives the first spot strictly after the place. Past the last spot, the search
    // wraps to the first. For example, with spots (0,5), (0,9) and (1,2), place (0,9) gives (1,2)
    // and place (1,2) gives (0,5).
    const auto next = std::upper_bound(spots.begin(), spots.end(), std::make_pair(rank->second, line),
                                       [](const std::pair<size_t, int64_t>& place, const Spot& spot) {
                                           return place.first != spot.sourceRank ? place.first < spot.sourceRank
                                                                                 : place.second < spot.location.line;
                                       });
    return next != spots.end() ? next->location : spots.front().location;
}

std::optional<StepLocation> DiffCoverage::PartnerOf(int side, const StepLocation& location) const
{
    const StepCoverage* entry = m_difference.Find(side, location.step);
    // Nothing when the step is not in the difference or its partner on the other side has no
    // location.
    return entry != nullptr ? LocationOf(entry->Step(1 - (side & 1))) : std::nullopt;
}

std::optional<StepLocation> DiffCoverage::FirstChange(const FunctionCoverage& function) const
{
    const std::vector<StepCoverage>& steps = m_difference.Steps();
    // Takes the first changed step in the function's order and always returns its left-side
    // location.
    for (size_t index : function.steps)
        if (IsChange(steps[index].change))
            return LocationOf(steps[index].Step(0));
    return std::nullopt;
}

}  // namespace lumo::ui
