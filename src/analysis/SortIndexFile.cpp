/*
 * Sorts the items of an index file in place with a comparator chosen by the order. Sort finishes
 * writing, unloads the cached pages and hands the file to FileSorter. FileSorter runs a quicksort:
 * a range within the memory budget is read, sorted and written back, and a larger one is
 * partitioned through two block buffers. The progress is polled between steps, and a cancel
 * unwinds as SortCancelled after the dirty blocks are written. Platform errors make Sort return
 * false.
 */
#include "analysis/SortIndexFile.h"

#include "platform/Exceptions.h"
#include "platform/IProgress.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace lumo {
namespace {

// Thrown by Poll to unwind the recursion; Run catches it.
struct SortCancelled {};

// Quicksort of the items of a file, in place. Each of the two partition
// cursors owns one block buffer; a block is held by at most one buffer, and a
// cursor that needs the other cursor's block takes that buffer over, so a
// reference a cursor got stays valid while the other cursor moves.
template <typename Less>
class FileSorter {
public:
    // At least 4 items in memory and 1 per block, so the block arithmetic never divides by zero.
    FileSorter(IndexTempFile& file, uint64_t count, uint64_t memoryItems, uint64_t blockItems, Less less,
               IProgress* progress)
        : m_file(file), m_count(count), m_memoryItems(std::max<uint64_t>(memoryItems, 4)),
          m_blockItems(std::max<uint64_t>(blockItems, 1)), m_less(less), m_progress(progress)
    {
    }

    // False when cancelled; file errors throw.
    bool Run()
    {
        if (m_count < 2)
            return true;
        try {
            SortRange(0, m_count - 1);
            FlushAll();
        } catch (const SortCancelled&) {
            // Dirty blocks are still written on cancel, so the file keeps every item, in some
            // order.
            FlushAll();
            return false;
        }
        return true;
    }

private:
    static constexpr uint64_t kNoBlock = std::numeric_limits<uint64_t>::max();

    struct Block {
        uint64_t number = kNoBlock;
        uint64_t count = 0;
        bool dirty = false;
        std::vector<stSortIndex> items;
    };

    // Sorts [lo, hi]; recursion only into the smaller part.
    void SortRange(uint64_t lo, uint64_t hi)
    {
        while (true) {
            if (hi - lo + 1 <= m_memoryItems) {
                SortInMemory(lo, hi);
                return;
            }
            Poll();
            uint64_t split = Partition(lo, hi);  // [lo, split] and [split + 1, hi], both non-empty
            // Recursing only into the smaller part bounds the depth; for [0, 99] with split 29,
            // [0, 29] recurses and the loop goes on with [30, 99].
            if (split - lo < hi - split - 1) {
                SortRange(lo, split);
                lo = split + 1;
            } else {
                SortRange(split + 1, hi);
                hi = split;
            }
        }
    }

    // Hoare partition around the median of the first, middle and last item.
    // The median is never the largest of the range, so the split leaves both
    // parts non-empty.
    uint64_t Partition(uint64_t lo, uint64_t hi)
    {
        std::array<stSortIndex, 3> probe{At(0, lo), At(0, lo + (hi - lo) / 2), At(0, hi)};
        std::sort(probe.begin(), probe.end(), m_less);
        const stSortIndex pivot = probe[1];
        uint64_t i = lo;
        uint64_t j = hi;
        // The first round scans from lo and hi themselves; later rounds step past the pair just
        // swapped.
        bool first = true;
        while (true) {
            if (!first) {
                ++i;
                --j;
            }
            first = false;
            while (m_less(At(0, i), pivot))
                ++i;
            while (m_less(pivot, At(1, j)))
                --j;
            if (i >= j)
                return j;
            // If j falls in cursor 0's block, the owners trade instead of loading, so a still
            // points into a loaded buffer, already marked dirty.
            stSortIndex& a = At(0, i, true);
            stSortIndex& b = At(1, j, true);
            std::swap(a, b);
        }
    }

    void SortInMemory(uint64_t lo, uint64_t hi)
    {
        // Flushing first lets the read below see changes still held in the block buffers, and
        // clearing their block numbers makes later At calls reload the rewritten items.
        FlushAll();
        uint64_t n = hi - lo + 1;
        m_buffer.resize(static_cast<size_t>(n));
        size_t bytes = static_cast<size_t>(n) * sizeof(stSortIndex);
        if (m_file.ReadAt(lo * sizeof(stSortIndex), m_buffer.data(), bytes) != bytes)
            throw FileException(m_file.Path() + ": the sort file ended early", 0);
        std::sort(m_buffer.begin(), m_buffer.end(), m_less);
        m_file.WriteAt(lo * sizeof(stSortIndex), m_buffer.data(), bytes);
        // Items in their final place drive the percentage: 300 of 1200 settled reports 25.
        m_settled += n;
        Poll();
    }

