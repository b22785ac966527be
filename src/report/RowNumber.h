#pragma once
// A row of a report's record list: the position of a record among those the
// view filter lets through (without a filter, the record's own number). Its
// own type, so that a row is never silently taken for a record number.

#include "platform/TypedIndex.h"

#include <cstdint>

namespace lumo {

using RowNumber = TypedIndex<struct RowNumberTag, uint64_t>;

}  // namespace lumo
