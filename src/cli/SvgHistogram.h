#pragma once
// An inline SVG picture of two reports' distributions of one function's
// measurements in shared logarithmic bins: a pair of bars per bin, #1 and #2
// in two colours that colour-blind readers tell apart too (blue and orange
// of the Okabe-Ito palette), bin edges as time texts under the axis.

#include "analysis/LogHistogram.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo::cli {

inline constexpr const char* kReport1Colour = "#0072B2";
inline constexpr const char* kReport2Colour = "#E69F00";

struct HistogramPicture {
    HistogramBins bins;
    std::array<std::vector<uint64_t>, 2> counts;  // per bin, #1 and #2
    int timeUnit = 0;                             // of the edge texts
};

// The <svg> element; a short text element for no values.
std::string SvgHistogram(const HistogramPicture& picture);

}  // namespace lumo::cli
