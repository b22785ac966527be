#pragma once
// The project side of a source view: which source of the project a shown
// file is, and what its colouring needs of it (steps, directive table,
// inactive-code switch).

#include "source/SourceColorizer.h"

#include <string>

namespace lumo {

class CRAProject;
class CRASourceProp;

// The source of the project's first test environment whose text path is the
// file name, compared without regard to case; null when there is none.
CRASourceProp* FindShownSource(const CRAProject& project, const std::string& fileName);

// Whether inactive code is greyed for the source: its own switch when it
// overrides, else the switch of its environment's first profile.
bool InactiveCodeSwitchOf(const CRAProject& project, const CRASourceProp& source);

// The input of the source's colouring, except its language kind, which the
// caller tells by the file name. Steps are coloured only when the first
// profile of the environment records steps for the source.
SourceColorInput ColorInputOfSource(const CRAProject& project, const CRASourceProp& source);

}  // namespace lumo
