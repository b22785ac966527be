#pragma once
// What the route pass tells the user besides the analyzer's texts.

#include "analysis/AnalyzerTexts.h"

namespace lumo::RoutePassTexts {

using AnalyzerTexts::kNoProfile;  // no test environment or no profile
using AnalyzerTexts::kNoProject;
inline constexpr int kRouteInconsistent = 20163;
inline constexpr int kOutOfMemory = 20295;
inline constexpr const char* kRouteListFailed =
    "Internal error: The function-execution-data file could not initialized.";
inline constexpr const char* kRouteFileName = "$$_MX_FUNC_EXEC_ROUTE_ITEM$$.idx";

}  // namespace lumo::RoutePassTexts
