#include "compare/StepPairing.h"

#include <algorithm>

namespace lumo {
namespace {

class StepPairer {
public:
    StepPairer(const std::vector<int64_t>& lines1, const std::vector<int64_t>& lines2, std::vector<StepIndexPair>& pairs)
        : m_l1(lines1), m_l2(lines2), m_n1(lines1.size()), m_n2(lines2.size()), m_pairs(pairs) {}

    void PassBlock(const CDiffItem& block)
    {
        PairStretchBefore(block.position1, block.position2);
        while (m_b < m_n1 && m_l1[m_b] < block.position1 + block.count1)
            ++m_b;
        while (m_c < m_n2 && m_l2[m_c] < block.position2 + block.count2)
            ++m_c;
        m_d1 += block.count1;
        m_d2 += block.count2;
    }

    // The rest of both files after the last block is one unchanged stretch;
    // here the passed lines go straight into the distances.
    void PairRest()
    {
        while (m_b < m_n1 && m_c < m_n2) {
            while (m_l1[m_b] - m_d1 > m_l2[m_c] - m_d2) {
                ++m_c;
                ++m_d2;
                if (m_c == m_n2)
                    return;
            }
            if (m_l1[m_b] - m_d1 == m_l2[m_c] - m_d2)
                Pair(m_b, m_c++);
            else
                ++m_d1;
            ++m_b;
        }
    }

private:
    // The steps before a block at (p1, p2). k counts the first side's steps
    // left unpaired in this stretch, j the second side's steps passed over.
    void PairStretchBefore(int64_t p1, int64_t p2)
    {
        if (!(m_b < m_n1 && m_l1[m_b] < p1 && m_c < m_n2 && m_l2[m_c] < p2))
            return;
        int64_t k = 0;
        int64_t j = 0;
        auto secondInStretch = [&] { return m_c < m_n2 && m_l2[m_c] < p2; };
        while (m_b < m_n1 && m_l1[m_b] < p1) {
            while (m_l1[m_b] - k - m_d1 > m_l2[m_c] - j - m_d2) {
                ++m_c;
                ++j;
                if (!secondInStretch())
                    return;
            }
            if (m_l1[m_b] - k - m_d1 == m_l2[m_c] - j - m_d2) {
                Pair(m_b, m_c++);
                // A step at or behind the block never pairs with one before it.
                if (!secondInStretch()) {
                    ++m_b;
                    return;
                }
            } else {
                ++k;
            }
            ++m_b;
        }
    }

    void Pair(size_t b, size_t c) { m_pairs.push_back(StepIndexPair{b, c}); }

    const std::vector<int64_t>& m_l1;
    const std::vector<int64_t>& m_l2;
    const size_t m_n1;
    const size_t m_n2;
    std::vector<StepIndexPair>& m_pairs;
    size_t m_b = 0;
    size_t m_c = 0;
    int64_t m_d1 = 0;
    int64_t m_d2 = 0;
};

}  // namespace

bool PairStepsAlongBlocks(const std::vector<CDiffItem>& blocks, const std::vector<int64_t>& lines1,
                          const std::vector<int64_t>& lines2, std::vector<StepIndexPair>& pairs,
                          const BlockProgress& progress)
{
    StepPairer pairer(lines1, lines2, pairs);
    int lastPercent = 0;
    const auto count = static_cast<int64_t>(blocks.size());
    for (int64_t i = 0; i < count; ++i) {
        pairer.PassBlock(blocks[static_cast<size_t>(i)]);
        lastPercent = std::max(lastPercent, static_cast<int>(i * 100 / count));
        if (progress && !progress(lastPercent))
            return false;
    }
    pairer.PairRest();
    return true;
}

}  // namespace lumo
