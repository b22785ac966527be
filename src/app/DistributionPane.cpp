/*
 * Fills the distribution pane from both sides' measurements. Show clears the pane, runs Compute,
 * and clears it again on failure or on a thrown error, so the pane holds either full figures or
 * none. Compute builds and sorts each side's index under its share of the caller's progress. It
 * then compares the sorted samples and bins them, and only after that stores the functions, the
 * figures and the shown flag.
 */
#include "app/DistributionPane.h"

#include "analysis/CFuncPeriodIdx.h"
#include "analysis/FuncIdxSortedValues.h"
#include "compare/FunctionMeasurements.h"
#include "compare/ScaledProgress.h"
#include "platform/IProgress.h"

#include <exception>

namespace lumo {
namespace {

// Apart from the measurement panes' index files.
std::string IndexName(int side) { return side == 0 ? "$$_MX_DIST_IDX_$$.idx" : "$$_MX_DIST_IDX_$$2.idx"; }

}  // namespace

void DistributionPane::Clear()
{
    m_functions = {};
    m_comparison = SampleComparison{};
    m_histogram = OverlaidHistogram{};
    m_shown = false;
}

bool DistributionPane::Show(const std::array<Source, 2>& sources, int listMode, IProgress* progress, int binCount)
{
    Clear();
    try {
        if (Compute(sources, listMode, progress, binCount))
            return true;
    } catch (const std::exception&) {  // a temporary file that cannot be made or read
    }
    // If a throw comes after the comparison was stored, the comparison is left set without a
    // histogram; this clears it.
    Clear();
    return false;
}

bool DistributionPane::Compute(const std::array<Source, 2>& sources, int listMode, IProgress* progress, int binCount)
{
    NullProgress quiet;
    IProgress& whole = progress ? *progress : quiet;
    std::array<CFuncPeriodIdx, 2> indexes;
    std::array<FuncIdxSortedValues, 2> values;
    for (int side = 0; side < 2; ++side) {
        const Source& source = sources[size_t(side)];
        if (source.table == nullptr || source.function == nullptr)
            continue;
        // Each side's index is built, then sorted by value: four even parts.
        ScaledProgress building(whole, side * 45, side * 45 + 25);
        ScaledProgress sorting(whole, side * 45 + 25, side * 45 + 45);
        CFuncPeriodIdx& index = indexes[size_t(side)];
        if (!m_tempFolder.empty())
            index.SetTempFolder(m_tempFolder);
        if (!BuildMeasurementIndex(index, *source.table, IndexName(side), *source.function, listMode, &building) ||
            !building.Report(100))
            return false;
        // An empty index is not attached, so that side's values stay empty, just as for a side
        // without a table or function.
        if (index.Count() != 0 && !values[size_t(side)].Attach(index, &sorting))
            return false;
    }
    if (!whole.Report(90))
        return false;
    m_comparison = CompareSamples(values[0], values[1]);
    m_histogram = OverlayHistograms(values[0], values[1], m_comparison, binCount);
    m_functions = {sources[0].function, sources[1].function};
    m_shown = true;
    whole.Report(100);
    return true;
}

}  // namespace lumo
