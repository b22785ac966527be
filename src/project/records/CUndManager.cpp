/*
 * Reads the source analysis database record into a tree of entries, groups and items, where each
 * group and item points back to its owner. It then builds the text-to-item map that FindItem uses.
 * The owner pointers and the map both point into objects owned by entries, so Reset clears the map
 * together with the entries.
 */
#include "project/records/CUndManager.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CUndManager::Reset()
{
    version = kWrittenVersion;
    databaseText.clear();
    for (auto& text : furtherTexts)
        text.clear();
    textList.clear();
    entries.clear();
    sourceProps.clear();
    m_nameIndex.clear();
}

void CUndManager::Read(ArchiveReader& ar, int /*fileVersion*/)
{
    Reset();
    // There is no upper version check here; version is set before ReadEntry runs because ReadEntry
    // tests it to decide whether the entry word is present.
    version = ar.ReadInt32();
    if (version > 100)
        databaseText = ar.ReadString();
    uint32_t count = records::ReadInt32Count(ar, "source analysis database entry");
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back(ReadEntry(ar));
    RebuildNameIndex();
}

std::unique_ptr<CUndManager::Entry> CUndManager::ReadEntry(ArchiveReader& ar) const
{
    auto entry = std::make_unique<Entry>();
    entry->texts = ar.ReadStringArray();
    uint32_t pairCount = records::ReadInt32Count(ar, "source analysis database pair");
    for (uint32_t i = 0; i < pairCount; ++i) {
        // The first text goes into a local because C++ does not specify the order in which
        // function arguments are evaluated.
        std::string first = ar.ReadString();
        entry->pairs.emplace_back(std::move(first), ar.ReadString());
    }
    entry->encoding.Read(ar);
    if (version >= 102)
        entry->word = ar.ReadInt32();
    uint32_t groupCount = records::ReadInt32Count(ar, "source analysis database group");
    for (uint32_t g = 0; g < groupCount; ++g) {
        auto group = std::make_unique<Group>();
        group->owner = entry.get();
        group->name = ar.ReadString();
        uint32_t itemCount = records::ReadInt32Count(ar, "source analysis database item");
        for (uint32_t k = 0; k < itemCount; ++k) {
            auto item = std::make_unique<Item>();
            item->owner = group.get();
            item->text = ar.ReadString();
            item->word = ar.ReadInt32();
            group->items.push_back(std::move(item));
        }
        entry->groups.push_back(std::move(group));
    }
    return entry;
}

void CUndManager::RebuildNameIndex()
{
    m_nameIndex.clear();
    for (const auto& entry : entries)
        for (const auto& group : entry->groups)
            for (const auto& item : group->items)
                m_nameIndex.try_emplace(item->text, item.get());
}

const CUndManager::Item* CUndManager::FindItem(const std::string& text) const
{
    auto found = m_nameIndex.find(text);
    return found == m_nameIndex.end() ? nullptr : found->second;
}

}  // namespace lumo
