#pragma once
// The summary text of one condition of a view filter, as record lists show
// it in a column header or a tooltip: the chosen items, each followed by
// ";", then whether they are shown or hidden.

#include <string>

namespace lumo {

class CAnalogConfigData;
class CRARepViewFilter;

// Kinds 1..24; any other kind gives an empty text. The analog ranges of the
// inputs condition are shown only when an analog configuration is given.
std::string FilterSummaryText(const CRARepViewFilter& filter, int kind, const CAnalogConfigData* analog);
// The same with the analog configuration of the filter's project.
std::string FilterSummaryText(const CRARepViewFilter& filter, int kind);

// The text of a decision kind (2 if, 4 for, 6 do, 7 while; others unnamed).
std::string DecisionKindText(int32_t decisionKind);

}  // namespace lumo
