// The loader's hook decides each step once and each record by a few lookups;
// over random filters and records it must decide exactly as the reference
// record test, including across batches and repeated steps.

#include "RecordTestSupport.h"
#include "project/CRAModuleProp.h"

#include <random>

namespace lumo {
namespace {

using test::LaidRecord;

// A fixture that draws random filters, and the records tested against them, from one seeded
// generator shared by RandomFilter and the test body. Every draw advances that generator, so what
// each round sees depends on the order in which it draws.
class FilterTestHook : public test::RecordTestFixture {
protected:
    // Keeps an item when its draw is odd, with one draw per item in order, so the result may be
    // empty or the whole list. For example, draws 3, 4 and 7 over {a, b, c} give {a, c}.
    template <typename T>
    std::vector<T> Some(const std::vector<T>& from)
    {
        std::vector<T> chosen;
        for (const T& item : from)
            if (m_random() % 2)
                chosen.push_back(item);
        return chosen;
    }

    void RandomFilter()
    {
        // Starts from a cleared filter so nothing carries over from the previous round. Each of
        // kinds 1 to 24 is then on with chance one in four and gets mode 0 or 1 independently.
        filter.Clear(kFilterAll);
        for (int kind = 1; kind <= 24; ++kind) {
            filter.SetOn(kind, m_random() % 4 == 0);
            filter.SetMode(kind, static_cast<int>(m_random() % 2));
        }
        filter.Sources() = Some<CRASourceProp*>({model.a, model.b, model.java});
        filter.Functions() = Some<CRAFuncProp*>({model.main, model.helper, model.run});
        // Mixes plain flag entries with decision entries: 0x19 matches decisions of no named type,
        // and 0x20019 matches decisions of type 2.
        filter.StepKinds() = Some<uint32_t>({0x20, 0x40, 0x11, 0x19, 0x20019, 0x80});
        filter.Steps() = Some<CRAStepSimple*>(Steps());
        filter.Modules() = Some<CRAModuleProp*>({model.tree, model.leaf, model.core});
        filter.ModuleNames() = Some<std::string>({"core", "leaf"});
        filter.MarkTexts() = Some<std::string>({"start", "stop"});
        // One flag per choosable mark type, each 0 or 1.
        filter.MarkTypes() = {int32_t(m_random() % 2), int32_t(m_random() % 2), int32_t(m_random() % 2)};
        filter.Memberships() = Some<CRAModuleProp*>({model.core, model.extra, model.leaf});
        filter.Objects(kFilterObjectA) = Some<FilterObject>({{FilterObject::kModule, model.core}, {FilterObject::kModule, model.leaf}});
        filter.Objects(kFilterObjectB) = Some<FilterObject>({{FilterObject::kFunction, model.helper}});
        filter.ObjectNames(kFilterObjectB) = Some<std::string>({"alpha"});
        filter.Objects(kFilterObjectC) = Some<FilterObject>({{FilterObject::kModule, model.core}});
        filter.Objects(kFilterObjectD) = Some<FilterObject>({{FilterObject::kFunction, model.main}});
        filter.Objects(kFilterObjectE) = Some<FilterObject>({{FilterObject::kFunction, model.helper}});
        filter.ObjectNames(kFilterObjectE) = Some<std::string>({"beta"});
        filter.ObjectKinds() = Some<uint32_t>({0, 1, 4});
        // A single word below 16, so only cores 0 to 3 can be chosen. Every core from 32 up falls
        // outside the mask words.
        filter.CoreMask() = {static_cast<uint32_t>(m_random() % 16)};
        filter.ContextNumbers() = Some<uint32_t>({1, 2, 3});
        filter.ContextNames() = Some<std::string>({"idle", "worker"});
        FilterTimeRange& time = filter.Time();
        time.timeKind = static_cast<int32_t>(m_random() % 2);
        time.startOpen = m_random() % 2;
        // Start lies in 0 to 9999 (draws 123 and 7 give 1237), and end is at most 4999 after it.
        // The calendar bounds are drawn separately, so the calendar range may be empty, for
        // example start 1004 and end 1002.
        time.start = m_random() % 1000 * 10 + m_random() % 10;
        time.endOpen = m_random() % 2;
        time.end = time.start + m_random() % 5000;
        time.calendarStartOpen = m_random() % 2;
        time.calendarStart = 1000 + static_cast<int64_t>(m_random() % 5);
        time.calendarEndOpen = m_random() % 2;
        time.calendarEnd = 1000 + static_cast<int64_t>(m_random() % 8);
        filter.Inputs() = {uint8_t(m_random()), uint8_t(m_random()), m_random() % 2 == 0, uint8_t(m_random() % 128),
                           uint8_t(128 + m_random() % 128), m_random() % 2 == 0, uint8_t(m_random() % 128), 255};
        // Called after every list is assigned, so whatever the filter derives from its lists
        // reflects this round's choices.
        filter.RebuildSets();
        // A start time of 0, drawn in one round of three, is the case where the calendar condition
        // passes every record.
        startTime = m_random() % 3 == 0 ? 0 : 999;
        skipContextNumbers = m_random() % 4 == 0;
    }

    std::vector<CRAStepSimple*> Steps() const
    {
        return {model.mainIn,  model.mainIf,         model.mainOut,           model.mainEvent, model.mainKernel,
                model.mainDecisionIf, model.mainDecisionOther, model.helperIn, model.runIn, model.runIf};
    }

