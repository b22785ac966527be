#pragma once
// Numbers of different meaning that meet in the model: a source number as a
// record carries it, the source key it composes into, a step number within a
// source and a test point number within a profile. Each is its own type so
// that one cannot be passed where another is meant.

#include "platform/TypedIndex.h"

#include <cstdint>

namespace lumo {

// 32-bit key of a source within a test environment.
using SourceKey = TypedIndex<struct SourceKeyTag, uint32_t>;
// The source number a test report record carries; composed into a SourceKey.
using SourceNumber = TypedIndex<struct SourceNumberTag, uint32_t>;
// A step's number within its source.
using StepNumber = TypedIndex<struct StepNumberTag, uint16_t>;
// A step's position in its profile's test point table.
using TestPointNumber = TypedIndex<struct TestPointNumberTag, int32_t>;

// (source key, index of the function in its source's list).
struct FunctionRef {
    SourceKey key;
    int32_t index = -1;
    bool operator==(const FunctionRef&) const = default;
};

// (source key, step number).
struct StepRef {
    SourceKey key;
    StepNumber number;
    bool operator==(const StepRef&) const = default;
};

// Check state of a tree object.
enum class CheckState : int32_t { Off = 0, On = 1, Mixed = 2 };

}  // namespace lumo
