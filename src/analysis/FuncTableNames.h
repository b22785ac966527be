#pragma once
// The five function-data tables of a report object, in the order the analyzer
// creates them, with their temporary file names and creation error texts, and
// the index files of the measurement panes.

#include <string>

namespace lumo {

enum class FuncTable : int {
    FunctionPeriod = 0,    // periods of FuncIn steps
    FunctionExecTime = 1,  // FuncIn to FuncOut of the same function
    ExecCount = 2,         // hits of counted steps between two boundary hits
    StepExecTime = 3,      // registered sections, keyed by section index
    StepPeriod = 4,        // periods of steps with their own period flag
};
inline constexpr int kFuncTableCount = 5;

// "$$_MX_FUNC_$$.idx" ...; report #2's names carry "2" before ".idx".
std::string FuncTableFileName(FuncTable table, bool secondReport);
// Shown when the table cannot be created.
std::string FuncTableCreateErrorText(FuncTable table);

// Per-function indexes of the measurement panes (side 0: report #1).
std::string PeriodPaneIndexName(int side);
std::string ExecTimePaneIndexName(int side);
// The sort index of every per-function index.
inline constexpr const char* kFuncSortIndexName = "$$_MX_FUNC_TIME_SORT_IDX_$$.idx";

}  // namespace lumo
