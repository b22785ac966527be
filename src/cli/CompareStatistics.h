#pragma once
// What "mxlumo compare --stats" adds to the comparison list: each side's
// percentiles and each row's rank test with its verdict, as JSON fields of
// the rows and as an aligned text table.

#include "compare/FuncCompareSignificance.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace lumo {
class CFuncCompareList;
}

namespace lumo::cli {

// "slower", "faster" or "none"; null when the row was not tested.
nlohmann::ordered_json VerdictJson(Verdict verdict);

// Adds "p50", "p90", "p99" and "p999" (null without measurements).
void AddPercentilesJson(nlohmann::ordered_json& side, const PercentileSummary& summary);

// {"u","p","pAdjusted","cliffsDelta","medianShift","verdict"}, or null when
// the row was not tested.
nlohmann::ordered_json TestJson(const RowSignificance& row);

// The shown rows with both sides' percentiles (times in the unit) and the test.
void PrintStatisticsText(std::ostream& out, const CFuncCompareList& list, const FuncCompareSignificance& significance,
                         int timeUnit);

}  // namespace lumo::cli
