#pragma once
// The distribution pane without its window: the measurements of one
// comparison-list row's function in both reports (the table of the mode),
// each side's percentiles, the rank test of #1 against #2 and the counts of
// both over one set of log-spaced bins, so that the two can be overlaid.
//
// Each side reads a per-function index of its own, sorted by value on file:
// the measurement panes keep theirs in the order the user chose. The
// indexes live only while the figures are made; the pane keeps the figures.

#include "analysis/LogHistogram.h"
#include "analysis/SampleComparison.h"

#include <array>
#include <string>

namespace lumo {

class CFuncPeriodData;
class CRAFuncProp;
class IProgress;

class DistributionPane {
public:
    // One report's table of the mode and the row's function in it; a side
    // without either has no values.
    struct Source {
        CFuncPeriodData* table = nullptr;
        const CRAFuncProp* function = nullptr;
    };

    // Reads both sides' measurements of the function (listMode: the
    // comparison list's mode, which says which steps hold them). False when
    // an index cannot be made or the progress cancels; the pane is then empty.
    bool Show(const std::array<Source, 2>& sources, int listMode, IProgress* progress = nullptr,
              int binCount = kDefaultHistogramBins);
    void Clear();

    // Whether figures are shown, and for which functions.
    bool IsShown() const { return m_shown; }
    const CRAFuncProp* Function(int side) const { return m_functions[size_t(side & 1)]; }
    const SampleComparison& Comparison() const { return m_comparison; }
    const OverlaidHistogram& Histogram() const { return m_histogram; }

    // Where the index files go (default: "LocalTemp").
    void SetTempFolder(const std::string& folder) { m_tempFolder = folder; }

private:
    bool Compute(const std::array<Source, 2>& sources, int listMode, IProgress* progress, int binCount);

    std::string m_tempFolder;
    std::array<const CRAFuncProp*, 2> m_functions{};
    SampleComparison m_comparison;
    OverlaidHistogram m_histogram;
    bool m_shown = false;
};

}  // namespace lumo
