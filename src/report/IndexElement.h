#pragma once
// What the index templates know of an element: its value (the first 32-bit
// word, unsigned, unless the type says otherwise with IndexValue()) and, for
// time indexes, its 64-bit time (the type's IndexTime()).

#include <cstdint>
#include <concepts>
#include <cstring>
#include <type_traits>

namespace lumo {

template <typename T>
concept IndexElement = std::is_trivially_copyable_v<T> && sizeof(T) >= sizeof(uint32_t);

template <typename T>
concept TimedIndexElement = IndexElement<T> && requires(const T& element) {
    { element.IndexTime() } -> std::convertible_to<uint64_t>;
};

template <IndexElement T>
uint64_t IndexValueOf(const T& element)
{
    if constexpr (requires { { element.IndexValue() } -> std::convertible_to<uint64_t>; }) {
        return element.IndexValue();
    } else {
        uint32_t value;
        std::memcpy(&value, &element, sizeof value);
        return value;
    }
}

}  // namespace lumo
