#pragma once
// The environment's saved view filter on the command line: `mxlumo filter`
// shows it, and commands that list rows apply it on request (--filter).

namespace lumo {
class CLumoReport;
}

namespace lumo::cli {

// Opens the report data again when it is not yet as asked: through the
// report's view filter (only when the filter has a condition switched on),
// or unfiltered. Throws std::runtime_error when the report cannot be opened,
// or when the filter was asked for and its settings could not be read.
void ShowReportFiltered(CLumoReport& report, bool applyFilter);

}  // namespace lumo::cli
