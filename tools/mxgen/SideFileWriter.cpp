/*
 * Serializes step-state lists and mark lists through an ArchiveWriter, either into a caller's
 * archive or into a new file opened at a path and closed after one write. The mark writers nest:
 * the .mk2 form wraps the .mrk body between a version word before it and the per-mark type words
 * after it.
 */
#include "mxgen/SideFileWriter.h"

#include "platform/ArchiveWriter.h"

namespace mxgen {
void WriteStepStates(lumo::ArchiveWriter& ar, const std::vector<GenSourceStates>& sources, int32_t version)
{
    ar.WriteInt32(version);
    // Each source list and each step list is prefixed by its int32 size, so an empty vector writes
    // just a zero count.
    ar.WriteInt32(static_cast<int32_t>(sources.size()));
    for (const GenSourceStates& source : sources) {
        ar.WriteInt32(static_cast<int32_t>(source.key));
        ar.WriteInt32(static_cast<int32_t>(source.steps.size()));
        for (const GenStepState& step : source.steps) {
            ar.WriteUInt16(step.number);
            ar.WriteInt32(step.state);
        }
    }
}

void WriteStepStateFile(const std::string& path, const std::vector<GenSourceStates>& sources, int32_t version)
{
    lumo::ArchiveWriter ar(path);
    WriteStepStates(ar, sources, version);
    ar.Close();
}

void WriteMarksMrk(lumo::ArchiveWriter& ar, const GenMarks& marks)
{
    ar.WriteStringArray(marks.texts);
    ar.WriteInt64Array(marks.times);
    ar.WriteInt32Array(marks.textIndexes);
    ar.WriteInt64Array(marks.records);
}

void WriteMarksMk2(lumo::ArchiveWriter& ar, const GenMarks& marks, int32_t version)
{
    ar.WriteInt32(version);
    WriteMarksMrk(ar, marks);
    ar.WriteInt32Array(marks.options);
}

void WriteMarksFile(const std::string& path, const GenMarks& marks, bool mk2)
{
    lumo::ArchiveWriter ar(path);
    // The .mk2 branch takes the default version, kSideFileVersion.
    if (mk2)
        WriteMarksMk2(ar, marks);
    else
        WriteMarksMrk(ar, marks);
    ar.Close();
}

}  // namespace mxgen
