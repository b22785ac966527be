/*
 * Serializes versioned settings records to an ArchiveWriter as a fixed sequence of fields. Each
 * record has two entry points. One takes a file version, ignores it and writes the default
 * options. The other takes options, writes their recordVersion first and lets it decide which
 * fields follow. Numbered words are written by position through WriteWords. The auto insert record
 * nests its marker, pre-process, coverage and step attribute parts through the helpers above it.
 * Readers depend on the exact order and count of fields, so changing any version gate shifts every
 * field after it.
 */
#include "mxgen/SettingsRecordWriters.h"

#include "platform/ArchiveWriter.h"

namespace mxgen {

namespace {

void WriteZeros(lumo::ArchiveWriter& ar, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        ar.WriteByte(0);
}

void WriteInts(lumo::ArchiveWriter& ar, std::initializer_list<int32_t> values)
{
    for (int32_t value : values)
        ar.WriteInt32(value);
}

// words[first - 1] .. words[last - 1], 1-based as the positional names.
template <size_t N>
void WriteWords(lumo::ArchiveWriter& ar, const std::array<int32_t, N>& words, size_t first, size_t last)
{
    // The range includes last: WriteWords(ar, w, 4, 8) writes w[3] to w[7], five words. last must
    // not exceed N.
    for (size_t n = first; n <= last; ++n)
        ar.WriteInt32(words[n - 1]);
}

void WriteTestPointParam(lumo::ArchiveWriter& ar, const TestPointEntryOptions& entry, int infoVersion)
{
    // The kind is written again here, after the entry has already written it. value2 is present
    // only above version 100.
    ar.WriteUInt16(entry.kind);
    ar.WriteInt32(entry.value1);
    if (infoVersion > 100)
        ar.WriteInt32(entry.value2);
}

void WriteTestPointInfo(lumo::ArchiveWriter& ar, const AutoInsertOptions& o)
{
    ar.WriteInt32(o.tpInfoVersion);
    ar.WriteInt32(static_cast<int32_t>(o.testPoints.size()));
    for (const TestPointEntryOptions& entry : o.testPoints) {
        ar.WriteString(entry.name);
        ar.WriteUInt16(entry.kind);
        // Bit 0x10 is tested first, so an entry with both bits takes the short form. Kinds with
        // neither bit write only their name and kind.
        if (entry.kind & 0x10) {
            WriteTestPointParam(ar, entry, o.tpInfoVersion);
        } else if (entry.kind & 0x200) {
            WriteTestPointParam(ar, entry, o.tpInfoVersion);
            // The variable text is followed by zero padding: two ints, 128 bytes, four ints, then
            // 256 bytes.
            ar.WriteString(entry.varText);
            WriteInts(ar, {0, 0});
            WriteZeros(ar, 128);
            WriteInts(ar, {0, 0, 0, 0});
            WriteZeros(ar, 256);
        }
    }
}

void WriteInsertMarker(lumo::ArchiveWriter& ar, const AutoInsertOptions& o)
{
    ar.WriteInt32(o.markerVersion);
    // From version 102 the marker holds the whole test point list; earlier versions hold only a
    // name. Version 101 adds a fourth zero word after the three.
    if (o.markerVersion >= 102)
        WriteTestPointInfo(ar, o);
    else
        ar.WriteString(o.olderMarkerName);
    WriteInts(ar, {0, 0, 0});
    if (o.markerVersion >= 101)
        ar.WriteInt32(0);
}

void WriteSixEmptyTextLists(lumo::ArchiveWriter& ar)
{
    for (int i = 0; i < 6; ++i)
        ar.WriteStringArray({});
}

void WritePredefinedPairs(lumo::ArchiveWriter& ar, const AutoInsertOptions& o, size_t count)
{
    // Writes min(count, predefined size) pairs.
    for (size_t i = 0; i < count && i < o.predefined.size(); ++i)
        WriteInts(ar, {o.predefined[i].first, o.predefined[i].second});
}

void WritePreProcess(lumo::ArchiveWriter& ar, const AutoInsertOptions& o)
{
    // Each word has its own version gate. Version 102 writes words 5, 10, 11, 13 and 14 but not 4,
    // 9 or 12, and uses the fixed predefined form. Version 104 adds words 4 and 9 and, like 103,
    // uses the counted list.
    const int v = o.preProcessVersion;
    ar.WriteInt32(v);
    ar.WriteInt32(o.inactiveCodeSwitch);
    ar.WriteString("");
    WriteInts(ar, {2, 2});
    if (v >= 104)
        ar.WriteInt32(0);  // word 4
    ar.WriteInt32(0);      // word 5
    WriteSixEmptyTextLists(ar);
    WriteInts(ar, {0, 1, 1});
    if (v >= 104)
        ar.WriteInt32(0);  // word 9
    // From version 103 the predefined pairs carry their real count. Before that, a fixed 7
    // followed by eight zeros precedes them.
    if (v >= 103) {
        ar.WriteInt32(static_cast<int32_t>(o.predefined.size()));
        WritePredefinedPairs(ar, o, o.predefined.size());
    } else {
        ar.WriteInt32(7);
        WriteInts(ar, {0, 0, 0, 0, 0, 0, 0, 0});
        WritePredefinedPairs(ar, o, 7);
    }
    ar.WriteInt32(0);  // word 10
    if (v >= 102)
        ar.WriteInt32(0);  // word 11
    if (v >= 105)
        ar.WriteInt32(0);  // word 12
    ar.WriteInt32(o.preProcessWord13);
    if (v >= 101)
        ar.WriteInt32(0);  // word 14
}

// Layout used for auto insert version 101: no version word, word 5 written as the 0 after 2, 2,
// the fixed predefined form, and nothing after word 10.
void WriteOlderPreProcess(lumo::ArchiveWriter& ar, const AutoInsertOptions& o)
{
    ar.WriteInt32(o.inactiveCodeSwitch);
    ar.WriteString("");
    WriteInts(ar, {2, 2, 0});
    WriteSixEmptyTextLists(ar);
    WriteInts(ar, {0, 1, 1});
    ar.WriteInt32(7);
    WriteInts(ar, {0, 0, 0, 0, 0, 0, 0, 0});
    WritePredefinedPairs(ar, o, 7);
    ar.WriteInt32(0);  // word 10
}

void WriteCoverage(lumo::ArchiveWriter& ar, const AutoInsertOptions& o)
{
    // Version 100 writes three words: version, zero and word 6. Version 103 adds the text list.
    // The loop adds one zero for each of 104, 105 and 106 that the version reaches, so 105 writes
    // two.
    const int v = o.coverageVersion;
    ar.WriteInt32(v);
    ar.WriteInt32(0);
    if (v >= 101)
        WriteInts(ar, {0, 0});
    if (v >= 102)
        ar.WriteInt32(0);
    if (v >= 103) {
        ar.WriteInt32(0);
        ar.WriteStringArray(o.coverageTexts);
    }
    ar.WriteInt32(0);  // word 6
    for (int since = 104; since <= 106; ++since)
        if (v >= since)
            ar.WriteInt32(0);
}

void WriteStepAttrMarkers(lumo::ArchiveWriter& ar, const AutoInsertOptions& o)
{
    ar.WriteInt32(o.stepAttrVersion);
    ar.WriteInt32(0);
    ar.WriteInt32(static_cast<int32_t>(o.stepAttrMarkerTexts.size()));
    for (const std::string& text : o.stepAttrMarkerTexts) {
        ar.WriteInt32(1);
        ar.WriteString(text);
        WriteInts(ar, {3, 2});
    }
    WriteInts(ar, {0, 0});
}

}  // namespace

void WriteNetSettings(lumo::ArchiveWriter& ar, int /*fileVersion*/)
{
    WriteNetSettings(ar, NetSettingsOptions());
}

void WriteNetSettings(lumo::ArchiveWriter& ar, const NetSettingsOptions& o)
{
    // Words 1 to 19 follow in order, each from its own version. Version 105 alone writes word 9 as
    // a single byte, 1 when the word is nonzero.
    const int v = o.recordVersion;
    const auto& w = o.words;
    ar.WriteInt32(v);
    WriteWords(ar, w, 1, 2);
    WriteZeros(ar, 21);  // block A (the 21-byte form of 102 and later)
    WriteZeros(ar, 3);   // block B
    if (v >= 103) {
        WriteWords(ar, w, 3, 3);
        // From version 110, the table size and 12 zero bytes replace the two zero ints written by
        // versions 103 to 109.
        if (v >= 110) {
            WriteInts(ar, {o.tableRows, o.tableColumns});
            WriteZeros(ar, 12);
        } else {
            WriteInts(ar, {0, 0});
        }
    }
    if (v >= 104) {
        WriteWords(ar, w, 4, 8);
        for (int i = 0; i < 3; ++i)
            ar.WriteByte(1);  // block C
    }
    if (v >= 106) {
        WriteWords(ar, w, 9, 10);
    } else if (v == 105) {
        ar.WriteByte(w[8] != 0 ? 1 : 0);
        WriteWords(ar, w, 10, 10);
    }
    if (v >= 107) {
        WriteWords(ar, w, 11, 11);
        ar.WriteByte(0);
        ar.WriteUInt16(0);
    }
    if (v >= 108)
        WriteWords(ar, w, 12, 12);
    if (v >= 109)
        WriteWords(ar, w, 13, 13);
    if (v >= 111)
        ar.WriteUInt16(o.valueA);
    // Word 14 is left out at versions 111 and 113, and when present it sits between valueA and
    // valueB. At 113 the order is valueA, valueB, model text, word 15.
    if (v == 112 || v >= 114)
        WriteWords(ar, w, 14, 14);
    if (v >= 111) {
        ar.WriteUInt16(o.valueB);
        ar.WriteString(o.modelText);
    }
    if (v >= 113)
        WriteWords(ar, w, 15, 15);
    if (v >= 114)
        WriteWords(ar, w, 16, 16);
    if (v >= 115)
        WriteWords(ar, w, 17, 18);
    if (v >= 116)
        WriteWords(ar, w, 19, 19);
}

void WriteVarInputHistory(lumo::ArchiveWriter& ar, int /*fileVersion*/)
{
    WriteVarInputHistory(ar, VarInputHistoryOptions());
}

void WriteVarInputHistory(lumo::ArchiveWriter& ar, const VarInputHistoryOptions& o)
{
    const int v = o.recordVersion;
    ar.WriteInt32(v);
    // All names come first, then all second texts, then one block per entry; every pass runs in
    // entry order.
    ar.WriteInt32(static_cast<int32_t>(o.entries.size()));
    for (const auto& entry : o.entries)
        ar.WriteString(entry.name);
    for (const auto& entry : o.entries)
        ar.WriteString(entry.secondText);
    for (const auto& entry : o.entries) {
        WriteInts(ar, {entry.head[0], entry.head[1]});
        WriteZeros(ar, 128);
        for (int32_t word : entry.middle)
            ar.WriteInt32(word);
        // From version 104 each entry ends with three words, exactly 103 ends with one mode byte,
        // and lower versions add nothing.
        if (v >= 102)
            WriteZeros(ar, 256);
        if (v >= 104)
            WriteInts(ar, {entry.entryWords[0], entry.entryWords[1], entry.entryWords[2]});
        else if (v == 103)
            ar.WriteByte(entry.modeByte);
    }
}

void WriteAnalogConfig(lumo::ArchiveWriter& ar, int /*fileVersion*/)
{
    WriteAnalogConfig(ar, AnalogConfigOptions());
}

void WriteAnalogConfig(lumo::ArchiveWriter& ar, const AnalogConfigOptions& o)
{
    ar.WriteInt32(o.recordVersion);
    ar.WriteUInt16(o.valueA);
    for (int32_t word : o.words)
        ar.WriteInt32(word);
    if (o.recordVersion >= 101)
        WriteInts(ar, {0, 0, 0, 0, 0});
    // From version 110, two groups of five fixed ints follow.
    if (o.recordVersion >= 110)
        for (int group = 0; group < 2; ++group)
            WriteInts(ar, {0, 3, 3, 100, 100});
}

void WriteSourcefileSettings(lumo::ArchiveWriter& ar, int /*fileVersion*/)
{
    WriteSourcefileSettings(ar, SourcefileSettingsOptions());
}

void WriteSourcefileSettings(lumo::ArchiveWriter& ar, const SourcefileSettingsOptions& o)
{
    const int v = o.recordVersion;
    const auto& t = o.texts;
    const auto& w = o.words;
    ar.WriteInt32(v);
    ar.WriteBool(o.switchA);
    ar.WriteString(t[0]);
    ar.WriteBool(o.switchB);
    ar.WriteString(t[1]);
    ar.WriteString(t[2]);
    WriteWords(ar, w, 1, 1);
    ar.WriteString(t[3]);
    WriteWords(ar, w, 2, 4);
    ar.WriteString(t[4]);
    WriteWords(ar, w, 5, 5);
    ar.WriteString(t[5]);
    WriteWords(ar, w, 6, 6);
    ar.WriteString(t[6]);
    WriteWords(ar, w, 7, 8);
    // Word 12 is gated at 101 but written after words 9 to 11. Version 101 therefore writes it
    // right after word 8, while 104 writes words 9, 10, 11 and 12 in order.
    if (v >= 102)
        WriteWords(ar, w, 9, 9);
    if (v >= 103)
        WriteWords(ar, w, 10, 10);
    if (v >= 104)
        WriteWords(ar, w, 11, 11);
    if (v >= 101)
        WriteWords(ar, w, 12, 12);
    if (v >= 105) {
        ar.WriteString(t[7]);
        ar.WriteString(t[8]);
        ar.WriteString(t[9]);
        WriteWords(ar, w, 13, 13);
    }
}

void WriteWriteVarHistory(lumo::ArchiveWriter& ar, int /*fileVersion*/)
{
    WriteWriteVarHistory(ar, WriteVarHistoryOptions());
}

void WriteWriteVarHistory(lumo::ArchiveWriter& ar, const WriteVarHistoryOptions& o)
{
    ar.WriteInt32(o.recordVersion);
    ar.WriteStringArray(o.names);
    ar.WriteStringArray(o.secondTexts);
    // Each param repeats the shared paramVersion and a fixed header before its own values and
    // texts.
    ar.WriteInt32(static_cast<int32_t>(o.params.size()));
    for (const auto& param : o.params) {
        ar.WriteInt32(o.paramVersion);
        WriteInts(ar, {0, 1, 1});
        ar.WriteBool(true);
        WriteInts(ar, {0, 0, 0, 0});
        ar.WriteBool(true);
        ar.WriteInt32(static_cast<int32_t>(param.values.size()));
        for (uint64_t value : param.values)
            ar.WriteUInt64(value);
        ar.WriteStringArray(param.texts);
    }
}

void WriteAutoInsertSettings(lumo::ArchiveWriter& ar, int /*fileVersion*/)
{
    WriteAutoInsertSettings(ar, AutoInsertOptions());
}

void WriteAutoInsertSettings(lumo::ArchiveWriter& ar, const AutoInsertOptions& o)
{
    const int v = o.recordVersion;
    ar.WriteInt32(v);
    WriteWords(ar, o.words, 1, 1);
    ar.WriteInt32Array(o.wordList);
    WriteWords(ar, o.words, 2, 2);
    // Word 3 is present only from version 104; words 1 and 2 and words 4 to 14 are unconditional.
    // The int array sits between words 1 and 2, and the marker between words 13 and 14.
    if (v >= 104)
        WriteWords(ar, o.words, 3, 3);
    WriteWords(ar, o.words, 4, 13);
    WriteInsertMarker(ar, o);
    WriteWords(ar, o.words, 14, 14);
    // Version 100 has no pre-process part. Version 101 uses the older form, which has no version
    // word of its own.
    if (v >= 102)
        WritePreProcess(ar, o);
    else if (v == 101)
        WriteOlderPreProcess(ar, o);
    if (v >= 103)
        WriteCoverage(ar, o);
    if (v >= 105)
        WriteStepAttrMarkers(ar, o);
    // From version 102, word 15 ends the record, after the coverage and marker parts.
    if (v >= 102)
        WriteWords(ar, o.words, 15, 15);
}

void WriteAnalogMonitorDataSet(lumo::ArchiveWriter& ar, int /*fileVersion*/)
{
    WriteAnalogMonitorDataSet(ar, AnalogMonitorOptions());
}

void WriteAnalogMonitorDataSet(lumo::ArchiveWriter& ar, const AnalogMonitorOptions& o)
{
    const int v = o.recordVersion;
    // Channel count by version: 3 up to 102, 10 at 103, 20 from 104.
    const size_t channels = v >= 104 ? 20 : (v == 103 ? 10 : 3);
    ar.WriteInt32(v);
    if (v >= 103)
        ar.WriteInt32(o.word1);
    else
        ar.WriteUInt16(static_cast<uint16_t>(o.word1));
    ar.WriteInt32(static_cast<int32_t>(o.values.size()));
    for (int32_t value : o.values)
        ar.WriteInt32(value);
    for (size_t channel = 0; channel < channels; ++channel) {
        // Channels without a step list write a zero count; step lists beyond the channel count are
        // never written.
        if (channel >= o.channelSteps.size()) {
            ar.WriteInt32(0);
            continue;
        }
        const auto& steps = o.channelSteps[channel];
        ar.WriteInt32(static_cast<int32_t>(steps.size()));
        for (const auto& [key, step] : steps) {
            ar.WriteUInt32(key);
            ar.WriteUInt16(step);
        }
    }
    WriteInts(ar, {0, 0});  // words 2, 3
    if (v >= 103) {
        WriteInts(ar, {500000, 0});
        WriteInts(ar, {400, 10, 0, 0, 0, 255, 255, 4095, 1, 1, 1});
        for (size_t channel = 0; channel < channels; ++channel)
            WriteInts(ar, {0, 0, 1, 0, 1});
    }
    // The playback stop condition; of a newer version only the version is known.
    ar.WriteInt32(o.stopConditionVersion);
    // Above version 104 only the version word is written, and the record ends.
    if (o.stopConditionVersion > 104)
        return;
    ar.WriteInt32(static_cast<int32_t>(o.stopConditions.size()));
    for (uint32_t condition : o.stopConditions)
        ar.WriteUInt32(condition);
    if (o.stopConditionVersion >= 101)
        ar.WriteInt32(0);
}

void WriteSourceAnalysisDb(lumo::ArchiveWriter& ar, int /*fileVersion*/)
{
    WriteSourceAnalysisDb(ar, SourceAnalysisDbOptions());
}

void WriteSourceAnalysisDb(lumo::ArchiveWriter& ar, const SourceAnalysisDbOptions& o)
{
    ar.WriteInt32(o.recordVersion);
    if (o.recordVersion > 100)
        ar.WriteString(o.databaseText);
    ar.WriteInt32(static_cast<int32_t>(o.entries.size()));
    for (const auto& entry : o.entries) {
        ar.WriteStringArray(entry.texts);
        ar.WriteInt32(static_cast<int32_t>(entry.pairs.size()));
        for (const auto& [first, second] : entry.pairs) {
            ar.WriteString(first);
            ar.WriteString(second);
        }
        // Each entry's encoding part carries its own fixed version, 100, before its codes.
        ar.WriteInt32(100);  // encoding record version
        for (int32_t code : entry.encoding)
            ar.WriteInt32(code);
        if (o.recordVersion >= 102)
            ar.WriteInt32(entry.word);
        ar.WriteInt32(static_cast<int32_t>(entry.groups.size()));
        for (const auto& group : entry.groups) {
            ar.WriteString(group.name);
            ar.WriteInt32(static_cast<int32_t>(group.items.size()));
            for (const auto& [text, word] : group.items) {
                ar.WriteString(text);
                ar.WriteInt32(word);
            }
        }
    }
}

}  // namespace mxgen