    // A fixed seed makes every run draw the same rounds, so a reported round number reproduces.
    std::mt19937_64 m_random{20240611};
};

TEST_F(FilterTestHook, DecidesEveryRecordAsTheRecordTest)
{
    // Marks go on record numbers 3, 40, 41 and 50. Options word 3 names no choosable type, and one
    // mark has an empty text. Records are numbered 0 to 63, so all four marks are reached.
    AddMark(3, 0, "start");
    AddMark(40, 1, "stop");
    AddMark(41, 2, "");
    AddMark(50, 3, "beyond the three types");
    std::vector<CRAStepSimple*> steps = Steps();
    // The null entry lets some records carry no step at all.
    steps.push_back(nullptr);
    for (int round = 0; round < 300; ++round) {
        RandomFilter();
        FilterRecordCheck reference(filter, Inputs());
        // The reference and the hook are built from the same filter each round. BeginPass comes
        // before any TestRecords call.
        ViewFilterHook hook(filter, &marks, &names);
        hook.BeginPass(Inputs().pass);
        std::vector<FilterRecordContext> records;
        for (uint64_t n = 0; n < 64; ++n) {
            // Half the stamps fall below 10000, near the drawn time bounds. The rest reach 2e9
            // stamps, about 20 seconds at 10^8 stamps a second, which spans calendar bounds 1000
            // to 1007 from a start time of 999.
            const uint64_t stamp = m_random() % 2 == 0 ? m_random() % 10000 : m_random() % 2000000000;
            MXRecord record = LaidRecord(stamp, int(m_random() % 6), uint8_t(m_random()), uint8_t(m_random()),
                                         uint8_t(m_random()));
            // n becomes the record number, the number the marks added above are keyed on.
            FilterRecordContext context = Of(steps[m_random() % steps.size()], record, n);
            if (m_random() % 5 == 0) {  // a record bound to a function but no step
                context.step = nullptr;
                context.function = m_random() % 2 ? model.helper : nullptr;
            }
            // Context numbers run from -1 to 3 and name indexes from -1 to 2. An index of -1
            // stands for no name, which the name condition fails in mode 1.
            context.contextNumber = static_cast<int64_t>(m_random() % 5) - 1;
            context.contextNameIndex = static_cast<int32_t>(m_random() % 4) - 1;
            records.push_back(context);
        }
        // Two batches, the second repeating steps the first already decided
        // and carrying the item notes as the loader keeps them; records that
        // are no candidates are left alone.
        std::vector<uint8_t> pass(records.size(), 2);
        // Records 0 to 19 form the first batch and records 20 to 63 the second.
        test::LaidBatch first(std::span<const FilterRecordContext>(records).first(20));
        test::LaidBatch second(std::span<const FilterRecordContext>(records).subspan(20));
        // Candidate 3 of the second batch is record 23 overall. The hook must leave its initial 2
        // untouched, which is why index 23 is singled out below.
        second.candidates[3] = 0;
        if (hook.KeepsItemNotes())
            second.NoteItems(hook);
        hook.TestRecords(first.batch, pass.data());
        hook.TestRecords(second.batch, pass.data() + 20);
        for (size_t i = 0; i < records.size(); ++i) {
            // Every other record must get 1 when the reference passes it and 0 otherwise.
            const int expected = i == 23 ? 2 : reference.RecordPasses(records[i]) ? 1 : 0;
            ASSERT_EQ(pass[i], expected) << "round " << round << " record " << i;
        }
    }
}

// Switches copies the loader-facing settings out of the filter. Binding is only needed when some
// condition looks at steps.
TEST_F(FilterTestHook, SwitchesForTheLoader)
{
    filter.SetOn(kFilterPerformance, true);
    filter.SetMode(kFilterPerformance, 0);
    filter.PerformanceLow() = 20;
    filter.PerformanceHigh() = 80;
    filter.SetOn(kFilterContextNames, true);
    filter.SetOn(kFilterContextNumbers, true);
    filter.SetMode(kFilterContextNumbers, 0);
    FilterSwitches sw = ViewFilterHook(filter, &marks, &names).Switches();
    EXPECT_TRUE(sw.performanceOn);
    EXPECT_EQ(sw.performanceMode, 0);
    EXPECT_EQ(sw.performanceLow, 20);
    EXPECT_EQ(sw.performanceHigh, 80);
    EXPECT_TRUE(sw.contextNamesOn);
    EXPECT_TRUE(sw.contextNumbersOn);
    EXPECT_EQ(sw.contextNumbersMode, 0);
    EXPECT_FALSE(sw.hideSpecialOn);
    EXPECT_FALSE(sw.excludeDump);
    EXPECT_FALSE(ViewFilterHook(filter, &marks, &names).NeedsBinding()) << "no condition looks at steps";
    EXPECT_FALSE(ViewFilterHook(filter, &marks, nullptr).Switches().contextNamesOn)
        << "without a name table there is nothing to test";

    // Turning on hide special sets both hideSpecialOn and excludeDump. It also makes binding
    // necessary, since that condition looks at steps.
    filter.SetOn(kFilterHideSpecial, true);
    sw = ViewFilterHook(filter, &marks, &names).Switches();
    EXPECT_TRUE(sw.hideSpecialOn);
    EXPECT_TRUE(sw.excludeDump) << "hiding special steps hides dump records in every format";
    EXPECT_TRUE(ViewFilterHook(filter, &marks, &names).NeedsBinding());
}

}  // namespace
}  // namespace lumo
