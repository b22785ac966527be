#pragma once
// The selected rows of a list as ranges, never expanded: selecting all of a
// billion rows is one range.

#include <QtGlobal>
#include <vector>

namespace lumo::ui {

class RowSelection {
public:
    struct Range {
        qint64 first;
        qint64 last;  // inclusive
        bool operator==(const Range&) const = default;
    };

    void Clear() { m_ranges.clear(); }
    // Only the rows from a to b (either way round).
    void SelectOnly(qint64 a, qint64 b);
    void Add(qint64 a, qint64 b);
    void Remove(qint64 a, qint64 b);
    void Toggle(qint64 row);

    bool Contains(qint64 row) const;
    bool IsEmpty() const { return m_ranges.empty(); }
    qint64 Count() const;
    // In ascending order, disjoint and not touching.
    const std::vector<Range>& Ranges() const { return m_ranges; }
    // The selected rows in ascending order, at most `limit` of them.
    std::vector<quint64> Rows(qint64 limit) const;
    // Drops what lies at or beyond the row count.
    void Clamp(qint64 rowCount);

private:
    std::vector<Range> m_ranges;
};

}  // namespace lumo::ui
