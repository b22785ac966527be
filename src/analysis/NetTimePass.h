#pragma once
// The net-time pass: walks the execution route of a route pass once and
// writes, for every completed call (FuncIn to FuncOut of a function), the
// time the function itself executed, without the time of the functions it
// called, into the sequence table: record = the FuncOut record, value = the
// net time, key = the FuncOut step's, start record = the FuncIn record.
//
// A callee pauses its caller at the callee's entry and the caller resumes at
// the route item written for the callee's return; route items whose record
// names no step (task switches) neither pause nor resume anything.

#include <cstdint>
#include <string>

namespace lumo {

class CFuncPeriodData;
class CMXReportDataEx;
class CRAProject;
class CRoutedItemList;
class IProgress;

// The sixth function-data table of a report object.
inline constexpr const char* kSequenceTableName = "$$_MX_FUNC_NET_TIME_$$.idx";

struct NetTimeCounters {
    uint64_t routeItems = 0;       // route items walked
    uint64_t itemsWithoutStep = 0; // items whose record names no step
    uint64_t calls = 0;            // records written
    uint64_t openAtEnd = 0;        // entered activations left open at the end
};

enum class NetTimeResult {
    kOk,
    kNoProfile,     // the project has no test environment or no profile
    kReadFailed,    // a route item or a record could not be read
    kWriteFailed,   // the sequence table did not take a record
    kCancelled,
};

// The table must be open (and carry the report's descriptor). Records
// appended before a failure stay.
NetTimeResult RunNetTimePass(CMXReportDataEx& data, CRAProject& project, CRoutedItemList& route,
                             CFuncPeriodData& table, IProgress* progress, NetTimeCounters* counters = nullptr);

}  // namespace lumo
