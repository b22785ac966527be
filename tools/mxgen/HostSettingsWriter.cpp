/*
 * Builds the host's environment settings file by writing each field in the host's order through
 * one ArchiveWriter. WriteHostSettings is the top level: it interleaves plain values with numbered
 * placeholder words and with the sub-records written by the functions above it. Several fields
 * appear only from a given settings or record version, decided by the version carried in the
 * options. HostSettingsBytes keeps the result in memory; WriteHostSettingsFile writes it to a
 * path.
 */
#include "mxgen/HostSettingsWriter.h"

#include "platform/ArchiveWriter.h"

namespace mxgen {

using lumo::ArchiveWriter;

namespace {

// Settings version from which each of the thirteen stored export settings is
// in the file.
constexpr int32_t kExportFirstVersion[13] = {0, 0, 0, 0, 124, 132, 134, 144, 145, 156, 156, 156, 156};
// Per column set (0-based), its current version and the column setting record version that first
// stores it; indexed in step by WriteColumnSettingRecord.
constexpr int32_t kSetVersions[14] = {103, 101, 101, 100, 102, 101, 100, 100, 101, 101, 101, 101, 100, 100};
constexpr int32_t kSetFirstRecordVersion[14] = {0, 0, 0, 0, 91, 100, 101, 101, 102, 102, 102, 102, 103, 103};

// Returns a reference to one shared default setting for any index past the end, so callers need
// not fill all fifteen.
const ExportSettingOptions& SettingOrEmpty(const std::vector<ExportSettingOptions>& settings, size_t index)
{
    static const ExportSettingOptions empty;
    return index < settings.size() ? settings[index] : empty;
}

void WriteWord(ArchiveWriter& ar, const HostSettingsOptions& options, int number)
{
    // The value is the base plus the word's number, e.g. base 1000 and word 7 give 1007.
    ar.WriteInt32(options.hostWordBase + number);
}

}  // namespace

void WriteExportSettingRecord(ArchiveWriter& ar, const ExportSettingOptions& options, int32_t settingsVersion)
{
    for (int32_t word : options.words)
        ar.WriteInt32(word);
    // word6 is present only in files of settings version 117 and later.
    if (settingsVersion > 116)
        ar.WriteInt32(options.word6);
    ar.WriteInt32(static_cast<int32_t>(options.columns.size()));
    for (const ExportColumnOptions& column : options.columns) {
        ar.WriteInt32(column.kind);
        ar.WriteString(column.title);
        ar.WriteByte(column.visible ? 1 : 0);
    }
}

void WriteStoredExportSettings(ArchiveWriter& ar, const std::vector<ExportSettingOptions>& settings,
                               int32_t settingsVersion)
{
    // Setting i is written only if the file version reaches its first version: a version 130 file
    // stores the first five settings, while any version from 156 stores all thirteen.
    for (size_t i = 0; i < 13; ++i)
        if (settingsVersion >= kExportFirstVersion[i])
            WriteExportSettingRecord(ar, SettingOrEmpty(settings, i), settingsVersion);
}

void WriteSyntaxEditRecord(ArchiveWriter& ar, const SyntaxEditOptions& options)
{
    ar.WriteInt32(options.recordVersion);
    ar.WriteInt32(options.mode);
    for (uint32_t color : options.colors)
        ar.WriteUInt32(color);
    for (int32_t word : options.reserved)
        ar.WriteInt32(word);
    for (const KeywordSetOptions& set : options.sets) {
        ar.WriteUInt32(set.color);
        ar.WriteString(set.text);
        ar.WriteByte(set.caseSensitive ? 1 : 0);
        ar.WriteByte(set.wholeWord ? 1 : 0);
    }
    // The second step mark color is present only from record version 102.
    if (options.recordVersion >= 102)
        ar.WriteUInt32(options.stepMark2);
}

int32_t ColumnSetCurrentVersion(int setIndex) { return kSetVersions[setIndex]; }
int32_t ColumnSetFirstRecordVersion(int setIndex) { return kSetFirstRecordVersion[setIndex]; }

void WriteColumnSettingRecord(ArchiveWriter& ar, const ColumnSettingOptions& options)
{
    ar.WriteInt32(options.recordVersion);
    // Sets whose first record version is above the record's version are skipped: record version
    // 102 stores sets 1 to 12, and 103 stores all fourteen.
    for (int i = 0; i < 14; ++i) {
        if (options.recordVersion < kSetFirstRecordVersion[i])
            continue;
        // A set with no entry in options is written at its current version with zero columns.
        ColumnSetOptions set{kSetVersions[i], {}};
        if (static_cast<size_t>(i) < options.sets.size())
            set = options.sets[static_cast<size_t>(i)];
        ar.WriteInt32(set.version);
        ar.WriteInt32(static_cast<int32_t>(set.columns.size()));
        for (const WindowColumnOptions& column : set.columns) {
            ar.WriteInt32(column.kind);
            ar.WriteString(column.title);
            ar.WriteByte(column.visible ? 1 : 0);
            for (int32_t word : column.words)
                ar.WriteInt32(word);
        }
    }
}

void WriteOnOffExportRecord(ArchiveWriter& ar, const OnOffExportOptions& options)
{
    ar.WriteInt32(options.recordVersion);
    for (int32_t word : options.words)
        ar.WriteInt32(word);
    // Up to version 100 the two encoding words precede the separator; later versions put a version
    // word of 100 and all four codes after it.
    if (options.recordVersion <= 100) {
        ar.WriteInt32(options.encoding[0]);
        ar.WriteInt32(options.encoding[1]);
    }
    ar.WriteString(options.separator);
    if (options.recordVersion > 100) {
        ar.WriteInt32(100);  // encoding record version
        for (int32_t code : options.encoding)
            ar.WriteInt32(code);
    }
}

std::vector<RecordColumnOptions> SampleRecordColumns(int count)
{
    std::vector<RecordColumnOptions> columns;
    for (int i = 0; i < count; ++i)
        columns.push_back({i, 33 + i, i % 2 == 0, 21000 + i});
    return columns;
}

void WriteHostSettings(ArchiveWriter& ar, const HostSettingsOptions& o)
{
    const int32_t version = o.version;
    ar.WriteInt32(version);
    WriteWord(ar, o, 1);
    ar.WriteString(o.romPath);
    ar.WriteString(o.downloadFolder);
    WriteWord(ar, o, 2);
    for (const std::vector<int32_t>& table : o.widthTables)
        ar.WriteInt32Array(table);
    WriteWord(ar, o, 3);
    WriteWord(ar, o, 4);
    ar.WriteInt32(o.tabSize);
    WriteWord(ar, o, 5);
    WriteWord(ar, o, 6);
    ar.WriteInt32(o.lineNumbers);
    WriteWord(ar, o, 7);
    WriteWord(ar, o, 8);
    WriteStoredExportSettings(ar, o.exportSettings, version);
    WriteSyntaxEditRecord(ar, o.colorScheme);
    ar.WriteInt32(o.fontSizeIndex);
    for (int word = 9; word <= 11; ++word)
        WriteWord(ar, o, word);
    // When columnCount is set, the count written may differ from the number of column entries that
    // follow it.
    ar.WriteInt32(o.columnCount.value_or(static_cast<int32_t>(o.columns.size())));
    for (const RecordColumnOptions& column : o.columns) {
        ar.WriteInt32(column.kind);
        ar.WriteInt32(column.width);
        ar.WriteByte(column.visible ? 1 : 0);
        ar.WriteInt32(column.titleId);
    }
    ar.WriteByte(o.hostSwitches[0] ? 1 : 0);
    if (version >= 161)
        WriteWord(ar, o, 12);
    for (int word = 13; word <= 15; ++word)
        WriteWord(ar, o, word);
    ar.WriteString(o.fontFace);
    ar.WriteByte(o.characterSet);
    for (int word = 16; word <= 19; ++word)
        WriteWord(ar, o, word);
    // Each triple is base+100+t, a double, base+200+t; for t = 2 and base 1000 that is 1102, 2.5,
    // 1202.
    for (int triple = 0; triple < 4; ++triple) {
        ar.WriteInt32(o.hostWordBase + 100 + triple);
        ar.WriteDouble(o.tripleValues[static_cast<size_t>(triple)]);
        ar.WriteInt32(o.hostWordBase + 200 + triple);
    }
    ar.WriteByte(o.hostSwitches[1] ? 1 : 0);
    WriteWord(ar, o, 20);
    WriteWord(ar, o, 21);
    WriteColumnSettingRecord(ar, o.columnSetting);
    for (int word = 22; word <= 27; ++word)
        if (word == 24)
            ar.WriteInt32(o.hostWord24);
        else
            WriteWord(ar, o, word);
    WriteOnOffExportRecord(ar, o.onOffExport);
    for (int word = 28; word <= 31; ++word)
        WriteWord(ar, o, word);
    ar.WriteInt32(o.useCoreTable);
    ar.WriteInt32(o.locale);
    WriteWord(ar, o, 32);
    WriteWord(ar, o, 33);
    if (version >= 159) {
        // Export settings 14 and 15 sit here, outside the thirteen stored earlier, and only from
        // version 159.
        WriteExportSettingRecord(ar, SettingOrEmpty(o.exportSettings, 13), version);
        WriteExportSettingRecord(ar, SettingOrEmpty(o.exportSettings, 14), version);
    }
    if (version >= 160)
        ar.WriteInt32(o.analyzer);
    if (version >= 162)
        ar.WriteByte(o.hostSwitches[2] ? 1 : 0);
}

std::vector<uint8_t> HostSettingsBytes(const HostSettingsOptions& options)
{
    ArchiveWriter ar;
    WriteHostSettings(ar, options);
    return ar.Bytes();
}

void WriteHostSettingsFile(const std::string& path, const HostSettingsOptions& options)
{
    ArchiveWriter ar(path);
    WriteHostSettings(ar, options);
    ar.Close();
}

}  // namespace mxgen
