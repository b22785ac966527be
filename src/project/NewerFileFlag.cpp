/*
 * Holds one process-wide atomic flag that readers set and other code queries and clears.
 */
#include "project/NewerFileFlag.h"

#include <atomic>

namespace lumo {
namespace {
std::atomic<bool> g_newerFile{false};
}

void SetNewerFileFlag()
{
    g_newerFile = true;
}

bool NewerFileFlag()
{
    return g_newerFile;
}

void ClearNewerFileFlag()
{
    g_newerFile = false;
}

}  // namespace lumo
