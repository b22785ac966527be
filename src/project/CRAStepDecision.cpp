/*
 * Reads a decision step's record in the layout its version selects and tracks which condition rows
 * and pairs execution has reached. ReadRecord resets every decision field first, so data from an
 * earlier record never survives. MarkReached matches a vector against the row masks, updates row
 * and pair flags, and then flags the function's statements on routes that the accumulated reach
 * state enables.
 */
#include "project/CRAStepDecision.h"

#include "platform/ArchiveReader.h"
#include "project/CRAFuncProp.h"

namespace lumo {

// Splits on "\r\n"; a trailing separator adds no empty piece, while an inner empty line does. For
// example "a\r\nb\r\n" gives {"a","b"}, "a\r\n\r\nb" gives {"a","","b"}, and "" gives {}.
std::vector<std::string> SplitConditionTexts(const std::string& text)
{
    std::vector<std::string> texts;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        texts.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    if (start < text.size())
        texts.push_back(text.substr(start));
    return texts;
}

void CRAStepDecision::ReadRecord(ArchiveReader& ar, int version)
{
    CRAStepProp::ReadRecord(ar, version);
    m_info = CStepDecisionInfo{};
    m_branches.clear();
    m_routes.clear();
    m_decisionText.clear();
    m_conditionTexts.clear();
    m_decisionType = 0;
    // Records before 216 carry no decision data, so the cleared fields stand.
    if (version < 216)
        return;
    // Only version 225 has this layout; later versions fall through to the general layout below.
    if (version == 225) {
        ReadIntermediateForm(ar);
        ReadBranchesAndRoutes(ar);
        return;
    }
    m_decisionType = ar.ReadInt32();
    m_info.reachedWithFlag1 = ar.ReadBool();
    m_info.reachedWithoutFlag1 = ar.ReadBool();
    m_decisionText = ar.ReadString();
    m_info.masks = ar.ReadDWordArray();
    m_info.vectorFlags = ar.ReadByteArray();
    // From 219 the condition texts are a string array; before that they are one string joined with
    // CRLF.
    m_conditionTexts = version >= 219 ? ar.ReadStringArray() : SplitConditionTexts(ar.ReadString());
    int32_t pairCount = ar.ReadInt32();
    for (int32_t i = 0; i < pairCount; ++i) {
        CPairArray pair;
        pair.words = ar.ReadDWordArray();
        pair.flags = ar.ReadByteArray();
        m_info.pairs.push_back(std::move(pair));
    }
    // Branches and routes exist from 217; a 216 record leaves both empty.
    if (version >= 217)
        ReadBranchesAndRoutes(ar);
}

// The layout of version 225 keeps only the type and the texts; the rest is dropped.
void CRAStepDecision::ReadIntermediateForm(ArchiveReader& ar)
{
    // Every field except the type and the two texts is read and discarded, so the archive ends up
    // positioned after the texts.
    m_decisionType = ar.ReadInt32();
    ar.ReadDWordArray();
    ar.ReadBoolArray();
    int32_t n = ar.ReadInt32();
    for (int32_t i = 0; i < n; ++i) {
        ar.ReadUInt16Array();
        ar.ReadUInt16Array();
    }
    ar.ReadByte();
    ar.ReadByte();
    ar.ReadByteArray();
    int32_t m = ar.ReadInt32();
    for (int32_t i = 0; i < m; ++i)
        ar.ReadInt32Array();
    m_decisionText = ar.ReadString();
    m_conditionTexts = ar.ReadStringArray();
}

void CRAStepDecision::ReadBranchesAndRoutes(ArchiveReader& ar)
{
    int32_t branchCount = ar.ReadInt32();
    for (int32_t i = 0; i < branchCount; ++i)
        m_branches.push_back({ar.ReadInt32(), nullptr});
    int32_t routeCount = ar.ReadInt32();
    for (int32_t i = 0; i < routeCount; ++i) {
        CRASDStatementRouteInfo route;
        route.kind = ar.ReadInt32();
        route.statementIndexes = ar.ReadInt32Array();
        m_routes.push_back(std::move(route));
    }
}

std::string CRAStepDecision::KindText() const
{
    switch (m_decisionType) {
    case kTypeIf: return "Decision(if)";
    case kTypeFor: return "Decision(for)";
    case kTypeDo: return "Decision(do)";
    case kTypeWhile: return "Decision(while)";
    // Any type outside the four known ones is shown simply as "Decision".
    default: return "Decision";
    }
}

void CRAStepDecision::Reset()
{
    CRAStepProp::Reset();
    // Clears the pair flags and both reached flags. Masks, row flags, routes and texts are kept.
    for (CPairArray& pair : m_info.pairs)
        std::fill(pair.flags.begin(), pair.flags.end(), uint8_t(0));
    m_info.reachedWithFlag1 = false;
    m_info.reachedWithoutFlag1 = false;
}

void CRAStepDecision::MarkReached(uint32_t vector)
{
    size_t row = 0;
    // Picks the first row whose mask contains every bit of vector; for example, vector 0b0101
    // matches mask 0b0111 but not 0b0110. If no row matches, nothing changes.
    while (row < m_info.masks.size() && (vector & m_info.masks[row]) != vector)
        ++row;
    if (row == m_info.masks.size())
        return;
    bool rowHasFlag1 = false;
    if (row < m_info.vectorFlags.size()) {
        m_info.vectorFlags[row] |= CStepDecisionInfo::kRowReached;
        rowHasFlag1 = (m_info.vectorFlags[row] & CStepDecisionInfo::kRowFlag1) != 0;
    }
    // Each pair word holds two row numbers, one in the high 16 bits and one in the low 16 bits. A
    // match on the high half sets flag bit 2, and a match on the low half sets bit 1. For example,
    // word 0x00020005 with row 2 gets bit 2. A flag already equal to 3 has both bits and is
    // skipped.
    for (CPairArray& pair : m_info.pairs) {
        size_t count = std::min(pair.words.size(), pair.flags.size());
        for (size_t i = 0; i < count; ++i) {
            if (pair.flags[i] == 3)
                continue;
            if ((pair.words[i] >> 16) == row)
                pair.flags[i] |= 2;
            if ((pair.words[i] & 0xFFFF) == row)
                pair.flags[i] |= 1;
        }
    }
    // Each call sets one of the two reached flags. Both accumulate until Reset clears them.
    if (rowHasFlag1)
        m_info.reachedWithFlag1 = true;
    else
        m_info.reachedWithoutFlag1 = true;

    CRAFuncProp* function = Function();
    if (function == nullptr)
        return;
    std::vector<uint32_t>& statementFlags = function->StatementFlags();
    for (const CRASDStatementRouteInfo& route : m_routes) {
        // Route kind 1 is always marked, kind 2 once the decision has been reached through a row
        // with flag 1, and kind 3 once it has been reached through a row without it.
        bool marked = route.kind == 1 || (route.kind == 2 && m_info.reachedWithFlag1) ||
                      (route.kind == 3 && m_info.reachedWithoutFlag1);
        if (!marked)
            continue;
        // Negative or out-of-range statement indexes are skipped; every valid one gets its top bit
        // set.
        for (int32_t index : route.statementIndexes)
            if (index >= 0 && size_t(index) < statementFlags.size())
                statementFlags[index] |= 0x80000000u;
    }
}

}  // namespace lumo
