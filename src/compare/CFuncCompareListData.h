#pragma once
// One row of the function comparison list: a function of report #1 and the
// equally named function of report #2, with what the last evaluation found.

#include "compare/CLumoCompareSettings.h"
#include "compare/IFunctionStatistics.h"
#include "source/ColorRef.h"

#include <array>
#include <cstdint>
#include <string>

namespace lumo {

class CRAFuncProp;

struct CFuncCompareListData {
    using Grade = CLumoCompareSettings::DifferenceGrade;

    uint8_t differs = 0;  // 1 when the values differ between the reports
    CRAFuncProp* function1 = nullptr;
    CRAFuncProp* function2 = nullptr;
    uint8_t coloured = 0;
    ColorRef colour = 0;

    // Set by the evaluation.
    bool shown = false;  // false when neither report measured the function
    FunctionStatistics statistics1;
    FunctionStatistics statistics2;
    std::array<Grade, 3> grades{Grade::kNone, Grade::kNone, Grade::kNone};
    std::string sourceText;    // file name and extension of the source
    std::string functionText;  // the function's qualified or plain name
    std::string text1;         // the statistics of report #1
    std::string text2;         // the statistics of report #2

    // Large when any value's difference is large, small when all three are
    // small, else none.
    Grade RowGrade() const
    {
        bool allSmall = true;
        for (Grade grade : grades) {
            if (grade == Grade::kLarge)
                return Grade::kLarge;
            allSmall = allSmall && grade == Grade::kSmall;
        }
        return allSmall ? Grade::kSmall : Grade::kNone;
    }
};

}  // namespace lumo
