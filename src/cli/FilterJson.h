#pragma once
// A view filter from the JSON that `mxlumo filter --format json` prints, so
// that a printed filter can be kept in version control and stored again.
// Project objects are named as printed (source paths, function names,
// "source::function::step" texts, module names) and must name exactly one
// object of the report's project.

#include <nlohmann/json.hpp>

#include <string>

namespace lumo {
class CLumoReport;
class CRARepViewFilter;
}

namespace lumo::cli {

// Fills the cleared filter (bound to its project) from the document: either
// the printed object with its "conditions" or the conditions array alone.
// Conditions that are not given stay cleared. Throws std::runtime_error with
// one message naming the first fault.
void ReadFilterJson(const nlohmann::ordered_json& document, CRARepViewFilter& filter);

// Stores the report's view filter read from a JSON file (or cleared, with
// an empty path) after checking it; a file that cannot be read, a fault in
// it or a problem of the filter throws std::runtime_error before anything is
// written, so the stored filter stays as it was.
void StoreFilterFromJson(CLumoReport& report, const std::string& path);

}  // namespace lumo::cli
