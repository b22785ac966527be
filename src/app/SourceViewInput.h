#pragma once
// What a source view asks of a report's project for the file it shows: the
// input of the file's colouring, and dropping a directive table that a
// colouring pass found out of step with the text.

#include "source/SourceColorizer.h"

#include <string>

namespace lumo {

class CRAProject;

// The steps, directive table and switches of the file's source in the
// project's first test environment, and the language kind by the source's
// file name. A file that is no source of the project gets no steps, no
// inactive regions and language kind 0 (scanned as C).
SourceColorInput SourceColorInputFor(const CRAProject& project, const std::string& fileName);

// After a pass that warned (text 20536): the file's source forgets its
// directive table, so later passes show no inactive regions for it either.
void DropDirectiveTable(const CRAProject& project, const std::string& fileName);

}  // namespace lumo
