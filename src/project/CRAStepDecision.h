#pragma once
// A decision step: a full step at a decision of the target program whose
// conditions are recorded as a condition vector, with its condition pairs,
// the branches it leads to and the statement routes behind them.

#include "project/CRAStepProp.h"

#include <vector>

namespace lumo {

// One condition's pairs of vector rows: a pair word names two rows (low and
// high 16 bits); its flag has bit 0 when the low row and bit 1 when the high
// row was reached (3: covered).
struct CPairArray {
    std::vector<uint32_t> words;
    std::vector<uint8_t> flags;
};

struct CStepDecisionInfo {
    static constexpr uint8_t kRowFlag1 = 0x01;   // set by the instrumentation tool
    static constexpr uint8_t kRowReached = 0x80;

    bool reachedWithFlag1 = false;
    bool reachedWithoutFlag1 = false;
    std::vector<uint32_t> masks;      // one per condition vector row
    std::vector<uint8_t> vectorFlags;  // one per row
    std::vector<CPairArray> pairs;     // one per condition
};

struct CRASDBranchInfo {
    int32_t value = 0;
    CRAStepSimple* step = nullptr;  // the step the branch leads to, when known
};

struct CRASDStatementRouteInfo {
    // 1: marked whenever the decision is reached; 2: once reached with a
    // flag-1 row; 3: once reached with a row without flag 1.
    int32_t kind = 0;
    std::vector<int32_t> statementIndexes;  // positions in the function's statement table
};

class CRAStepDecision : public CRAStepProp {
public:
    // Decision types with a name.
    enum : int32_t { kTypeIf = 2, kTypeFor = 4, kTypeDo = 6, kTypeWhile = 7 };

    StepClass Class() const override { return StepClass::Decision; }
    void ReadRecord(ArchiveReader& ar, int version) override;
    std::string KindText() const override;
    // Clears the reached marks and every pair flag.
    void Reset() override;

    // Marks what a recorded condition vector reached (rows, pairs, routes).
    void MarkReached(uint32_t vector);

    int32_t DecisionType() const { return m_decisionType; }
    const std::string& DecisionText() const { return m_decisionText; }
    const std::vector<std::string>& ConditionTexts() const { return m_conditionTexts; }
    const CStepDecisionInfo& Info() const { return m_info; }
    CStepDecisionInfo& Info() { return m_info; }
    std::vector<CRASDBranchInfo>& Branches() { return m_branches; }
    const std::vector<CRASDBranchInfo>& Branches() const { return m_branches; }
    std::vector<CRASDStatementRouteInfo>& Routes() { return m_routes; }
    const std::vector<CRASDStatementRouteInfo>& Routes() const { return m_routes; }

private:
    void ReadIntermediateForm(ArchiveReader& ar);
    void ReadBranchesAndRoutes(ArchiveReader& ar);

    int32_t m_decisionType = 0;
    std::string m_decisionText;
    std::vector<std::string> m_conditionTexts;
    CStepDecisionInfo m_info;
    std::vector<CRASDBranchInfo> m_branches;
    std::vector<CRASDStatementRouteInfo> m_routes;
};

// Condition texts stored as one text with "\r\n" separators; a piece after the
// last separator counts when it is not empty.
std::vector<std::string> SplitConditionTexts(const std::string& text);

}  // namespace lumo
