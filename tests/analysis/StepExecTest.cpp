// Registered sections (start/end step pairings reported per section): the
// profile's manager keeps them unique by name and by pair; the analyzer's
// lookup answers Find in one probe and must agree with it.

#include "analysis/StepSectionLookup.h"
#include "project/CRAStepExecManager.h"
#include "project/CRAStepProp.h"

#include <gtest/gtest.h>

#include <array>

namespace lumo {
namespace {

using Reason = CRAStepExecManager::Reason;

// Sections refer to steps by address, so `m_steps` holds five fixed steps whose addresses stay put
// for the whole test. It is declared before `m_manager`, so the manager and the pointers it holds
// are destroyed first.
class StepExecTest : public ::testing::Test {
protected:
    // The start and end indexes must lie in 0..4. The section keeps pointers into `m_steps` rather
    // than copies of the steps.
    CRAStepExecData Section(const std::string& name, int start, int end)
    {
        return {name, &m_steps[size_t(start)], &m_steps[size_t(end)], 0};
    }
    bool Add(const std::string& name, int start, int end, Reason* reason = nullptr)
    {
        // The reason is preset to `kAccepted` so the caller reads a defined value even when `Add`
        // leaves it untouched.
        Reason r = CRAStepExecManager::kAccepted;
        bool added = m_manager.Add(Section(name, start, end), r);
        if (reason)
            *reason = r;
        return added;
    }
    // The end step comes first and the start step second, in the manager's own argument order. The
    // result is a list index, or -1 when nothing matches.
    int Find(int end, int start) const { return m_manager.Find(&m_steps[size_t(end)], &m_steps[size_t(start)]); }
    // The lookup must give the manager's answer for every pair.
    void ExpectLookupAgrees()
    {
        // A fresh lookup is built from the manager's current list on each call, so it also
        // reflects removals made earlier in the test.
        StepSectionLookup lookup;
        ASSERT_TRUE(lookup.Build(m_manager));
        // All 5 × 5 = 25 ordered pairs are checked, including start == end and unregistered pairs,
        // so agreement on misses counts as much as agreement on hits.
        for (int end = 0; end < int(m_steps.size()); ++end)
            for (int start = 0; start < int(m_steps.size()); ++start)
                EXPECT_EQ(lookup.Find(&m_steps[size_t(end)], &m_steps[size_t(start)]), Find(end, start))
                    << "end " << end << ", start " << start;
    }

    std::array<CRAStepProp, 5> m_steps;
    CRAStepExecManager m_manager;
};

TEST_F(StepExecTest, UnnamedSectionsOfDifferentPairsAreBothAccepted)
{
    // Two empty names do not collide, so an empty name is never reported as a name in use; only
    // the differing pairs are compared.
    EXPECT_TRUE(Add("", 0, 1));
    EXPECT_TRUE(Add("", 0, 2));
    EXPECT_EQ(m_manager.Count(), 2u);
    ExpectLookupAgrees();
}

TEST_F(StepExecTest, ADuplicateNameOrPairIsRefusedWithItsReason)
{
    ASSERT_TRUE(Add("init", 0, 1));
    struct Case {
        const char* name;
        int start, end;
        Reason reason;
    };
    // The first three cases each collide on one key only. The last collides on both the name and
    // the pair and must report the name.
    const Case cases[] = {
        {"init", 2, 3, CRAStepExecManager::kNameInUse},
        {"other", 0, 1, CRAStepExecManager::kPairInUse},
        {"", 0, 1, CRAStepExecManager::kPairInUse},
        {"init", 0, 1, CRAStepExecManager::kNameInUse},  // the name is checked first
    };
    for (const Case& c : cases) {
        Reason reason = CRAStepExecManager::kAccepted;
        // `CanAdd` must refuse with the same reason as `Add` without changing the list; the count
        // check after the loop confirms that.
        EXPECT_FALSE(m_manager.CanAdd(Section(c.name, c.start, c.end), reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_FALSE(Add(c.name, c.start, c.end, &reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
    EXPECT_EQ(m_manager.Count(), 1u);
    // Pairs are ordered: start 1 with end 0 is distinct from the registered start 0 with end 1.
    EXPECT_TRUE(Add("", 1, 0)) << "the reversed pair is another pair";
}

TEST_F(StepExecTest, RemovingTheLastSectionOfAStartStepFreesItsNameAndPair)
{
    ASSERT_TRUE(Add("a", 0, 1));
    ASSERT_TRUE(m_manager.RemoveAt(0));
    EXPECT_EQ(Find(1, 0), -1);
    EXPECT_TRUE(Add("a", 0, 1));
    // After the re-add the list holds one section, so index 1 is out of range and `RemoveAt`
    // returns false without changing anything.
    EXPECT_FALSE(m_manager.RemoveAt(1)) << "beyond the end";
}

TEST_F(StepExecTest, FindGivesListOrderIndexesThatShiftAfterARemoval)
{
    ASSERT_TRUE(Add("a", 0, 1));
    ASSERT_TRUE(Add("b", 2, 3));
    ASSERT_TRUE(Add("c", 0, 4));
    ASSERT_TRUE(Add("d", 4, 3));
    // Section "b" has start 2 and end 3 and is second in the list, so `Find(end 3, start 2)` gives
    // 1.
    EXPECT_EQ(Find(3, 2), 1);
    EXPECT_EQ(Find(4, 0), 2);
    EXPECT_EQ(Find(1, 2), -1) << "not registered";
    // A null step matches no section, even though section "a" uses step 0 as its start.
    EXPECT_EQ(m_manager.Find(nullptr, &m_steps[0]), -1) << "a missing step";
    ExpectLookupAgrees();

    // Removing "b" shifts the later sections down by one: "c" goes from 2 to 1 and "d" from 3 to
    // 2.
    ASSERT_TRUE(m_manager.RemoveAt(1));
    EXPECT_EQ(Find(3, 2), -1);
    EXPECT_EQ(Find(4, 0), 1);
    EXPECT_EQ(Find(3, 4), 2);
    ExpectLookupAgrees();
}

TEST_F(StepExecTest, LookupSkipsSectionsWithoutSteps)
{
    CRAStepExecData broken{"x", nullptr, &m_steps[1], 0};
    Reason reason = CRAStepExecManager::kAccepted;
    // The result of `Add` is ignored; the test does not depend on whether the manager keeps a
    // section with a null start step.
    m_manager.Add(broken, reason);
    ASSERT_TRUE(Add("y", 0, 1));
    StepSectionLookup lookup;
    ASSERT_TRUE(lookup.Build(m_manager));
    // Even if "x" with its null start was kept, the lookup must not match it, so a null start
    // gives -1.
    EXPECT_EQ(lookup.Find(&m_steps[1], nullptr), -1);
    EXPECT_EQ(lookup.Find(&m_steps[1], &m_steps[0]), Find(1, 0));
}

}  // namespace
}  // namespace lumo
