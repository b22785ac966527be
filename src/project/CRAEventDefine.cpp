/*
 * Reads event definitions. CRAEventCtrl::Read resets first, then reads a version, each definition
 * in turn and, from version 102 on, the display word.
 */
#include "project/CRAEventDefine.h"

#include "platform/ArchiveReader.h"

namespace lumo {

void CRAEventDefine::Read(ArchiveReader& ar)
{
    recordVersion = ar.ReadInt32();
    name = ar.ReadString();
    word = ar.ReadInt32();
    members.clear();
    int32_t count = ar.ReadInt32();
    // Member names go into a set, so duplicates collapse and the names come back sorted.
    for (int32_t i = 0; i < count; ++i)
        members.insert(ar.ReadString());
    if (recordVersion >= 102) {
        colour = ar.ReadUInt32();
        option = ar.ReadBool();
    } else {
        colour = 0xFFFFFF;
        option = false;
    }
}

void CRAEventCtrl::Reset()
{
    recordVersion = 102;
    events.clear();
    displayWord = 60;
}

void CRAEventCtrl::Read(ArchiveReader& ar)
{
    // Resetting first drops any previous events and restores the defaults.
    Reset();
    recordVersion = ar.ReadInt32();
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        auto event = std::make_unique<CRAEventDefine>();
        event->Read(ar);
        events.push_back(std::move(event));
    }
    displayWord = recordVersion >= 102 ? ar.ReadInt32() : 60;
}

}  // namespace lumo
