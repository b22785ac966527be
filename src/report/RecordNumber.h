#pragma once
// The global number of a record across the data files of one report, from 0.
// Its own type, so that it is never silently taken for a row, an element
// number of an index or a position within one file.

#include "platform/TypedIndex.h"

#include <cstdint>

namespace lumo {

using RecordNumber = TypedIndex<struct RecordNumberTag, uint64_t>;

}  // namespace lumo
