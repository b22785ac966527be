/*
 * Holds the host program's settings record. ResetToDefaults gives every field its default, and
 * Read walks the archive in the host's fixed field order through ReadHead, ReadMiddle and
 * ReadTail. Version checks decide which fields exist in the file. Every stored value is read to
 * keep the archive position, even when it is then dropped or overridden. The import setting comes
 * from a separate file read in the middle of the walk.
 */
#include "app/CRAEnvData.h"

#include "app/ActMode.h"
#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "platform/ResourceTexts.h"
#include "platform/SettingsFolder.h"
#include "source/FontSizes.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace lumo {

namespace hs = host_settings;

namespace {

// There are fifteen export templates, and the settings at indexes 11 and 12 share template L.
constexpr std::array<ExportTemplate, CRAEnvData::kExportSettingCount> kExportTemplates = {
    ExportTemplate::A, ExportTemplate::B, ExportTemplate::C, ExportTemplate::D, ExportTemplate::E,
    ExportTemplate::F, ExportTemplate::G, ExportTemplate::H, ExportTemplate::I, ExportTemplate::J,
    ExportTemplate::K, ExportTemplate::L, ExportTemplate::L, ExportTemplate::M, ExportTemplate::N};

// The first settings version that stores each of the thirteen stored export
// settings (0: every version).
constexpr std::array<int32_t, hs::kStoredExportSettings> kExportStoredFrom = {
    0, 0, 0, 0, 124, 132, 134, 144, 145, 156, 156, 156, 156};
// Settings 3 and 6 are read from older files but not taken below this version.
constexpr int32_t kExportTakenFromVersion = 137;
constexpr int kExportTakenOnlyFrom137[] = {2, 5};

constexpr int kHostWord8 = 8;
constexpr int32_t kHostWord8Value = 1;
constexpr int kHostWord24 = 24;

}  // namespace

CRAEnvData::CRAEnvData()
{
    ResetToDefaults();
    BuildColorColumns();
}

std::string CRAEnvData::DefaultRomPath()
{
    return ExecutableFolder() + "dload/DSPTRC.ROM";
}

std::string CRAEnvData::DefaultDownloadFolder()
{
    return ExecutableFolder() + "dload";
}

