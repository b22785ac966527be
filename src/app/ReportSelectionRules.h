#pragma once
// What the report selection does besides showing: keeping the environment
// list to folders that exist, adding an environment chosen by browsing, a
// report of a catalogue as a choice, and the choices offered at first (the
// common case in one click).

#include "app/CMXLumoApp.h"

#include <string>
#include <utility>
#include <vector>

namespace lumo {

class CRAProfileMgr;
class CRAProject;

// Removes every environment whose folder does not exist any more.
void RemoveMissingEnvironments(CRAProfileMgr& list);

struct BrowsedEnvironment {
    int index = -1;          // the environment to select
    bool nameTaken = false;  // a listed environment already had the folder's name
};
// Adds the folder under its last path component, unless a listed
// environment has that name: that one is selected instead.
BrowsedEnvironment AddBrowsedEnvironment(CRAProfileMgr& list, const std::string& folder);

// One report of an environment's catalogue.
struct CatalogueChoice {
    ReportChoice choice;
    int64_t firstTime = 0;
};
// The reports of the environment at the index whose folders exist, in
// catalogue order. Throws what reading the catalogue throws.
std::vector<CatalogueChoice> CatalogueChoices(const CRAProfileMgr& list, int index);

// The first offer: the current environment (else the first) with its two
// newest reports, the older as #1 and the newest as #2; one report goes to
// both sides. Choices stay empty when there is nothing to offer.
std::pair<ReportChoice, ReportChoice> DefaultReportChoices(const CRAProject& project);

}  // namespace lumo
