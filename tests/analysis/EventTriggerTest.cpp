// The sampled event-trigger array and the current event of a record.

#include "analysis/CEventTriggerArray.h"
#include "report/CMXReportField.h"

#include "mxgen/RecordEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace lumo {
namespace {

// The value that Sample and CurrentEventAt give back wherever no event is known for a record.
constexpr uint16_t kNone = CEventTriggerArray::kNoEvent;

// Only multiples of ten are stored. The first stored sample sizes the array to 100 / 10 + 10 = 20
// entries, so a refused store of record 15 leaves it empty. Record 29 reads entry 29 / 10 = 2,
// which is the sample of record 20. Record 1000 would need entry 100, which lies past the 20
// entries.
TEST(EventTriggerTest, StoresEveryTenthRecordOnly)
{
    CEventTriggerArray triggers;
    triggers.Reset(100);
    EXPECT_FALSE(triggers.Store(RecordNumber(15), 4));
    EXPECT_EQ(triggers.SampleCount(), 0u) << "a skipped store does not size the array";
    EXPECT_TRUE(triggers.Store(RecordNumber(20), 4));
    EXPECT_EQ(triggers.SampleCount(), 100u / 10 + 10);
    EXPECT_EQ(triggers.Sample(RecordNumber(20)), 4);
    EXPECT_EQ(triggers.Sample(RecordNumber(29)), 4) << "a record reads the sample of its ten";
    EXPECT_EQ(triggers.Sample(RecordNumber(10)), kNone) << "not stored yet";
    EXPECT_EQ(triggers.Sample(RecordNumber(200)), kNone) << "beyond the samples";
    EXPECT_FALSE(triggers.Store(RecordNumber(1000), 1)) << "beyond the array it was sized for";
}

// Reset(0) drops the stored samples and the has-triggers flag. A report of no records then refuses
// even a store at record 0 and reports 0 total records.
TEST(EventTriggerTest, ResetDropsSamplesAndFlagAndAnEmptyReportStoresNothing)
{
    CEventTriggerArray triggers;
    triggers.Reset(50);
    ASSERT_TRUE(triggers.Store(RecordNumber(0), 9));
    triggers.SetHasTriggers(true);
    triggers.Reset(0);
    EXPECT_FALSE(triggers.HasTriggers());
    EXPECT_EQ(triggers.Sample(RecordNumber(0)), kNone);
    EXPECT_FALSE(triggers.Store(RecordNumber(0), 9));
    EXPECT_EQ(triggers.TotalRecords(), 0u);
}

// Copies record.bytes.size() bytes, so the encoded record must hold at least that many.
MXRecord ToRecord(const mxgen::Record& encoded)
{
    MXRecord record;
    std::memcpy(record.bytes.data(), encoded.bytes.data(), record.bytes.size());
    return record;
}

// One report and its samples that every lookup case reads. The samples are deliberately not what
// the records alone would give (5 at record 20), so the tests can see whether a value came from a
// sample or from an event record.
class EventTriggerLookupTest : public ::testing::Test {
protected:
    // A format 1 report of 40 records: test points, with event 7 at record 23
    // and event 9 at record 30; the analyzer sampled 5 at record 20 (an event
    // before the report's window) and 9 at 30.
    void SetUp() override
    {
        m_field.SetFormatType(1);
        mxgen::RecordEncoder encoder(1);
        for (uint64_t n = 0; n < 40; ++n)
            m_records[n] = ToRecord(encoder.TestPoint(1, 2, n * 10));
        m_records[23] = ToRecord(encoder.Event(7, 230));
        m_records[30] = ToRecord(encoder.Event(9, 300));
        m_triggers.Reset(40);
        // Stores records 0, 10, 20 and 30: none for 0 and 10, 5 for 20 and 9 for 30.
        for (uint64_t n = 0; n < 40; n += 10)
            m_triggers.Store(RecordNumber(n), n < 20 ? kNone : n < 30 ? 5 : 9);
    }
    // The reader lambda answers from the map and returns false for a record the map lacks.
    // CurrentEventAt then treats that record as unreadable.
    std::optional<uint32_t> At(uint64_t g)
    {
        return CurrentEventAt(m_triggers, m_field, RecordNumber(g), [this](RecordNumber n, MXRecord& record) {
            auto it = m_records.find(n.Value());
            if (it == m_records.end())
                return false;
            record = it->second;
            return true;
        });
    }

    CMXReportField m_field;
    CEventTriggerArray m_triggers;
    std::map<uint64_t, MXRecord> m_records;
};

TEST_F(EventTriggerLookupTest, LooksBackToAnEventRecordOrTheSampleOfItsTen)
{
    struct Case {
        uint64_t record;
        uint32_t event;
    };
    // Record 27 walks back through 26, 25 and 24 and meets event record 23 before reaching sample
    // 20. Record 22 meets no event record before 20, so it takes that sample, 5.
    const Case cases[] = {
        {23, 7},     // an event record names itself
        {27, 7},     // the event record four back
        {22, 5},     // back to record 20: its sample
        {20, 5},     // a multiple of 10 is its own sample
        {30, 9},     // event record and multiple of 10
        {35, 9},
        {5, kNone},  // back to record 0, whose sample is "none"
    };
    for (const Case& c : cases) {
        auto event = At(c.record);
        ASSERT_TRUE(event.has_value()) << c.record;
        EXPECT_EQ(*event, c.event) << c.record;
    }
}

TEST_F(EventTriggerLookupTest, AReportWithoutSamplesHasNoEventAndAnUnreadableRecordIsSkipped)
{
    // Reset drops the samples. Record 12 walks back to record 10, finds no event record on the way
    // and reads no sample, so it has no event.
    m_triggers.Reset(40);
    EXPECT_EQ(At(12), kNone);
    // With record 27 gone from the map, its own read fails, and the lookback still walks on to
    // event record 23.
    m_records.erase(27);
    EXPECT_EQ(At(27), 7u) << "the lookback goes on past a record it cannot read";
}

// In format 4 the event is the data word of the record itself, with no lookback and no samples.
TEST(EventTriggerOtherFormatsTest, TheRecordsOwnDataWordIsTheEvent)
{
    CMXReportField field;
    field.SetFormatType(4);
    mxgen::RecordEncoder encoder(4);
    MXRecord record = ToRecord(encoder.TestPoint(1, 2, 100, 0, 0x12345));
    CEventTriggerArray triggers;
    // Copies the record into out whatever n is, but reports success only for record 3. Record 4 is
    // therefore unreadable and yields no value.
    auto read = [&](RecordNumber n, MXRecord& out) {
        out = record;
        return n.Value() == 3;
    };
    EXPECT_EQ(CurrentEventAt(triggers, field, RecordNumber(3), read), 0x12345u);
    EXPECT_FALSE(CurrentEventAt(triggers, field, RecordNumber(4), read).has_value());
}

}  // namespace
}  // namespace lumo
