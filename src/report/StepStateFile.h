#pragma once
// The saved step states of a report, "<name>.tps": the check state of every
// step of the report's profile, per source in the order of the test
// environment's source list and per step in the source's step order.

#include <cstdint>
#include <string>

namespace lumo {

class ArchiveReader;
class ArchiveWriter;
class CRAProject;

inline constexpr int32_t kStepStateVersion = 100;

// Reads the whole file first and applies the states only when it is sound,
// so a damaged file changes nothing (ArchiveException). A newer version is
// ignored; answers whether the states were applied.
bool ReadStepStates(ArchiveReader& ar, CRAProject& project);
void WriteStepStates(ArchiveWriter& ar, const CRAProject& project);

// The ".tps" of a local report folder; a missing file is no error (false,
// problem empty), a damaged one leaves the states as they are and gives its
// reason in problem.
bool ReadStepStateFile(const std::string& localFolder, CRAProject& project, std::string& problem);

}  // namespace lumo
