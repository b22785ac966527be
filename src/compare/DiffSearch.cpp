/*
 * Holds the non-template helpers of the edit-script search. A byte-run comparison checks 16 bytes
 * at a time where SSE2 is available, then byte by byte. A progress gate throttles reports and
 * keeps a cancel once seen. A sink collects the path's items or merges them into blocks.
 * ItemOfStep turns a path step into an item in first/second terms.
 */
#include "compare/DiffSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumo::diff {

int64_t EqualBytesRun(const void* a, const void* b, int64_t count)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    int64_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + i));
        const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(va, vb)));
        // The mask has one bit per equal byte, so the lowest zero bit is the first difference:
        // 0xFFF7 gives i + 3.
        if (equal != 0xFFFF)
            return i + __builtin_ctz(~equal);
    }
#endif
    while (i < count && pa[i] == pb[i])
        ++i;
    return i;
}

bool ProgressGate::Send(int percent)
{
    if (m_progress != nullptr && !m_progress->Report(percent))
        m_cancelled = true;
    return !m_cancelled;
}

bool ProgressGate::Advance(int percent)
{
    if (m_cancelled)
        return false;
    if (percent <= m_lastPercent)
        return true;
    m_lastPercent = percent;
    return Send(percent);
}

bool ProgressGate::CheckClock()
{
    if (m_cancelled || m_progress == nullptr)
        return !m_cancelled;
    const auto now = std::chrono::steady_clock::now();
    // A clock report goes out only when more than 500 ms have passed since the last accepted one.
    if (now - m_lastReport <= std::chrono::milliseconds(500))
        return true;
    if (!Send(m_lastPercent))
        return false;
    m_lastReport = now;
    return true;
}

void ItemSink::Add(const CDiffItem& item)
{
    if (!m_merge) {
        m_items.push_back(item);
        return;
    }
    if (item.kind == CDiffItem::kEqual)
        return;
    if (!m_block) {
        m_block = item;
        return;
    }
    CDiffItem& block = *m_block;
    // A block grows only with an item that starts on the first side where the block ends: a block
    // at 5 with count 2 takes an item at 7.
    if (block.position1 + block.count1 != item.position1) {
        m_items.push_back(block);
        block = item;
        return;
    }
    if (item.kind != block.kind)
        block.kind = CDiffItem::kChanged;
    block.count1 += item.count1;
    block.count2 += item.count2;
}

std::vector<CDiffItem> ItemSink::Finish()
{
    if (m_block)
        m_items.push_back(*m_block);
    m_block.reset();
    return std::move(m_items);
}

CDiffItem ItemOfStep(const ArrangedBox& box, const PathStep& step)
{
    // In A/B terms: a run names its last pair; a B step names its element of B
    // and the element of A before which it stands; an A step the other way.
    int64_t positionA = step.x, positionB = step.y, countA = 1, countB = 1;
    // A B step covers no element of A and stands before A's element x + 1: kind 1 at (3, 5) gives
    // A at 4 with count 0, and B at 5 with count 1.
    if (step.kind == 1) {
        positionA = step.x + 1;
        countA = 0;
    } else if (step.kind == 2) {
        positionB = step.y + 1;
        countB = 0;
    }
    CDiffItem item;
    if (box.aIsFirst) {
        item.kind = step.kind == 1 ? CDiffItem::kSecondOnly : step.kind == 2 ? CDiffItem::kFirstOnly : CDiffItem::kEqual;
        item.position1 = box.first0 + positionA;
        item.position2 = box.second0 + positionB;
        item.count1 = countA;
        item.count2 = countB;
    } else {
        item.kind = step.kind;
        item.position1 = box.first0 + positionB;
        item.position2 = box.second0 + positionA;
        item.count1 = countB;
        item.count2 = countA;
    }
    return item;
}

}  // namespace lumo::diff