int32_t CRAEnvData::DefaultLocale()
{
    // Only the first non-empty variable decides the locale. For example, with LC_ALL unset and
    // LANG="de_DE.UTF-8" the result is 0x0407, while LC_ALL="C" stops the search and gives 0x0409.
    const char* names[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    for (const char* name : names) {
        if (!name || !*name)
            continue;
        std::string_view language(name);
        if (language.starts_with("ja"))
            return 0x0411;
        if (language.starts_with("de"))
            return 0x0407;
        if (language.starts_with("fr"))
            return 0x040C;
        break;
    }
    return 0x0409;
}

int CRAEnvData::FontPoints() const
{
    return FontPointsForIndex(m_fontSizeIndex);
}

void CRAEnvData::ResetToDefaults()
{
    m_settingsVersion = hs::kCurrentVersion;
    m_recordListColumns = DefaultRecordListColumns();
    m_useCoreTable = kDefaultUseCoreTable;
    m_analyzer = kDefaultAnalyzer;
    m_locale = DefaultLocale();
    m_romPath = DefaultRomPath();
    m_downloadFolder = DefaultDownloadFolder();
    m_lineNumbers = 0;
    m_tabSize = kDefaultTabSize;
    m_fontSizeIndex = kDefaultFontSizeIndex;
    m_fontFace.clear();
    m_characterSet = kDefaultCharacterSet;
    m_colorSettings.ResetToDefaults();
    // The color scheme is built from the color settings, so they must be reset first.
    m_colorScheme = CSyntaxEdit(m_colorSettings);
    for (size_t i = 0; i < m_exportSettings.size(); ++i)
        m_exportSettings[i] = CRepoExpCSVSetting(kExportTemplates[i]);

    m_hostWords.fill(0);
    Word(kHostWord8) = kHostWord8Value;
    // Host word 24 starts at its upper limit, the same value the range check in ReadMiddle falls
    // back to.
    Word(kHostWord24) = hs::kWord24Max;
    m_hostSwitches.fill(false);
    for (auto& table : m_columnWidthTables)
        table.clear();
    m_hostTriples.fill(HostTriple{});
    m_columnSets.ResetToDefaults();
    m_onOffExport = CMXTPOnOffExportSetting{};
    m_importSetting.ResetToDefaults();
}

// Keeps one color column per record list column. Neither ResetToDefaults nor Read calls this, so
// callers rebuild after changing the list.
void CRAEnvData::BuildColorColumns()
{
    m_colorColumns.clear();
    m_colorColumns.reserve(m_recordListColumns.size());
    for (const RecordListColumn& column : m_recordListColumns)
        m_colorColumns.push_back(MakeColorColumn(column));
}

bool CRAEnvData::Read(ArchiveReader& ar)
{
    const int32_t version = ar.ReadInt32();
    // An unreadable version leaves everything at the defaults and returns false before any field
    // is read.
    if (!hs::IsReadableVersion(version)) {
        ResetToDefaults();
        return false;
    }
    m_settingsVersion = version;
    ReadHead(ar);
    ReadMiddle(ar);
    ReadTail(ar);
    // The host's own values are never taken over.
    m_romPath = DefaultRomPath();
    m_downloadFolder = DefaultDownloadFolder();
    return true;
}

// From host word 1 to the font size index and host words 9 to 11.
void CRAEnvData::ReadHead(ArchiveReader& ar)
{
    Word(1) = ar.ReadInt32();
    m_romPath = ar.ReadString();
    m_downloadFolder = ar.ReadString();
    Word(2) = ar.ReadInt32();
    for (int table = 0; table < 3; ++table)
        m_columnWidthTables[static_cast<size_t>(table)] = ar.ReadInt32Array();
    // This throw ends the whole read, and the fields read so far stay as they are.
    if (m_columnWidthTables[2].size() == hs::kRefusedWidthTableSize)
        throw UserException("The host settings file has a column-width table the program does not read.");
    for (int table = 3; table < hs::kColumnWidthTables; ++table)
        m_columnWidthTables[static_cast<size_t>(table)] = ar.ReadInt32Array();
    Word(3) = ar.ReadInt32();
    Word(4) = ar.ReadInt32();
    m_tabSize = ar.ReadInt32();
    Word(5) = ar.ReadInt32();
    Word(6) = ar.ReadInt32();
    m_lineNumbers = ar.ReadInt32();
    Word(7) = ar.ReadInt32();
    // The stored value is consumed to keep the archive position, then replaced by the fixed value.
    Word(kHostWord8) = ar.ReadInt32();
    Word(kHostWord8) = kHostWord8Value;
    ReadStoredExportSettings(ar, m_settingsVersion);
    m_colorScheme.Read(ar);
    m_fontSizeIndex = ar.ReadInt32();
    for (int word = 9; word <= 11; ++word)
        Word(word) = ar.ReadInt32();
}

void CRAEnvData::ReadStoredExportSettings(ArchiveReader& ar, int32_t version)
{
    for (int i = 0; i < hs::kStoredExportSettings; ++i) {
        CRepoExpCSVSetting& setting = m_exportSettings[static_cast<size_t>(i)];
        setting.SetSettingsVersion(version);
        // For example, with a version 130 file, settings 0 to 4 are read and settings 5 to 12 take
        // their templates. Because 130 is below 137, settings 2 and 5 are then reset as well.
        if (version < kExportStoredFrom[static_cast<size_t>(i)]) {
            setting.ResetToTemplate();
            continue;
        }
        setting.Read(ar);
    }
    if (version < kExportTakenFromVersion)
        for (int i : kExportTakenOnlyFrom137)
            m_exportSettings[static_cast<size_t>(i)].ResetToTemplate();
}

void CRAEnvData::ReadRecordListColumns(ArchiveReader& ar)
{
    const int32_t count = ar.ReadInt32();
    std::vector<RecordListColumn> columns;
    // All stored columns are read first so the stream stays aligned. They are kept only when the
    // file's version is the own-columns version and the count matches exactly.
    for (int32_t i = 0; i < count; ++i) {
        RecordListColumn column;
        column.kind = ar.ReadInt32();
        column.width = ar.ReadInt32();
        column.visible = ar.ReadBool();
        column.titleId = ar.ReadInt32();
        columns.push_back(column);
    }
    if (m_settingsVersion == hs::kOwnColumnsVersion && count == kRecordListColumnCount)
        m_recordListColumns = std::move(columns);
    else
        m_recordListColumns = DefaultRecordListColumns();
}

// From the record list columns to the on/off export setting and the import setting.
void CRAEnvData::ReadMiddle(ArchiveReader& ar)
{
    ReadRecordListColumns(ar);
    m_hostSwitches[1] = ar.ReadBool();
    if (m_settingsVersion >= hs::kHostWord12Version)
        Word(12) = ar.ReadInt32();
    Word(13) = ar.ReadInt32();
    // Words 13 and 14 are consumed, then zeroed, so stored values are never used.
    Word(14) = ar.ReadInt32();
    Word(13) = 0;
    Word(14) = 0;
    Word(15) = ar.ReadInt32();
    m_fontFace = ar.ReadString();
    m_characterSet = ar.ReadByte();
    for (int word = 16; word <= 19; ++word)
        Word(word) = ar.ReadInt32();
    for (HostTriple& triple : m_hostTriples) {
        triple.first = ar.ReadInt32();
        triple.value = ar.ReadDouble();
        triple.last = ar.ReadInt32();
    }
    m_hostSwitches[2] = ar.ReadBool();
    Word(20) = ar.ReadInt32();
    Word(21) = ar.ReadInt32();
    m_columnSets.Read(ar);
    for (int word = 22; word <= 27; ++word)
        Word(word) = ar.ReadInt32();
    // An out-of-range value is set to the maximum, not clamped to the nearer bound, so a value
    // below the minimum also becomes the maximum.
    if (Word(kHostWord24) > hs::kWord24Max || Word(kHostWord24) < hs::kWord24Min)
        Word(kHostWord24) = hs::kWord24Max;
    m_onOffExport.Read(ar);
    ReadImportSettingFile();
}

// From host word 28 to the end.
void CRAEnvData::ReadTail(ArchiveReader& ar)
{
    for (int word = 28; word <= 31; ++word)
        Word(word) = ar.ReadInt32();
    m_useCoreTable = ar.ReadInt32();
    m_locale = ar.ReadInt32();
    Word(32) = ar.ReadInt32();
    Word(33) = ar.ReadInt32();
    if (m_settingsVersion >= hs::kExport14And15Version) {
        // Settings 13 and 14 are stored at the tail only from their version on. Older files leave
        // them at their reset templates.
        for (int i = hs::kStoredExportSettings; i < kExportSettingCount; ++i) {
            CRepoExpCSVSetting& setting = m_exportSettings[static_cast<size_t>(i)];
            setting.SetSettingsVersion(m_settingsVersion);
            setting.Read(ar);
        }
    }
    if (m_settingsVersion >= hs::kAnalyzerVersion)
        m_analyzer = ar.ReadInt32();
    if (m_settingsVersion >= hs::kHostSwitch3Version)
        m_hostSwitches[3] = ar.ReadBool();
}

// The import setting has a file of its own in the program's settings folder.
// A file that exists but cannot be opened ends the host file's read.
void CRAEnvData::ReadImportSettingFile()
{
    m_importSetting.ResetToDefaults();
    const std::string path = SettingsFilePath(kImportSettingFile);
    std::error_code error;
    // The error_code overload does not throw. If the existence check fails, the setting keeps its
    // defaults just as when the file is absent.
    if (!std::filesystem::exists(path, error))
        return;
    ArchiveReader file(path);
    m_importSetting.Read(file);
}

}  // namespace lumo
