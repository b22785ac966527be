#pragma once
// One item of a difference: a run of equal elements, elements only in the
// first or only in the second sequence, or a changed block (elements of both,
// made only when items are merged). Positions are 1-based element numbers; on
// a side with count 0 the position names the element before which the item
// stands.

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <limits>

namespace lumo {

class CDiffItem {
public:
    enum Kind : uint8_t { kEqual = 0, kFirstOnly = 1, kSecondOnly = 2, kChanged = 3 };

    uint8_t kind = kEqual;
    int64_t position1 = 0;
    int64_t position2 = 0;
    int64_t count1 = 0;
    int64_t count2 = 0;

    bool operator==(const CDiffItem&) const = default;

    // Position, count and end (position + count) on side 0 (first) or 1 (second).
    int64_t PositionOn(int side) const { return side == 0 ? position1 : position2; }
    int64_t CountOn(int side) const { return side == 0 ? count1 : count2; }
    int64_t EndOn(int side) const { return PositionOn(side) + CountOn(side); }

    // Stored form: kind (1 byte), position 1, position 2, count 1, count 2
    // (32-bit each).
    void Serialize(ArchiveWriter& out) const
    {
        out.WriteByte(kind);
        for (int64_t field : {position1, position2, count1, count2})
            out.WriteInt32(Narrow(field));
    }
    void Serialize(ArchiveReader& in)
    {
        kind = in.ReadByte();
        position1 = in.ReadInt32();
        position2 = in.ReadInt32();
        count1 = in.ReadInt32();
        count2 = in.ReadInt32();
    }

private:
    static int32_t Narrow(int64_t value)
    {
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            throw InvalidArgumentException("A difference item does not fit its stored form.");
        return static_cast<int32_t>(value);
    }
};

}  // namespace lumo
