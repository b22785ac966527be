/*
 * Both functions decode the record through DecodeRecord and read the decoded result. LocateStep
 * goes from the bound step to its function, then to that function's source. At each link it falls
 * back to the binding's own function or source when the step or function yields none.
 */
#include "ui/docs/RecordStep.h"

#include "project/CRAFuncProp.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "report/CMXReportData.h"

namespace lumo::ui {

std::optional<StepLocation> LocateStep(CMXReportData& data, RecordNumber record)
{
    DecodedRecord decoded;
    if (!data.DecodeRecord(record, decoded) || decoded.binding.step == nullptr)
        return std::nullopt;
    StepLocation location;
    location.step = decoded.binding.step;
    // The step's own function is preferred; the binding's function is only the fallback.
    location.function = location.step->Function();
    if (location.function == nullptr)
        location.function = decoded.binding.function;
    location.source = location.function != nullptr ? location.function->Source() : nullptr;
    if (location.source == nullptr)
        location.source = decoded.binding.source;
    // Without any source, `file` stays empty.
    if (location.source != nullptr)
        location.file = location.source->SourceTextPath();
    // Converted to a signed 64-bit value before subtracting one, so the 1-based step line becomes
    // 0-based.
    location.line = static_cast<int64_t>(location.step->Line()) - 1;
    return location;
}

std::optional<uint64_t> RecordTime(CMXReportData& data, RecordNumber record)
{
    DecodedRecord decoded;
    // A record that decodes but carries no time stamp also gives none.
    if (!data.DecodeRecord(record, decoded) || !decoded.timed)
        return std::nullopt;
    return decoded.timeStamp;
}

}  // namespace lumo::ui
