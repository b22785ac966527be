/*
 * Reads the net settings record, accepting versions 102 to 116. ReadOlderFields and then
 * ReadNewerFields read the fields in stored order and convert the older layouts as they go. Any
 * field an older record lacks keeps the value Reset gives it.
 */
#include "project/records/CRANetSettings.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

namespace {
constexpr const char* kRecord = "net settings";
}

void CRANetSettings::Reset()
{
    version = kNewestVersion;
    words = {0, 0, 0, 0, -1, 3000, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    blockA = {};
    blockB = {};
    tableRows = 2;
    tableColumns = 6;
    table = {};
    blockC = {1, 1, 1};
    word11Byte = 0;
    word11Short = 0;
    valueA = 0xFFFF;
    valueB = 63;
    modelText = "MX70";
}

void CRANetSettings::Read(ArchiveReader& ar, int /*fileVersion*/)
{
    // Reset runs first so that fields an older version does not store keep their defaults instead
    // of values from an earlier read.
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer(kRecord, version, kNewestVersion);
    if (version < 102)
        records::RefuseVersion(kRecord, version);
    ReadOlderFields(ar, version);
    ReadNewerFields(ar, version);
}

// Words 1 to 10 with the conversions of the records that lacked parts of them.
void CRANetSettings::ReadOlderFields(ArchiveReader& ar, int32_t v)
{
    records::ReadInt32s(ar, words, 0, 2);
    records::ReadRaw(ar, blockA);
    records::ReadRaw(ar, blockB);
    if (v >= 103) {
        words[2] = ar.ReadInt32();
        if (v >= 110) {
            tableRows = ar.ReadInt32();
            tableColumns = ar.ReadInt32();
            if (tableRows != 2 || tableColumns != 6)
                ar.ThrowBadData("net settings table is not 2 x 6");
            records::ReadRaw(ar, table);
        } else {
            // Each int32 keeps only its low 16 bits, low byte first: 0x1234 puts 0x34 in table[0]
            // and 0x12 in table[1].
            for (size_t cell = 0; cell < 2; ++cell) {
                auto value = static_cast<uint16_t>(ar.ReadInt32());
                table[cell * 2] = static_cast<uint8_t>(value & 0xFF);
                table[cell * 2 + 1] = static_cast<uint8_t>(value >> 8);
            }
        }
    }
    if (v >= 104) {
        records::ReadInt32s(ar, words, 3, 5);
        records::ReadRaw(ar, blockC);
    } else {
        words[4] = 0;  // word 5 of an older record starts at 0, not -1
    }
    // Version 105 stored word 9 as a byte, which becomes 0 or 1 here; records before 105 leave
    // words 9 and 10 at 0.
    if (v >= 106) {
        records::ReadInt32s(ar, words, 8, 2);
    } else if (v == 105) {
        words[8] = ar.ReadByte() != 0 ? 1 : 0;
        words[9] = ar.ReadInt32();
    }
}

// Word 11 onwards, and the corrections of values from older records.
void CRANetSettings::ReadNewerFields(ArchiveReader& ar, int32_t v)
{
    if (v >= 107) {
        words[10] = ar.ReadInt32();
        word11Byte = ar.ReadByte();
        word11Short = ar.ReadUInt16();
    }
    // Records before 108 lack word 12, and any word 10 above 1 from them is set back to 0.
    if (v >= 108)
        words[11] = ar.ReadInt32();
    else if (words[9] > 1)
        words[9] = 0;
    // Before 109, word 5 is reduced to 0 or 1, so a record of version 104 to 108 that stores 7
    // gives 1.
    if (v >= 109)
        words[12] = ar.ReadInt32();
    else if (words[4] != 0)
        words[4] = 1;
    if (v >= 111)
        valueA = ar.ReadUInt16();
    // Word 14 sits between valueA and valueB and is stored only by version 112 and from 114 on;
    // 111 and 113 leave it at its default of 1.
    if (v == 112 || v >= 114)
        words[13] = ar.ReadInt32();
    if (v >= 111) {
        valueB = ar.ReadUInt16();
        // An older record that stores 31 here is read as 63, the default.
        if (v < 115 && valueB == 31)
            valueB = 63;
        modelText = ar.ReadString();
    }
    if (v >= 113)
        words[14] = ar.ReadInt32();
    if (v >= 114)
        words[15] = ar.ReadInt32();
    if (v >= 115)
        records::ReadInt32s(ar, words, 16, 2);
    if (v >= 116)
        words[18] = ar.ReadInt32();
}

}  // namespace lumo
