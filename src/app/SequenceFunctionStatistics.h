#pragma once
// The comparison list's statistics in the call-sequence mode: the net times
// of a function's calls from a report's sequence table (over the function's
// FuncOut steps, as the execution times): average, minimum and maximum.

#include "compare/IFunctionStatistics.h"
#include "report/CMXReportField.h"

#include <cstdint>
#include <unordered_map>

namespace lumo {

class CFuncPeriodData;

class SequenceFunctionStatistics : public IFunctionStatistics {
public:
    // Reads the whole table once.
    explicit SequenceFunctionStatistics(CFuncPeriodData& table);
    // The mode is not asked: the table holds net times only.
    bool Get(const CRAFuncProp& function, int mode, FunctionStatistics& out) const override;

private:
    struct Figures {
        int64_t count = 0;
        int64_t sum = 0;
        int64_t minimum = 0;
        int64_t maximum = 0;
    };
    CMXReportField m_field;
    std::unordered_map<uint64_t, Figures> m_byKey;
};

}  // namespace lumo
