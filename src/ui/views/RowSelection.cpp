/*
 * Keeps a set of rows as a sorted vector of inclusive ranges that neither overlap nor touch, and
 * each mutator rebuilds the vector so this holds. Add merges the new range with every range it
 * overlaps or adjoins, and Remove splits ranges around the removed span. Toggle, SelectOnly and
 * Clamp are built on those two, and Contains relies on the ordering for a binary search.
 */
#include "ui/views/RowSelection.h"

#include <algorithm>

namespace lumo::ui {

void RowSelection::SelectOnly(qint64 a, qint64 b)
{
    m_ranges.clear();
    Add(a, b);
}

void RowSelection::Add(qint64 a, qint64 b)
{
    Range added{std::min(a, b), std::max(a, b)};
    std::vector<Range> merged;
    merged.reserve(m_ranges.size() + 1);
    bool placed = false;
    for (const Range& range : m_ranges) {
        // A range ending more than one row before the added range stays as it is.
        if (range.last + 1 < added.first) {
            merged.push_back(range);
        } else if (added.last + 1 < range.first) {
            if (!placed)
                merged.push_back(added);
            placed = true;
            merged.push_back(range);
        } else {
            added.first = std::min(added.first, range.first);
            added.last = std::max(added.last, range.last);
        }
    }
    // If no range lay after it, the merged range goes last.
    if (!placed)
        merged.push_back(added);
    m_ranges = std::move(merged);
}

void RowSelection::Remove(qint64 a, qint64 b)
{
    const qint64 first = std::min(a, b);
    const qint64 last = std::max(a, b);
    std::vector<Range> kept;
    for (const Range& range : m_ranges) {
        // Ranges outside the span are kept; the others keep only their parts outside it, so
        // removing 5 from 1..9 leaves 1..4 and 6..9.
        if (range.last < first || range.first > last) {
            kept.push_back(range);
            continue;
        }
        if (range.first < first)
            kept.push_back({range.first, first - 1});
        if (range.last > last)
            kept.push_back({last + 1, range.last});
    }
    m_ranges = std::move(kept);
}

void RowSelection::Toggle(qint64 row)
{
    if (Contains(row))
        Remove(row, row);
    else
        Add(row, row);
}

bool RowSelection::Contains(qint64 row) const
{
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), row,
                               [](qint64 value, const Range& range) { return value < range.first; });
    // upper_bound finds the first range starting after row, so the range just before it is the
    // only one that can contain it.
    return it != m_ranges.begin() && std::prev(it)->last >= row;
}

qint64 RowSelection::Count() const
{
    qint64 count = 0;
    for (const Range& range : m_ranges)
        count += range.last - range.first + 1;
    return count;
}

std::vector<quint64> RowSelection::Rows(qint64 limit) const
{
    std::vector<quint64> rows;
    for (const Range& range : m_ranges)
        for (qint64 row = range.first; row <= range.last && qint64(rows.size()) < limit; ++row)
            rows.push_back(quint64(row));
    return rows;
}

void RowSelection::Clamp(qint64 rowCount)
{
    if (rowCount <= 0) {
        m_ranges.clear();
        return;
    }
    // Removes rows from rowCount up to the last selected row; when that row lies below rowCount,
    // the span is rowCount alone and nothing changes.
    Remove(rowCount, std::max(rowCount, m_ranges.empty() ? rowCount : m_ranges.back().last));
}

}  // namespace lumo::ui
