#pragma once
// Writes the step records of the project and environment files at any file
// version, the per-profile record of a full step and the setting record.

#include "mxgen/ProjectModel.h"

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

enum class GenStepClass { Simple, Prop, Decision, Dump, Var, WriteVar, KernelInfo, EndOfList };

// The class the host creates for a flag word (first match wins).
GenStepClass StepClassOf(uint16_t flagWord);

void WriteStepSetting(lumo::ArchiveWriter& ar, const GenStepSetting& setting, int version);
// The step's record (without the flag word and step number that precede it
// in a function record).
void WriteStepRecord(lumo::ArchiveWriter& ar, const GenStep& step, int version);
// The per-profile record of a full step, with a decision step's branch targets.
void WriteStepAttributeRecord(lumo::ArchiveWriter& ar, const GenStep& step, int version);
void WriteStepRef(lumo::ArchiveWriter& ar, const GenStepRef& ref);
void WriteOptionalStepRef(lumo::ArchiveWriter& ar, const std::optional<GenStepRef>& ref);

}  // namespace mxgen
