/*
 * Builds the inline SVG chart as one string from fixed pixel constants. Every count is first
 * scaled against the tallest bar of both reports. The chart then gets a baseline, two count
 * labels, a pair of half-width bars for each bin (each with a hover title), edge time texts under
 * the axis and a two-entry legend. Every piece of caller text goes through MarkupEscape before it
 * enters the markup.
 */
#include "cli/SvgHistogram.h"

#include "cli/MarkupText.h"
#include "report/TimeText.h"

#include <algorithm>
#include <cstdio>

namespace lumo::cli {
namespace {

// The plot area is what the margins leave: 640 - 44 - 8 = 588 wide (8 is the right padding used
// below) and 180 - 8 - 34 = 138 high.
constexpr int kWidth = 640;
constexpr int kHeight = 180;
constexpr int kLeft = 44;    // room for the count scale
constexpr int kBottom = 34;  // room for the edge texts and the legend
constexpr int kTop = 8;

// Every coordinate is written with one decimal, so 29.4 stays "29.4" and 44 becomes "44.0".
std::string Fixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Text(double x, double y, const std::string& anchor, const std::string& text)
{
    return "<text x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\" text-anchor=\"" + anchor + "\">" +
           MarkupEscape(text) + "</text>";
}

std::string Rect(double x, double y, double width, double height, const char* fill, const std::string& title)
{
    return "<rect x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\" width=\"" + Fixed(width) + "\" height=\"" +
           Fixed(height) + "\" fill=\"" + fill + "\"><title>" + MarkupEscape(title) + "</title></rect>";
}

}  // namespace

std::string SvgHistogram(const HistogramPicture& picture)
{
    const size_t bins = picture.bins.Count();
    if (bins == 0)
        return "<p class=\"note\">No measurements.</p>";
    // Starting at 1 keeps the bar height division away from zero when every count is zero; such
    // bins then draw no bars.
    uint64_t highest = 1;
    for (const auto& side : picture.counts)
        for (uint64_t count : side)
            highest = std::max(highest, count);
    const double plotWidth = kWidth - kLeft - 8;
    const double plotHeight = kHeight - kTop - kBottom;
    // With 20 bins each bin is 588 / 20 = 29.4 wide. Both reports share this width, since their
    // bins are the same.
    const double binWidth = plotWidth / double(bins);
    const double baseline = kTop + plotHeight;
    // Edges are read at indices 0 to bins, so picture.bins.edges must hold at least bins + 1
    // values. The third TimeText argument is passed as true for every edge text.
    auto edge = [&](size_t i) { return TimeText(picture.bins.edges[i], picture.timeUnit, true); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
                      "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
                      std::to_string(kHeight) + "\" role=\"img\" class=\"histogram\">";
    svg += "<line x1=\"" + Fixed(kLeft) + "\" y1=\"" + Fixed(baseline) + "\" x2=\"" + Fixed(kLeft + plotWidth) +
           "\" y2=\"" + Fixed(baseline) + "\" stroke=\"#444\"/>";
    svg += Text(kLeft - 4, kTop + 10, "end", std::to_string(highest));
    svg += Text(kLeft - 4, baseline, "end", "0");
    for (size_t i = 0; i < bins; ++i) {
        const double x = kLeft + binWidth * double(i);
        for (size_t side = 0; side < 2; ++side) {
            // A count vector shorter than the bin list counts as zero for the missing bins, and a
            // zero draws nothing.
            const uint64_t count = i < picture.counts[side].size() ? picture.counts[side][i] : 0;
            if (count == 0)
                continue;
            // Bar height is proportional to the count. #1 takes the left half of the bin, and #2
            // is shifted right by half a bin. Example: bin width 29.4, highest 10, count 5 gives a
            // height of 69. The #2 bar then starts 1 + 14.7 into the bin and is 13.7 wide. The 0.5
            // floor keeps very narrow bins visible.
            const double height = plotHeight * double(count) / double(highest);
            svg += Rect(x + 1 + binWidth / 2 * double(side), baseline - height, std::max(binWidth / 2 - 1, 0.5), height,
                        side == 0 ? kReport1Colour : kReport2Colour,
                        "#" + std::to_string(side + 1) + ": " + std::to_string(count) + " in [" + edge(i) + ", " +
                            edge(i + 1) + ")");
        }
    }
    // Edge texts at the start, the middle and the end of the axis.
    svg += Text(kLeft, baseline + 13, "start", edge(0));
    // The middle text appears only from 4 bins up and uses the integer half. With 5 bins it labels
    // edge 2, at the left side of bin 2.
    if (bins >= 4)
        svg += Text(kLeft + binWidth * double(bins / 2), baseline + 13, "middle", edge(bins / 2));
    svg += Text(kLeft + plotWidth, baseline + 13, "end", edge(bins));
    // The legend sits 28 below the baseline, inside the 34-pixel bottom margin, under the edge
    // texts at 13.
    const double legend = baseline + 28;
    svg += Rect(kLeft, legend - 9, 10, 10, kReport1Colour, "#1") + Text(kLeft + 14, legend, "start", "#1");
    svg += Rect(kLeft + 50, legend - 9, 10, 10, kReport2Colour, "#2") + Text(kLeft + 64, legend, "start", "#2");
    return svg + "</svg>";
}

}  // namespace lumo::cli
