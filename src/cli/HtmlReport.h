#pragma once
// One self-contained HTML page of a comparison of two reports, for people
// who look at a failed CI run: the two reports' headers, the comparison list
// with the rank tests' verdicts, the distributions of the most changed
// functions (inline SVG), the coverage difference and the first record
// difference blocks with their record texts. Styles are inline; there are
// no scripts and nothing is fetched. The markup is also well-formed XML.

#include "cli/CompareRun.h"
#include "cli/SvgHistogram.h"
#include "compare/CDiffItem.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace lumo {
class CoverageDifference;
}

namespace lumo::cli {

struct ReportHeaderInfo {
    std::string environment;
    std::string report;
    std::string folder;
    std::string date;
    std::string comment;
    uint64_t records = 0;
    int formatType = 0;
    std::string version;
    std::string startTime;  // empty when the header has none
};

struct FunctionDistribution {
    std::string sourceText;
    std::string functionText;
    HistogramPicture picture;
    const RowSignificance* test = nullptr;
};

struct DiffBlockText {
    CDiffItem block;
    std::vector<std::string> lines1;  // the first records of the block in #1
    std::vector<std::string> lines2;
};

struct HtmlReportContent {
    std::array<ReportHeaderInfo, 2> reports;
    std::string mode;
    const ComparisonResult* comparison = nullptr;  // null when the comparison failed
    std::string problem;                           // why it failed
    std::vector<FunctionDistribution> distributions;
    const CoverageDifference* coverage = nullptr;
    std::vector<DiffBlockText> blocks;
    uint64_t totalBlocks = 0;
};

void WriteHtmlReport(std::ostream& out, const HtmlReportContent& content);

}  // namespace lumo::cli
