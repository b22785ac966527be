#include "compare/RecordKeyBuilder.h"

#include "compare/RecordClassTable.h"
#include "platform/IProgress.h"
#include "report/CReportSharedBase.h"
#include "report/ReportRecordStream.h"

#include <algorithm>

namespace lumo {
namespace {

constexpr uint64_t kProgressStep = uint64_t{1} << 16;

}  // namespace

bool RecordKeyBuilder::Build(CReportSharedBase& data, uint64_t start, std::span<uint32_t> keys, IProgress& progress)
{
    const uint64_t count = keys.size();
    const CMXReportField& field = m_classifier.Field();
    ReportRecordStream stream(data, RecordNumber(start));
    FollowingData following;
    RecordClass pendingClass;
    uint64_t pending = UINT64_MAX;  // the step record waiting for its following data
    auto finishPending = [&] {
        keys[pending] = m_table.KeyOf(pendingClass, following.Bytes());
        pending = UINT64_MAX;
    };

    uint64_t next = 0;  // the next index without a key
    uint64_t nextReport = 0;
    MXRecord record;
    RecordNumber number;
    while (stream.Next(record, number)) {
        const uint64_t index = number.Value() - start;
        if (pending != UINT64_MAX) {
            // A record that could not be read ends the data as well.
            const bool adjacent = index == next;
            if (!adjacent || following.Feed(field, record))
                finishPending();
        }
        if (index >= count) {
            if (pending == UINT64_MAX)
                break;
            next = index + 1;
            continue;
        }
        std::fill(keys.begin() + next, keys.begin() + index, RecordClassTable::kUnreadableKey);
        const RecordClass recordClass = m_classifier.Classify(record);
        if (recordClass.kind == RecordClass::kPairedStep && recordClass.follows) {
            pending = index;
            pendingClass = recordClass;
            following.Clear();
        } else {
            keys[index] = m_table.KeyOf(recordClass, {});
        }
        next = index + 1;
        if (index >= nextReport) {
            nextReport = index + kProgressStep;
            if (!progress.Report(static_cast<int>(index * 100 / count)))
                return false;
        }
    }
    if (pending != UINT64_MAX)
        finishPending();
    if (next < count)
        std::fill(keys.begin() + next, keys.end(), RecordClassTable::kUnreadableKey);
    return progress.Report(100);
}

}  // namespace lumo
