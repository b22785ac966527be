#pragma once
// What every record reader of the project and environment files needs: the
// archive, the version of the file being read and the project being filled.
// Records carry no tags or lengths, so each reader follows the version gates.

#include <string>

namespace lumo {

class ArchiveReader;
class CRAProject;

struct ReadContext {
    ArchiveReader& ar;
    int version;
    CRAProject& project;
};

// Deepest nesting of module and call-chain records that is read: deeper
// nesting is damage, not a model (and would exhaust the stack).
constexpr int kMaxRecordNesting = 4096;

// Refuses a layout this program does not read, naming the record, the
// version and the file (UserException).
[[noreturn]] void RefuseOlderLayout(const ReadContext& ctx, const std::string& record);
// Refuses a record version above the newest this program reads (UserException).
[[noreturn]] void RefuseNewerVersion(const ReadContext& ctx, const std::string& record, int version, int newest);

}  // namespace lumo
