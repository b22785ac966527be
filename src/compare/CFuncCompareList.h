#pragma once
// The rows of the function comparison list: which function pairs of the two
// reports it holds, and for a comparison mode whether and how much their
// measurements differ.

#include "compare/CFuncCompareListData.h"

#include <string>
#include <vector>

namespace lumo {

class CLumoCompareSettings;
class CRAProject;
class IFunctionStatistics;

// A report's statistics text of a row (resource format 29012 in mode 1,
// else 29013), times in timeUnit with their suffix.
std::string StatisticsText(int mode, const FunctionStatistics& statistics, int timeUnit);

class CFuncCompareList {
public:
    static constexpr int kExecutionTimeMode = 1;

    // Empties the list, then, for each source of report #1's first test
    // environment, pairs each function of report #1 with the functions of
    // report #2 that carry its name. False when a project is missing or the
    // filling failed; the list is then empty and no report is kept.
    bool Fill(const CRAProject* project1, const CRAProject* project2);

    // Asks both reports' statistics for the mode and sets each row's flags,
    // grades, colour and texts (times in timeUnit, Overview's units 0..3).
    void Evaluate(int mode, const IFunctionStatistics& report1, const IFunctionStatistics& report2,
                  const CLumoCompareSettings& settings, int timeUnit);

    void Clear();
    const std::vector<CFuncCompareListData>& Rows() const { return m_rows; }
    const CRAProject* Project1() const { return m_project1; }
    const CRAProject* Project2() const { return m_project2; }

private:
    void FillFrom(const CRAProject& project1, const CRAProject& project2);

    std::vector<CFuncCompareListData> m_rows;
    const CRAProject* m_project1 = nullptr;
    const CRAProject* m_project2 = nullptr;
};

}  // namespace lumo
