#pragma once
// A number of one meaning: a record number, a row, a source key, a step
// number. Each meaning is its own type (a tag), so that one cannot be passed
// where another is meant; the value is as small and as fast as the bare number.

#include <compare>
#include <cstddef>
#include <functional>

namespace lumo {

template <typename Tag, typename T>
class TypedIndex {
public:
    using ValueType = T;
    constexpr TypedIndex() = default;
    constexpr explicit TypedIndex(T value) : m_value(value) {}
    constexpr T Value() const { return m_value; }
    constexpr auto operator<=>(const TypedIndex&) const = default;

    // The index `offset` places further on.
    friend constexpr TypedIndex operator+(TypedIndex index, T offset) { return TypedIndex(T(index.m_value + offset)); }
    // The places from `from` up to (not including) `to`.
    friend constexpr T operator-(TypedIndex to, TypedIndex from) { return T(to.m_value - from.m_value); }

private:
    T m_value{};
};

}  // namespace lumo

template <typename Tag, typename T>
struct std::hash<lumo::TypedIndex<Tag, T>> {
    size_t operator()(lumo::TypedIndex<Tag, T> index) const noexcept { return std::hash<T>{}(index.Value()); }
};
