/*
 * Maps each function-data table to its two temporary file names and its creation error text. It
 * also names the index files of the measurement panes.
 */
#include "analysis/FuncTableNames.h"

#include <array>

namespace lumo {
namespace {

struct TableNames {
    const char* first;
    const char* second;
    const char* createError;
};

// Indexed by the enum's value, so the rows must keep FuncTable's order.
constexpr std::array<TableNames, kFuncTableCount> kTables{{
    {"$$_MX_FUNC_$$.idx", "$$_MX_FUNC_$$2.idx", "Function-periodical-data's file create error !!"},
    {"$$_MX_FUNC_TIME_$$.idx", "$$_MX_FUNC_TIME_$$2.idx", "Function-execution-time-data's file create error !!"},
    {"$$_MX_FUNC_COUNT_$$.idx", "$$_MX_FUNC_COUNT_$$2.idx",
     "Testpoint-PassThrough-Number-data's file create error !!"},
    {"$$_MX_STEP_TIME_$$.idx", "$$_MX_STEP_TIME_$$2.idx", "Step-execution-time-data's file create error !!"},
    {"$$_MX_STEP_$$.idx", "$$_MX_STEP_$$2.idx", "Step-periodical-data's file create error !!"},
}};

// at() throws std::out_of_range for a value outside 0..4 instead of reading past the table.
const TableNames& Names(FuncTable table) { return kTables.at(static_cast<size_t>(table)); }

}  // namespace

std::string FuncTableFileName(FuncTable table, bool secondReport)
{
    // For example, ExecCount with secondReport gives "$$_MX_FUNC_COUNT_$$2.idx".
    return secondReport ? Names(table).second : Names(table).first;
}

std::string FuncTableCreateErrorText(FuncTable table) { return Names(table).createError; }

// Both panes of report #1 share one name; each index still gets a file of its
// own, as every temporary index file is numbered.
std::string PeriodPaneIndexName(int side) { return side == 0 ? "$$_MX_FUNC_IDX_$$2.idx" : "$$_MX_FUNC_IDX_$$.idx"; }

// Any side other than 0 gets the report #2 name, "$$_MX_FUNC_TIME_IDX_$$.idx".
std::string ExecTimePaneIndexName(int side)
{
    return side == 0 ? "$$_MX_FUNC_IDX_$$2.idx" : "$$_MX_FUNC_TIME_IDX_$$.idx";
}

}  // namespace lumo