    // Item n through the buffer of cursor c; `write` marks it changed.
    stSortIndex& At(int c, uint64_t n, bool write = false)
    {
        const uint64_t number = n / m_blockItems;
        if (m_blocks[m_owner[c]].number != number) {
            // Trading owners keeps a block in one buffer only, so no second copy can overwrite the
            // first one's changes.
            if (m_blocks[m_owner[1 - c]].number == number)
                std::swap(m_owner[0], m_owner[1]);
            else
                Load(m_blocks[m_owner[c]], number);
        }
        Block& block = m_blocks[m_owner[c]];
        block.dirty = block.dirty || write;
        return block.items[static_cast<size_t>(n - number * m_blockItems)];
    }

    void Load(Block& block, uint64_t number)
    {
        Flush(block);
        Poll();
        uint64_t first = number * m_blockItems;
        // The last block may be short: with 10 items and 4 per block, block 2 holds items 8 and 9.
        block.count = std::min(m_blockItems, m_count - first);
        block.items.resize(static_cast<size_t>(m_blockItems));
        size_t bytes = static_cast<size_t>(block.count) * sizeof(stSortIndex);
        // Cleared during the read, so a failed read leaves the buffer holding no block and Flush
        // writes nothing from it.
        block.number = kNoBlock;
        if (m_file.ReadAt(first * sizeof(stSortIndex), block.items.data(), bytes) != bytes)
            throw FileException(m_file.Path() + ": the sort file ended early", 0);
        block.number = number;
    }

    void Flush(Block& block)
    {
        if (block.number != kNoBlock && block.dirty)
            m_file.WriteAt(block.number * m_blockItems * sizeof(stSortIndex), block.items.data(),
                           static_cast<size_t>(block.count) * sizeof(stSortIndex));
        block.dirty = false;
    }

    void FlushAll()
    {
        for (Block& block : m_blocks) {
            Flush(block);
            block.number = kNoBlock;
        }
    }

    void Poll()
    {
        if (m_progress && !m_progress->Report(static_cast<int>(m_settled * 100 / m_count)))
            throw SortCancelled{};
    }

    IndexTempFile& m_file;
    const uint64_t m_count;
    const uint64_t m_memoryItems;
    const uint64_t m_blockItems;
    Less m_less;
    IProgress* m_progress;
    std::array<Block, 2> m_blocks;
    std::array<int, 2> m_owner{0, 1};
    std::vector<stSortIndex> m_buffer;
    uint64_t m_settled = 0;
};

template <typename Less>
bool RunSort(IndexTempFile& file, uint64_t count, uint64_t memoryItems, uint64_t blockItems, Less less,
             IProgress* progress)
{
    return FileSorter<Less>(file, count, memoryItems, blockItems, less, progress).Run();
}

}  // namespace

void SortIndexFile::SetSortLimits(uint64_t memoryItems, uint64_t blockItems)
{
    m_memoryItems = memoryItems;
    m_blockItems = blockItems;
}

void SortIndexFile::DropPages()
{
    for (int p = 0; p < 3; ++p)
        Unload(p);
}

bool SortIndexFile::Sort(Order order, IProgress* progress)
{
    if (!FinishWriting())
        return false;
    // Pages are unloaded before the file is rewritten underneath them, and again afterwards.
    DropPages();
    const uint64_t count = Length();
    if (count < 2)
        return true;
    IndexTempFile& file = m_writer.File();
    if (!file.IsOpen())
        return false;
    bool sorted = false;
    try {
        sorted = order == Order::ByValue
                     ? RunSort(file, count, m_memoryItems, m_blockItems,
                                   [](const stSortIndex& a, const stSortIndex& b) { return SortsBeforeByValue(a, b); },
                                   progress)
                     : RunSort(
                           file, count, m_memoryItems, m_blockItems,
                           [](const stSortIndex& a, const stSortIndex& b) { return SortsBeforeByStartRecord(a, b); },
                           progress);
    } catch (const PlatformException&) {
        // The items may then be partly sorted.
        sorted = false;
    }
    DropPages();
    return sorted;
}

}  // namespace lumo
