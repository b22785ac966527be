#include "compare/RecordKeyBuilder.h"

#include "compare/RecordClassTable.h"
#include "platform/IProgress.h"
#include "report/CReportSharedBase.h"
#include "report/ReportRecordStream.h"

#include <algorithm>
#include <vector>

namespace lumo {
namespace {

constexpr uint64_t kProgressStep = uint64_t{1} << 16;

// The keys of recent step records by tag: test points repeat, so most
// records get their key with one load instead of a lookup and a hash.
class StepKeyCache {
public:
    uint32_t* Find(uint64_t tag)
    {
        Entry& entry = m_entries[Slot(tag)];
        return entry.tag == tag ? &entry.key : nullptr;
    }
    void Store(uint64_t tag, uint32_t key) { m_entries[Slot(tag)] = Entry{tag, key}; }

private:
    struct Entry {
        uint64_t tag = ~uint64_t(0);  // no tag is all ones
        uint32_t key = 0;
    };
    static constexpr int kSlotBits = 12;
    static size_t Slot(uint64_t tag) { return static_cast<size_t>((tag * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)); }
    std::vector<Entry> m_entries = std::vector<Entry>(size_t{1} << kSlotBits);
};

// Classes whose key follows from the step alone: a step without data that
// follow it, or one without a partner.
bool KeyedByStep(const RecordClass& recordClass)
{
    return (recordClass.kind == RecordClass::kPairedStep && !recordClass.follows) ||
           recordClass.kind == RecordClass::kUnpairedStep;
}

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

    StepKeyCache stepKeys;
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
        next = index + 1;
        const bool namesStep = m_classifier.NamesStep(record);
        const uint64_t tag = namesStep ? m_classifier.StepTag(record) : 0;
        if (const uint32_t* known = namesStep ? stepKeys.Find(tag) : nullptr) {
            keys[index] = *known;
        } else {
            const RecordClass recordClass = m_classifier.Classify(record);
            if (recordClass.kind == RecordClass::kPairedStep && recordClass.follows) {
                pending = index;
                pendingClass = recordClass;
                following.Clear();
            } else {
                keys[index] = m_table.KeyOf(recordClass, {});
                if (namesStep && KeyedByStep(recordClass))
                    stepKeys.Store(tag, keys[index]);
            }
        }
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
