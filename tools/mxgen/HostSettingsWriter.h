#pragma once
// Writers of the host's environment settings file ("MX70Settings.prf",
// "MX-DeskSettings.prf") of versions 158 to 162, field by field as the host
// lays it out, and of the records inside it. Every knob a test needs is in
// the options; the defaults make a complete, ordinary file.
//
// The host's own words are written as hostWordBase + their number, so a test
// can see that each landed in its place.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

// An item of an export setting: kind, title, visible.
struct ExportColumnOptions {
    int32_t kind = 0;
    std::string title;
    bool visible = true;
};

struct ExportSettingOptions {
    std::array<int32_t, 5> words{};
    int32_t word6 = 0;  // stored from settings version 117 on
    std::vector<ExportColumnOptions> columns;
};
// The export setting record as a file of the given settings version holds it.
void WriteExportSettingRecord(lumo::ArchiveWriter& ar, const ExportSettingOptions& options, int32_t settingsVersion);
// The thirteen export settings stored one after the other: those that a file
// of this version does not store are left out. settings[i] is setting i + 1;
// a missing entry is written as an empty setting.
void WriteStoredExportSettings(lumo::ArchiveWriter& ar, const std::vector<ExportSettingOptions>& settings,
                               int32_t settingsVersion);

struct KeywordSetOptions {
    uint32_t color = 0;
    std::string text;
    bool caseSensitive = false;
    bool wholeWord = true;
};

struct SyntaxEditOptions {
    int32_t recordVersion = 102;
    int32_t mode = 1;
    // executed step, step, step mark 1, keyword, comment, literal, line
    // number, text, background (0x00BBGGRR)
    std::array<uint32_t, 9> colors{0xB00000, 0x0000B0, 0xB000B0, 0xB0B000, 0x00B000,
                                   0x000080, 0x788020, 0x000000, 0xFFFFFF};
    std::array<int32_t, 16> reserved = FilledReserved();
    std::array<KeywordSetOptions, 3> sets{ColoredSet(0x808000), ColoredSet(0x800080), ColoredSet(0x008080)};
    uint32_t stepMark2 = 0x00A5FF;  // stored from record version 102 on

    static KeywordSetOptions ColoredSet(uint32_t color)
    {
        KeywordSetOptions set;
        set.color = color;
        return set;
    }
    static std::array<int32_t, 16> FilledReserved()
    {
        std::array<int32_t, 16> words{};
        words.fill(0xFFFFFF);
        return words;
    }
};
void WriteSyntaxEditRecord(lumo::ArchiveWriter& ar, const SyntaxEditOptions& options);

struct WindowColumnOptions {
    int32_t kind = 0;
    std::string title;
    bool visible = true;
    std::array<int32_t, 4> words{0, 2, 0, 0};
};

struct ColumnSetOptions {
    int32_t version = 0;
    std::vector<WindowColumnOptions> columns;
};

// The host's window column lists: the record version decides how many of
// the fourteen sets are stored. sets[i] is set i + 1; a missing entry is
// written at the set's current version with no columns.
struct ColumnSettingOptions {
    int32_t recordVersion = 103;
    std::vector<ColumnSetOptions> sets;
};
void WriteColumnSettingRecord(lumo::ArchiveWriter& ar, const ColumnSettingOptions& options);
// The current version of set i (0-based) and the record version that first stores it.
int32_t ColumnSetCurrentVersion(int setIndex);
int32_t ColumnSetFirstRecordVersion(int setIndex);

struct OnOffExportOptions {
    int32_t recordVersion = 101;
    std::array<int32_t, 3> words{0, 0, 1};
    std::string separator = ";";
    std::array<int32_t, 4> encoding{0, 0, 0, 0};  // up to version 100 only the first two, before the separator
};
void WriteOnOffExportRecord(lumo::ArchiveWriter& ar, const OnOffExportOptions& options);

// One entry of the stored record list column table.
struct RecordColumnOptions {
    int32_t kind = 0;
    int32_t width = 0;
    bool visible = true;
    int32_t titleId = 0;
};
// n columns that differ from the defaults in every width.
std::vector<RecordColumnOptions> SampleRecordColumns(int count);

struct HostSettingsOptions {
    int32_t version = 162;
    int32_t hostWordBase = 1000;
    std::string romPath = "C:\\Pallisk\\MX70\\dload\\HOST.ROM";
    std::string downloadFolder = "C:\\Pallisk\\MX70\\dload";
    std::array<std::vector<int32_t>, 6> widthTables{
        std::vector<int32_t>{40, 60}, std::vector<int32_t>{70}, std::vector<int32_t>{80, 90, 100},
        std::vector<int32_t>{}, std::vector<int32_t>{11, 12}, std::vector<int32_t>{13}};
    int32_t tabSize = 4;
    int32_t lineNumbers = 0;
    std::vector<ExportSettingOptions> exportSettings;  // 15; missing ones are empty
    SyntaxEditOptions colorScheme;
    int32_t fontSizeIndex = 3;
    std::vector<RecordColumnOptions> columns = SampleRecordColumns(30);
    std::optional<int32_t> columnCount;  // the count written; columns.size() when not set
    std::array<bool, 3> hostSwitches{true, false, true};
    std::string fontFace = "Courier New";
    uint8_t characterSet = 128;
    std::array<double, 4> tripleValues{0.5, 1.5, 2.5, 3.5};
    ColumnSettingOptions columnSetting;
    int32_t hostWord24 = 5000000;
    OnOffExportOptions onOffExport;
    int32_t useCoreTable = 1;
    int32_t locale = 0x0409;
    int32_t analyzer = 0;  // stored from version 160 on
};

std::vector<uint8_t> HostSettingsBytes(const HostSettingsOptions& options);
void WriteHostSettings(lumo::ArchiveWriter& ar, const HostSettingsOptions& options);
void WriteHostSettingsFile(const std::string& path, const HostSettingsOptions& options);

}  // namespace mxgen
