#pragma once
// One of the host's export settings: which columns a list exports as
// comma-separated text, in which order and with which titles. The program
// keeps these settings with the rest of the host's settings; it exports
// nothing itself.

#include "report/CRepoColItem.h"
#include "filter/ExportTemplates.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CRepoExpCSVSetting {
public:
    // Export word 6 is in the record from this settings version on.
    static constexpr int32_t kWord6Version = 117;

    std::array<int32_t, 5> exportWords{};
    int32_t exportWord6 = 0;

    // Starts from the template's columns, export words 0.
    explicit CRepoExpCSVSetting(ExportTemplate which = ExportTemplate::A);
    CRepoExpCSVSetting(const CRepoExpCSVSetting& other);
    CRepoExpCSVSetting& operator=(const CRepoExpCSVSetting& other);
    CRepoExpCSVSetting(CRepoExpCSVSetting&&) noexcept = default;
    CRepoExpCSVSetting& operator=(CRepoExpCSVSetting&&) noexcept = default;

    ExportTemplate Template() const { return m_template; }
    void SetTemplate(ExportTemplate which) { m_template = which; }

    // The version of the settings file being read; the record depends on it.
    int32_t SettingsVersion() const { return m_settingsVersion; }
    void SetSettingsVersion(int32_t version) { m_settingsVersion = version; }

    // Clears the columns and appends the template's (the export words stay).
    void ResetToTemplate();
    void ClearColumns() { m_columns.clear(); }
    void AppendColumn(const CRepoColItem& item);
    const std::vector<std::unique_ptr<CRepoColItem>>& Columns() const { return m_columns; }

    // Words 1 to 5, word 6 (read only for settings versions above 116, always
    // written), a column count (int32) and the column items. Reading first
    // deletes the columns, then appends a new item per column read.
    void Read(ArchiveReader& ar);
    void Write(ArchiveWriter& ar) const;

private:
    ExportTemplate m_template;
    int32_t m_settingsVersion = 0;
    std::vector<std::unique_ptr<CRepoColItem>> m_columns;
};

}  // namespace lumo
