#pragma once
// A record with its fields read through the report's record field
// descriptor and its step identity bound through the project.

#include "project/ProjectIds.h"
#include "report/DumpChunk.h"
#include "report/MXRecord.h"
#include "report/RecordKind.h"
#include "report/RecordNumber.h"

#include <cstdint>

namespace lumo {

class CMXReportHeader;
class CRAFuncProp;
class CRASourceProp;
class CRAStepSimple;

// The step a record names, found through the project's first test
// environment and its first profile. A record that names nothing known has
// null pointers; the source key is still composed.
struct StepBinding {
    SourceKey sourceKey;        // numbered records: the key of the test point's function
    StepNumber stepNumber;      // numbered records: the test point's own step number
    TestPointNumber testPoint{-1};  // numbered records only
    CRASourceProp* source = nullptr;
    CRAFuncProp* function = nullptr;
    CRAStepSimple* step = nullptr;
};

struct DecodedRecord {
    RecordNumber number;
    MXRecord raw;
    RecordKind kind = RecordKind::Other;
    bool numbered = false;  // flag entry 7: the step number field is a test point number
    int core = 0;           // 0 without the multi-core flag
    bool timed = false;     // dump and performance records carry no time stamp
    uint64_t timeStamp = 0;

    // Fields as the record carries them.
    SourceNumber sourceNumber;  // as the descriptor reads it (in the key's bit positions)
    StepNumber stepField;       // the step number, or the test point number when numbered
    uint32_t dataWord = 0;
    uint64_t stepKey = 0;  // the record's own key; numbered records: the key of the bound step
    uint8_t digitalInputs = 0;  // bits 4..7: inputs 1..4
    uint8_t analog1 = 0;
    uint8_t analog2 = 0;

    StepBinding binding;  // empty for dump and performance records

    // Kind-specific values.
    DumpPart dump;             // dump records
    int64_t eventNumber = 0;   // event records (format 3: 0xFFF gives -1)
    uint32_t period = 0;       // performance records: the header's override when >= 1
    uint32_t idleCount = 0;
    double loadPercent = 0.0;  // performance records, 0..100
};

// The load of a performance record in percent (0..100): x = scale × 10^6 /
// (period × 10 + 5); (x − idle) × 100 / x when idle ≤ x, else 0.
double PerformanceLoad(uint32_t period, uint32_t idleCount, uint32_t scale);
// The load rounded as the lists and the filter compare it: ⌊(p × 10 + 5) / 10⌋.
int RoundedLoad(double load);

// The event number of an event record: format 1 takes bytes 4..7 shifted
// right by 4, the others bytes 4..7; both masked with the data word mask;
// in format 3 the value 0xFFF stands for none (-1).
int64_t EventNumberOf(const class CMXReportField& field, const MXRecord& record);

}  // namespace lumo
