#pragma once
// Writers of the records that the project file and the environment file
// share: functions, profiles with their step attributes, sources (both
// forms), modules, dynamic modules, the class table and the test environment
// record of the project file.

#include "mxgen/ProjectModel.h"

#include <vector>

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

void WriteFunctionRefs(lumo::ArchiveWriter& ar, const std::vector<GenFunctionRef>& refs);
void WriteFunctionRecord(lumo::ArchiveWriter& ar, const GenFunction& function, int version);
// The profile record followed by its step attributes.
void WriteProfileRecord(lumo::ArchiveWriter& ar, const GenProfile& profile, int version);
void WriteStepAttributes(lumo::ArchiveWriter& ar, const GenProfile& profile, int version);
void WriteSourceProjectForm(lumo::ArchiveWriter& ar, const GenSource& source, int version);
void WriteSourceEnvironmentForm(lumo::ArchiveWriter& ar, const GenSource& source, int version);
void WriteModuleRecord(lumo::ArchiveWriter& ar, const GenModule& module, int version);
void WriteDynamicModules(lumo::ArchiveWriter& ar, const GenEnvironment& env);
void WriteClassTable(lumo::ArchiveWriter& ar, const std::vector<GenClass>& classes);
void WriteEncodingRecord(lumo::ArchiveWriter& ar, const GenEncoding& encoding);
// The filter manager record of the environment (a cleared one when none is given).
void WriteEnvironmentFilterRecord(lumo::ArchiveWriter& ar, const GenEnvironment& env);
// The test environment record inside the project file; report paths are
// stored as given.
void WriteTestEnvRecord(lumo::ArchiveWriter& ar, const GenEnvironment& env, int version);

// The order in which files before 224 list the call lists: the bucket order
// of the host's function table (17 buckets of key >> 4, latest first).
std::vector<uint32_t> FunctionKeysInBucketOrder(const GenProfile& profile);

}  // namespace mxgen
