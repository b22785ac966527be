#pragma once
// Helpers of the diff engine tests: engines over character strings and a
// checker that an item list is a valid edit script of two sequences.

#include "compare/CDiffEngineBase.h"
#include "compare/CDiffKeyEngine.h"

#include <string>
#include <vector>

namespace lumo::test {

// Compares through the engine's virtual element comparison (no inlined keys).
class CharDiffEngine : public CDiffEngineBase {
public:
    CharDiffEngine(std::string first, std::string second)
        : m_first(std::move(first)), m_second(std::move(second)) {}

protected:
    bool HasFirstSequence() const override { return true; }
    bool HasSecondSequence() const override { return true; }
    int64_t GetFirstCount() const override { return static_cast<int64_t>(m_first.size()); }
    int64_t GetSecondCount() const override { return static_cast<int64_t>(m_second.size()); }
    int Compare(int64_t i1, int64_t i2) override { return m_first[i1] == m_second[i2] ? 0 : 1; }

private:
    std::string m_first;
    std::string m_second;
};

// "kind(position 1,position 2,count 1,count 2)" per item, blank-separated.
inline std::string Describe(const std::vector<CDiffItem>& items)
{
    std::string text;
    for (const CDiffItem& item : items) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(item.kind) + "(" + std::to_string(item.position1) + "," +
                std::to_string(item.position2) + "," + std::to_string(item.count1) + "," +
                std::to_string(item.count2) + ")";
    }
    return text;
}

// Empty when the merged items are a valid edit script turning first into
// second (equal stretches between the blocks, blocks apart, counts matching
// the kind); otherwise what is wrong.
template <class Seq>
std::string CheckMergedScript(const Seq& first, const Seq& second, const std::vector<CDiffItem>& items)
{
    int64_t next1 = 1, next2 = 1;
    auto equalStretch = [&](int64_t length) {
        for (int64_t t = 0; t < length; ++t)
            if (!(first[next1 - 1 + t] == second[next2 - 1 + t]))
                return false;
        return true;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const CDiffItem& item = items[i];
        const int64_t gap = item.position1 - next1;
        if (gap < 0 || item.position2 - next2 != gap || (i > 0 && gap == 0))
            return "item " + std::to_string(i) + " is not placed after an equal stretch";
        if (!equalStretch(gap))
            return "the stretch before item " + std::to_string(i) + " is not equal";
        const bool counts = (item.kind == CDiffItem::kFirstOnly && item.count1 > 0 && item.count2 == 0) ||
                            (item.kind == CDiffItem::kSecondOnly && item.count1 == 0 && item.count2 > 0) ||
                            (item.kind == CDiffItem::kChanged && item.count1 > 0 && item.count2 > 0);
        if (!counts)
            return "item " + std::to_string(i) + " has counts that do not fit its kind";
        next1 = item.position1 + item.count1;
        next2 = item.position2 + item.count2;
        if (next1 - 1 > static_cast<int64_t>(first.size()) || next2 - 1 > static_cast<int64_t>(second.size()))
            return "item " + std::to_string(i) + " reaches past the end";
    }
    const int64_t tail1 = static_cast<int64_t>(first.size()) - (next1 - 1);
    const int64_t tail2 = static_cast<int64_t>(second.size()) - (next2 - 1);
    if (tail1 != tail2 || !equalStretch(tail1))
        return "the tails after the last item differ";
    return {};
}

inline int64_t EditDistance(const std::vector<CDiffItem>& mergedItems)
{
    int64_t edits = 0;
    for (const CDiffItem& item : mergedItems)
        edits += item.count1 + item.count2;
    return edits;
}

}  // namespace lumo::test
