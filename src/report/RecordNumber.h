#pragma once
// The global number of a record across the data files of one report, from 0.
// Its own type, so that it is never silently taken for a row, an element
// number of an index or a position within one file.

#include <compare>
#include <cstdint>
#include <functional>

namespace lumo {

class RecordNumber {
public:
    constexpr RecordNumber() = default;
    constexpr explicit RecordNumber(uint64_t value) : m_value(value) {}
    constexpr uint64_t Value() const { return m_value; }
    constexpr auto operator<=>(const RecordNumber&) const = default;

    // The record `offset` records further on.
    friend constexpr RecordNumber operator+(RecordNumber n, uint64_t offset) { return RecordNumber(n.m_value + offset); }
    // Records from `from` up to (not including) `to`.
    friend constexpr uint64_t operator-(RecordNumber to, RecordNumber from) { return to.m_value - from.m_value; }

private:
    uint64_t m_value = 0;
};

}  // namespace lumo

template <>
struct std::hash<lumo::RecordNumber> {
    size_t operator()(lumo::RecordNumber n) const noexcept { return std::hash<uint64_t>{}(n.Value()); }
};
