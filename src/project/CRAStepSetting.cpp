#include "project/CRAStepSetting.h"

#include "platform/ArchiveReader.h"

namespace lumo {

void CRAStepSetting::Read(ArchiveReader& ar, int version)
{
    lowerLimit = ar.ReadInt64();
    upperLimit = ar.ReadInt64();
    storedLimit = ar.ReadInt64();
    excludedValue = ar.ReadInt64();
    limitOption = ar.ReadInt32();
    if (version < 165) {
        // The older form is a 40-byte block (the values above and 4 bytes of
        // padding) followed by 4 more bytes.
        ar.Skip(8);
        if (limitOption == -1 || version < 104)
            limitOption = 1;
    }
}

void CRAStepExecTime::Read(ArchiveReader& ar)
{
    value1 = ar.ReadInt64();
    value2 = ar.ReadInt64();
    value3 = ar.ReadInt64();
    value4 = ar.ReadInt64();
}

void CCalleeFuncLinkKey::Read(ArchiveReader& ar)
{
    ar.ReadInt32();  // record version: not checked
    calleeName = ar.ReadString();
    number1 = ar.ReadInt32();
    number2 = ar.ReadInt32();
}

}  // namespace lumo
