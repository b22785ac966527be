#pragma once
// The columns of the record lists as the host's settings keep them, their
// defaults, and the colour columns the lists are built from.

#include "report/CRepoColItem.h"
#include "source/ColorRef.h"

#include <cstdint>
#include <vector>

namespace lumo {

// One entry of the record list column table.
struct RecordListColumn {
    int32_t kind = 0;      // the record field shown (see the record texts)
    int32_t width = 0;     // pixels
    bool visible = true;
    int32_t titleId = 0;   // resource text of the title
    int32_t reserved = 0;  // kept in memory only
    bool operator==(const RecordListColumn&) const = default;
};

// The table holds this many entries; a stored table of another size is not taken.
inline constexpr int kRecordListColumnCount = 30;

// The 30 default columns in display order; only the source folder (kind 85)
// is hidden.
const std::vector<RecordListColumn>& DefaultRecordListColumns();

// Value format of a column kind: 1 for the row number, data text, time and
// time difference and analog inputs; 2 for the input bits; 0 otherwise.
int32_t ValueFormatOfKind(int32_t kind);
// 1 for time and time difference, 2 for the analog inputs, 0 otherwise.
int32_t ValueSubFormatOfKind(int32_t kind);
// The default text colour of a column kind (0 beyond the table).
ColorRef DefaultColumnColor(int32_t kind);

// The colour column of a record list column: its title text from the
// resource texts, its formats and default colour.
CRepoWndColorCol MakeColorColumn(const RecordListColumn& column);

}  // namespace lumo
