#pragma once
// What the project knows about the databases of an external source-analysis
// tool, stored as the last record of the project file. This program reads it
// so that the project file is read completely; it uses none of its contents.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "project/CEncoding.h"

namespace lumo {
class ArchiveReader;

// Per-source properties the host keeps beside the databases; never stored.
struct CUdbSourceProp {
    std::string sourcePath;
    CEncoding encoding;
};

class CUndManager {
public:
    static constexpr int32_t kWrittenVersion = 102;

    struct Entry;
    struct Group;

    struct Item {
        const Group* owner = nullptr;
        std::string text;
        int32_t word = 0;
    };

    struct Group {
        const Entry* owner = nullptr;
        std::string name;
        std::vector<std::unique_ptr<Item>> items;
    };

    struct Entry {
        std::vector<std::string> texts;
        std::vector<std::pair<std::string, std::string>> pairs;
        CEncoding encoding;
        int32_t word = 0;  // from version 102
        std::vector<std::unique_ptr<Group>> groups;
    };

    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    // The first item with this text, or null.
    const Item* FindItem(const std::string& text) const;

    int32_t version = kWrittenVersion;
    std::string databaseText;  // from version 101
    std::string furtherTexts[3];
    std::vector<std::string> textList;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::shared_ptr<CUdbSourceProp>> sourceProps;

private:
    std::unique_ptr<Entry> ReadEntry(ArchiveReader& ar) const;
    void RebuildNameIndex();

    std::map<std::string, const Item*> m_nameIndex;
};

}  // namespace lumo
