#pragma once
// Where a record leads in the source views: the step it is bound to, the
// step's function and source file, and the line (0-based: the function's
// first line plus the step's line within the function, minus one).

#include "report/RecordNumber.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumo {
class CMXReportData;
class CRAFuncProp;
class CRASourceProp;
class CRAStepSimple;
}  // namespace lumo

namespace lumo::ui {

struct StepLocation {
    CRAStepSimple* step = nullptr;
    CRAFuncProp* function = nullptr;
    CRASourceProp* source = nullptr;  // null when the environment has no such source
    std::string file;                 // the text the source view shows; empty without a source
    int64_t line = 0;
};

// None when the record cannot be read or is bound to no step: the views
// then stay as they are.
std::optional<StepLocation> LocateStep(CMXReportData& data, RecordNumber record);

// The record's time stamp; none for a record without one (dump and
// performance records) or one that cannot be read.
std::optional<uint64_t> RecordTime(CMXReportData& data, RecordNumber record);

}  // namespace lumo::ui
