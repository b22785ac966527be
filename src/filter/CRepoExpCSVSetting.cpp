/*
 * Holds one export setting's words and an owned list of column items, which is deep-copied on copy
 * and rebuilt either from the template or from the archive. Read and Write share one record
 * layout, except that Read takes word 6 only from kWord6Version on, so SetSettingsVersion must be
 * called before Read.
 */
#include "filter/CRepoExpCSVSetting.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

CRepoExpCSVSetting::CRepoExpCSVSetting(ExportTemplate which) : m_template(which)
{
    ResetToTemplate();
}

CRepoExpCSVSetting::CRepoExpCSVSetting(const CRepoExpCSVSetting& other)
    : exportWords(other.exportWords),
      exportWord6(other.exportWord6),
      m_template(other.m_template),
      m_settingsVersion(other.m_settingsVersion)
{
    // Each column is rebuilt through AppendColumn, so the copy owns new items and shares none with
    // other.
    for (const auto& column : other.m_columns)
        AppendColumn(*column);
}

CRepoExpCSVSetting& CRepoExpCSVSetting::operator=(const CRepoExpCSVSetting& other)
{
    if (this != &other) {
        // The copy is made first and then moved in, so if copying throws, this object is left as
        // it was.
        CRepoExpCSVSetting copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void CRepoExpCSVSetting::ResetToTemplate()
{
    m_columns.clear();
    for (const ExportTemplateColumn& column : ExportTemplateColumns(m_template))
        m_columns.push_back(std::make_unique<CRepoColItem>(column.kind, column.Title(), true));
}

void CRepoExpCSVSetting::AppendColumn(const CRepoColItem& item)
{
    m_columns.push_back(std::make_unique<CRepoColItem>(item.kind, item.title, item.visible));
}

void CRepoExpCSVSetting::Read(ArchiveReader& ar)
{
    m_columns.clear();
    for (int32_t& word : exportWords)
        word = ar.ReadInt32();
    if (m_settingsVersion >= kWord6Version)
        exportWord6 = ar.ReadInt32();
    // A negative count reads no column, as a count of 0 does.
    const int32_t count = ar.ReadInt32();
    // Each item is read into a new default item by CRepoColItem::Read, in archive order.
    for (int32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<CRepoColItem>();
        item->Read(ar);
        m_columns.push_back(std::move(item));
    }
}

void CRepoExpCSVSetting::Write(ArchiveWriter& ar) const
{
    for (int32_t word : exportWords)
        ar.WriteInt32(word);
    ar.WriteInt32(exportWord6);
    ar.WriteInt32(static_cast<int32_t>(m_columns.size()));
    for (const auto& column : m_columns)
        column->Write(ar);
}

}  // namespace lumo
