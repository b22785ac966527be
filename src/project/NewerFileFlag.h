#pragma once
// Set when a stored file turned out to be written by a newer version of the
// host; readers refuse such a file and the start-up tells the user once.

namespace lumo {

void SetNewerFileFlag();
bool NewerFileFlag();
void ClearNewerFileFlag();

}  // namespace lumo
