#pragma once
// Column items of the host's lists: a column kind (the record fields of the
// record lists), its title and whether it is shown; the window columns add
// their layout words, the colour columns their colours.

#include <cstdint>
#include <memory>
#include <string>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CRepoColItem {
public:
    int32_t kind = -1;
    std::string title;
    bool visible = false;

    CRepoColItem() = default;
    CRepoColItem(int32_t columnKind, std::string columnTitle, bool isVisible)
        : kind(columnKind), title(std::move(columnTitle)), visible(isVisible) {}
    virtual ~CRepoColItem() = default;
    CRepoColItem(const CRepoColItem&) = default;
    CRepoColItem& operator=(const CRepoColItem&) = default;

    // kind (int32), title (string), visible (byte)
    virtual void Read(ArchiveReader& ar);
    virtual void Write(ArchiveWriter& ar) const;
    bool SameItem(const CRepoColItem& other) const
    {
        return kind == other.kind && title == other.title && visible == other.visible;
    }
};

// A column of one of the host's windows. The four words are the column's
// layout: its width first (the colour columns built from the record list
// columns say how they use the others).
class CRepoWndCol : public CRepoColItem {
public:
    int32_t width = 0;
    int32_t valueFormat = 2;
    int32_t valueSubFormat = 0;
    int32_t layoutWord4 = 0;

    using CRepoColItem::CRepoColItem;

    // the item record, then the four words
    void Read(ArchiveReader& ar) override;
    void Write(ArchiveWriter& ar) const override;
    bool operator==(const CRepoWndCol& other) const
    {
        return SameItem(other) && width == other.width && valueFormat == other.valueFormat &&
               valueSubFormat == other.valueSubFormat && layoutWord4 == other.layoutWord4;
    }
};

// A colour column of the record lists: a window column with a title resource
// number, a text and a background colour, and a match text.
class CRepoWndColorCol : public CRepoWndCol {
public:
    int32_t colorWord1 = 0;
    int32_t titleId = -1;
    int32_t textColor = 0;
    int32_t backColor = 0xFFFFFF;
    std::string matchText;

    using CRepoWndCol::CRepoWndCol;

    // the window column record, the four words, the text
    void Read(ArchiveReader& ar) override;
    void Write(ArchiveWriter& ar) const override;
    bool operator==(const CRepoWndColorCol& other) const
    {
        return CRepoWndCol::operator==(other) && colorWord1 == other.colorWord1 && titleId == other.titleId &&
               textColor == other.textColor && backColor == other.backColor && matchText == other.matchText;
    }
};

}  // namespace lumo
