/*
 * Holds the default record list column table and derives a column's value formats and default text
 * colour from its kind. MakeColorColumn combines these with the column's width, visibility and
 * resource title into a colour column.
 */
#include "app/RecordListColumns.h"

#include "platform/ResourceTexts.h"

#include <array>

namespace lumo {

namespace {

// The colour columns keep these two words constant.
constexpr int32_t kColorColumnLayoutWord4 = 2;
constexpr int32_t kColorColumnWord1 = 0;

// Indexed by column kind from 0 to 45; kinds 50 and up, such as 77 or 85, fall outside and get
// colour 0.
constexpr std::array<ColorRef, 46> kDefaultColors = {
    0x0000C8, 0x646400, 0x000064, 0x000032, 0x00C800, 0xC86400, 0x326400, 0x00C8C8, 0x0032C8, 0xC800C8,
    0xC800C8, 0x3200C8, 0x00C8C8, 0x320000, 0x640000, 0xC80000, 0x0064C8, 0x003200, 0x643200, 0xC83200,
    0x006400, 0x32C800, 0x64C800, 0x0032C8, 0xC800C8, 0x6400C8, 0x3200C8, 0x64C8C8, 0x32C8C8, 0xC864C8,
    0xC832C8, 0x00C864, 0x006464, 0x003264, 0xC8C832, 0x646464, 0x6432C8, 0x32C864, 0xC8C800, 0x323232,
    0x464646, 0x5A5A5A, 0x646464, 0x6464C8, 0x3264C8, 0x0000C8};

}  // namespace

const std::vector<RecordListColumn>& DefaultRecordListColumns()
{
    // Built once on first use; each entry gives kind, width, visibility and title text id, with
    // reserved left at 0.
    static const std::vector<RecordListColumn> columns = {
        {0, 80, true, 21390},   {77, 42, true, 20612},  {85, 250, false, 20616}, {1, 160, true, 21395},
        {2, 200, true, 21374},  {3, 60, true, 21398},   {50, 100, true, 21368},  {78, 100, true, 21369},
        {4, 50, true, 21386},   {5, 80, true, 21405},   {6, 100, true, 21403},   {7, 60, true, 21364},
        {8, 80, true, 21388},   {9, 60, true, 21402},   {51, 60, true, 21365},   {52, 100, true, 21366},
        {27, 50, true, 21378},  {28, 50, true, 21379},  {29, 50, true, 21380},   {30, 50, true, 21381},
        {31, 50, true, 21354},  {32, 50, true, 21355},  {62, 50, true, 21384},   {10, 300, true, 21383},
        {63, 80, true, 20559},  {64, 80, true, 20552},  {65, 80, true, 20564},   {66, 80, true, 20563},
        {67, 80, true, 20572},  {68, 80, true, 20571},
    };
    return columns;
}

int32_t ValueFormatOfKind(int32_t kind)
{
    switch (kind) {
    case 0: case 5: case 6: case 7: case 31: case 32: return 1;
    case 27: case 28: case 29: case 30: return 2;
    default: return 0;
    }
}

int32_t ValueSubFormatOfKind(int32_t kind)
{
    switch (kind) {
    case 6: case 7: return 1;
    case 31: case 32: return 2;
    default: return 0;
    }
}

ColorRef DefaultColumnColor(int32_t kind)
{
    // Negative kinds are caught too, so kind -1 also gets 0.
    if (kind < 0 || kind >= static_cast<int32_t>(kDefaultColors.size()))
        return 0;
    return kDefaultColors[static_cast<size_t>(kind)];
}

CRepoWndColorCol MakeColorColumn(const RecordListColumn& column)
{
    // The title text is looked up by titleId here, and the id itself is also kept on the column.
    CRepoWndColorCol color(column.kind, ResText(column.titleId), column.visible);
    color.width = column.width;
    color.valueFormat = ValueFormatOfKind(column.kind);
    color.valueSubFormat = ValueSubFormatOfKind(column.kind);
    color.layoutWord4 = kColorColumnLayoutWord4;
    color.colorWord1 = kColorColumnWord1;
    color.titleId = column.titleId;
    // The colour goes in as a signed 32-bit value; the column's reserved field is not carried
    // over.
    color.textColor = static_cast<int32_t>(DefaultColumnColor(column.kind));
    color.matchText.clear();
    return color;
}

}  // namespace lumo
