#pragma once
// The environment settings the program shares with the host: the host writes
// them per edition into its settings file, the program reads them at start-up
// (never writes them) to take over the record list columns, the source view
// settings and the two analysis options. The host's own fields are read to
// keep the file's order and kept as read.

#include "app/CImpRepoSetting.h"
#include "app/CMXTPOnOffExportSetting.h"
#include "app/CRAColSetting.h"
#include "app/HostSettingsLayout.h"
#include "app/RecordListColumns.h"
#include "filter/CRepoExpCSVSetting.h"
#include "source/CSyntaxEdit.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveReader;

struct HostTriple {
    int32_t first = 0;
    double value = 0.0;
    int32_t last = 0;
    bool operator==(const HostTriple&) const = default;
};

class CRAEnvData {
public:
    static constexpr int kExportSettingCount = 15;
    static constexpr int32_t kDefaultUseCoreTable = 1;
    static constexpr int32_t kDefaultAnalyzer = 0;
    static constexpr int32_t kDefaultTabSize = 4;
    static constexpr int32_t kDefaultFontSizeIndex = 3;
    static constexpr uint8_t kDefaultCharacterSet = 128;

    CRAEnvData();
    virtual ~CRAEnvData() = default;
    // The colour scheme points into the object: it is neither copied nor moved.
    CRAEnvData(const CRAEnvData&) = delete;
    CRAEnvData& operator=(const CRAEnvData&) = delete;

    // Every member to its default, the record list columns to the 30 defaults.
    // The colour columns are rebuilt separately (BuildColorColumns).
    void ResetToDefaults();
    // Rebuilds the colour columns from the record list columns, in order.
    void BuildColorColumns();

    // Reads the host's settings file, field by field. Returns false when the
    // version is not one the program reads (every member is then at its
    // default). Archive, user and file exceptions end the read: what was read
    // keeps its new value, everything else its default. Only a read that
    // reaches its end sets the ROM path and download folder back to their
    // defaults.
    bool Read(ArchiveReader& ar);
    // The thirteen export settings stored one after the other, each told the
    // settings version; a setting the version does not store is reset to its
    // template.
    void ReadStoredExportSettings(ArchiveReader& ar, int32_t version);

    int32_t SettingsVersion() const { return m_settingsVersion; }

    const std::vector<RecordListColumn>& RecordListColumns() const { return m_recordListColumns; }
    void SetRecordListColumns(std::vector<RecordListColumn> columns) { m_recordListColumns = std::move(columns); }
    const std::vector<CRepoWndColorCol>& ColorColumns() const { return m_colorColumns; }

    int32_t UseCoreTableSetting() const { return m_useCoreTable; }
    int32_t AnalyzerSetting() const { return m_analyzer; }
    // The analysis options of a report object.
    bool UseCoreTable() const { return m_useCoreTable == 1; }
    bool AnalyzerOption() const { return m_analyzer == 1; }
    int32_t Locale() const { return m_locale; }
    const std::string& RomPath() const { return m_romPath; }
    const std::string& DownloadFolder() const { return m_downloadFolder; }

    // Source views.
    int32_t LineNumbers() const { return m_lineNumbers; }
    int32_t TabSize() const { return m_tabSize; }
    int32_t FontSizeIndex() const { return m_fontSizeIndex; }
    int FontPoints() const;
    const std::string& FontFace() const { return m_fontFace; }
    uint8_t CharacterSet() const { return m_characterSet; }
    const CSyntaxEdit& ColorScheme() const { return m_colorScheme; }
    CSyntaxEdit& ColorScheme() { return m_colorScheme; }
    const SyntaxColorSettings& ColorSettings() const { return m_colorSettings; }

    const CRepoExpCSVSetting& ExportSetting(int index) const { return m_exportSettings.at(static_cast<size_t>(index)); }

    // The host's own fields, numbered as the host numbers them (from 1).
    int32_t HostWord(int number) const { return m_hostWords.at(static_cast<size_t>(number)); }
    bool HostSwitch(int number) const { return m_hostSwitches.at(static_cast<size_t>(number)); }
    const std::vector<int32_t>& ColumnWidthTable(int number) const
    {
        return m_columnWidthTables.at(static_cast<size_t>(number - 1));
    }
    const HostTriple& HostTripleAt(int index) const { return m_hostTriples.at(static_cast<size_t>(index)); }
    const CRAColSetting& ColumnSets() const { return m_columnSets; }
    const CMXTPOnOffExportSetting& OnOffExportSetting() const { return m_onOffExport; }
    const CImpRepoSetting& ImportSetting() const { return m_importSetting; }

    // The program folder's ROM file and download folder.
    static std::string DefaultRomPath();
    static std::string DefaultDownloadFolder();
    // The user's locale as a locale identifier (0x0409 unless the
    // environment's language is one the host knows by number).
    static int32_t DefaultLocale();

private:
    int32_t& Word(int number) { return m_hostWords.at(static_cast<size_t>(number)); }
    void ReadHead(ArchiveReader& ar);
    void ReadRecordListColumns(ArchiveReader& ar);
    void ReadMiddle(ArchiveReader& ar);
    void ReadTail(ArchiveReader& ar);
    void ReadImportSettingFile();

    int32_t m_settingsVersion = host_settings::kCurrentVersion;
    std::vector<RecordListColumn> m_recordListColumns;
    std::vector<CRepoWndColorCol> m_colorColumns;
    int32_t m_useCoreTable = kDefaultUseCoreTable;
    int32_t m_analyzer = kDefaultAnalyzer;
    int32_t m_locale = 0;
    std::string m_romPath;
    std::string m_downloadFolder;
    int32_t m_lineNumbers = 0;
    int32_t m_tabSize = kDefaultTabSize;
    int32_t m_fontSizeIndex = kDefaultFontSizeIndex;
    std::string m_fontFace;
    uint8_t m_characterSet = kDefaultCharacterSet;
    SyntaxColorSettings m_colorSettings;
    CSyntaxEdit m_colorScheme{m_colorSettings};
    std::array<CRepoExpCSVSetting, kExportSettingCount> m_exportSettings;

    std::array<int32_t, host_settings::kHostWords + 1> m_hostWords{};      // [0] unused
    std::array<bool, host_settings::kHostSwitches + 1> m_hostSwitches{};   // [0] unused
    std::array<std::vector<int32_t>, host_settings::kColumnWidthTables> m_columnWidthTables;
    std::array<HostTriple, host_settings::kHostTriples> m_hostTriples{};
    CRAColSetting m_columnSets;
    CMXTPOnOffExportSetting m_onOffExport;
    CImpRepoSetting m_importSetting;
};

}  // namespace lumo
