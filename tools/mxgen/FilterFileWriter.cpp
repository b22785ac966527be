/*
 * Serializes a GenFilter in the archive layout of a chosen filter version, either alone in a
 * settings file or as one of five records under a filter manager header. WriteFilterRecord writes
 * its own version word, then the fields every version has, then blocks that only files of a given
 * version or later carry. WriteFilterManager and WriteFilterSettingsFile pass one version to every
 * record they write, so all records in a file share a layout.
 */
#include "mxgen/FilterFileWriter.h"

#include "platform/ArchiveWriter.h"

namespace mxgen {

using lumo::ArchiveWriter;

namespace {

// Count-prefixed list: an int32 count, then each value as uint32; an empty vector writes only a
// zero count.
void WriteNumbers(ArchiveWriter& ar, const std::vector<uint32_t>& numbers)
{
    ar.WriteInt32(static_cast<int32_t>(numbers.size()));
    for (uint32_t n : numbers)
        ar.WriteUInt32(n);
}

void WriteStrings(ArchiveWriter& ar, const std::vector<std::string>& strings)
{
    ar.WriteInt32(static_cast<int32_t>(strings.size()));
    for (const std::string& s : strings)
        ar.WriteString(s);
}

void WritePath(ArchiveWriter& ar, const std::vector<int32_t>& path)
{
    ar.WriteInt32(static_cast<int32_t>(path.size()));
    for (int32_t index : path)
        ar.WriteInt32(index);
}

// A function reference is its key then its index, with no count or tag before it.
void WriteFunction(ArchiveWriter& ar, const GenFunctionRef& ref)
{
    ar.WriteUInt32(ref.key);
    ar.WriteInt32(ref.index);
}

}  // namespace

// Each condition kind's on switch comes right before its values; the order of writes is the record
// layout and must match the reader field for field.
void WriteFilterRecord(ArchiveWriter& ar, const GenFilter& f, int32_t v)
{
    ar.WriteInt32(v);
    ar.WriteBool(f.on[1]);
    WriteNumbers(ar, f.sources);
    ar.WriteBool(f.on[2]);
    ar.WriteInt32(static_cast<int32_t>(f.functions.size()));
    for (const GenFunctionRef& ref : f.functions)
        WriteFunction(ar, ref);
    ar.WriteBool(f.on[5]);
    ar.WriteInt32(static_cast<int32_t>(f.modulePaths.size()));
    for (const auto& path : f.modulePaths)
        WritePath(ar, path);
    ar.WriteBool(f.on[3]);
    WriteNumbers(ar, f.stepKinds);
    ar.WriteBool(f.on[4]);
    ar.WriteBool(f.startOpen);
    ar.WriteUInt64(f.start);
    ar.WriteBool(f.endOpen);
    ar.WriteUInt64(f.end);
    ar.WriteBool(f.on[6]);
    WriteStrings(ar, f.moduleNames);
    ar.WriteBool(f.on[7]);
    WriteStrings(ar, f.markTexts);
    if (v >= 105) {
        ar.WriteBool(f.on[8]);
        // The three mark types are written with no count, so a reader takes exactly three int32
        // values.
        for (int32_t type : f.markTypes)
            ar.WriteInt32(type);
    }
    ar.WriteBool(f.on[9]);
    ar.WriteInt32(static_cast<int32_t>(f.steps.size()));
    for (const GenStepRef& ref : f.steps) {
        ar.WriteUInt32(ref.key);
        ar.WriteUInt16(ref.number);
    }
    ar.WriteBool(f.on[10]);
    ar.WriteBool(f.on[11]);
    if (v >= 101) {
        ar.WriteBool(f.on[12]);
        // Eight bytes in fixed order: digital mask and levels, then for each analog channel its
        // enable flag, low bound and high bound.
        for (uint8_t byte : {f.digitalMask, f.digitalLevels, uint8_t(f.analog1On), f.analog1Low, f.analog1High,
                             uint8_t(f.analog2On), f.analog2Low, f.analog2High})
            ar.WriteByte(byte);
    }
    // Only the mode flags of these kinds are stored here; their on switches were written earlier
    // in the record.
    if (v >= 102)
        for (int kind : {1, 2, 3, 5, 6, 9, 12})
            ar.WriteBool(f.mode[kind]);
    if (v >= 104) {
        ar.WriteBool(f.mode[10]);
        ar.WriteInt32(f.performanceLow);
        ar.WriteInt32(f.performanceHigh);
    }
    // The version blocks follow the file layout rather than version order, so the 108 and 109
    // blocks precede the 103 block.
    if (v >= 108) {
        ar.WriteBool(f.on[21]);
        ar.WriteBool(f.mode[21]);
    }
    if (v >= 109)
        for (int kind : {4, 7, 8})
            ar.WriteBool(f.mode[kind]);
    if (v >= 103) {
        ar.WriteBool(f.on[13]);
        ar.WriteInt32(static_cast<int32_t>(f.membershipIndexes.size()));
        for (int32_t index : f.membershipIndexes)
            ar.WriteInt32(index);
        ar.WriteBool(f.mode[13]);
    }
    if (v >= 106) {
        for (int kind = 14; kind <= 19; ++kind) {
            ar.WriteBool(f.on[kind]);
            ar.WriteBool(f.mode[kind]);
            // objects and objectNames are indexed by kind minus 14, so kinds 14 to 19 map to slots
            // 0 to 5.
            const auto& objects = f.objects[kind - 14];
            ar.WriteInt32(static_cast<int32_t>(objects.size()));
            for (const GenFilterObject& object : objects) {
                ar.WriteInt32(object.tag);
                // Tag 0 stores a function reference; any other tag stores a module tree path.
                if (object.tag == 0)
                    WriteFunction(ar, object.function);
                else
                    WritePath(ar, object.modulePath);
            }
            // Name lists exist only for kinds 18 and 19, and for kind 15 from version 107; a
            // version 106 record writes no names for kind 15.
            if (kind == 18 || kind == 19 || (kind == 15 && v >= 107))
                WriteStrings(ar, f.objectNames[kind - 14]);
        }
        ar.WriteBool(f.on[20]);
        ar.WriteBool(f.mode[20]);
        WriteNumbers(ar, f.objectKinds);
    }
    if (v >= 110) {
        ar.WriteBool(f.on[22]);
        ar.WriteBool(f.mode[22]);
        // Up to version 114 only the first mask word is stored, zero if the mask is empty: at
        // version 113 a first word of 0x12345 is written as the uint16 0x2345; from 115 the whole
        // vector goes out count-prefixed.
        uint32_t low = f.coreMask.empty() ? 0 : f.coreMask.front();
        if (v <= 113)
            ar.WriteUInt16(static_cast<uint16_t>(low));
        else if (v == 114)
            ar.WriteUInt32(low);
        else
            WriteNumbers(ar, f.coreMask);
    }
    if (v >= 111) {
        ar.WriteBool(f.on[23]);
        ar.WriteBool(f.mode[23]);
        ar.WriteDWordArray(f.contextNumbers);
    }
    if (v >= 112) {
        ar.WriteInt32(f.timeKind);
        ar.WriteBool(f.calendarStartOpen);
        ar.WriteInt64(f.calendarStart);
        ar.WriteBool(f.calendarEndOpen);
        ar.WriteInt64(f.calendarEnd);
    }
    if (v >= 113) {
        ar.WriteBool(f.on[24]);
        ar.WriteBool(f.mode[24]);
        ar.WriteStringArray(f.contextNames);
    }
}

// Always writes exactly five records: filters past the fifth are dropped, and missing ones are
// written as a default GenFilter with every switch off and every mode on.
void WriteFilterManager(ArchiveWriter& ar, const std::vector<GenFilter>& filters, int32_t current, int32_t version)
{
    ar.WriteInt32(version);
    ar.WriteInt32(current);
    for (size_t i = 0; i < 5; ++i)
        WriteFilterRecord(ar, i < filters.size() ? filters[i] : GenFilter{}, version);
}

void WriteClearedFilterManager(ArchiveWriter& ar)
{
    // Version 115 with current index 0 and five default filters.
    WriteFilterManager(ar, {}, 0, 115);
}

void WriteFilterSettingsFile(const std::string& path, const GenFilter& filter, int32_t version)
{
    ArchiveWriter ar(path);
    WriteFilterRecord(ar, filter, version);
    ar.Close();
}

}  // namespace mxgen
