/*
 * Runs the edit-script search for whatever sequences a derived class supplies. Run checks both
 * inputs, derives the work budget, and hands a progress gate, an item sink and the statistics to
 * Search. BuildResult then reshapes the finished items before they replace the stored result.
 * Element equality reaches the search through Search and EqualRun, which by default ask the
 * virtual Compare one pair at a time.
 */
#include "compare/CDiffEngineBase.h"

#include "platform/ResourceTexts.h"

#include <algorithm>

namespace lumo {
namespace {

constexpr int kCancelledText = 20355;

}  // namespace

void CDiffEngineBase::Reset()
{
    m_result.clear();
    m_errorMessage.clear();
    m_stats = {};
}

CDiffEngineBase::RunResult CDiffEngineBase::Run(IProgress* progress, bool merge)
{
    if (!HasFirstSequence() || !HasSecondSequence()) {
        m_errorMessage = "Internal Error! File not found.";
        return kInputMissing;
    }
    m_stats = {};
    diff::ProgressGate gate(progress);
    diff::ItemSink sink(merge);
    diff::SearchSetup setup;
    setup.count1 = GetFirstCount();
    setup.count2 = GetSecondCount();
    setup.nodeBudget = m_nodeBudget;
    if (!m_exactSearch) {
        // With the defaults, 1000 + 2000 elements give 3000 * 16 = 48000, below the minimum, so
        // the budget is 1 << 26. Doing this in double keeps the product from overflowing, and any
        // result at or above kUnlimitedWork is capped to it.
        const double elements = double(setup.count1) + double(setup.count2);
        const double work = std::max(elements * double(m_workLimits.perElement), double(m_workLimits.minimum));
        setup.exactWork = work >= double(diff::kUnlimitedWork) ? diff::kUnlimitedWork : int64_t(work);
        setup.stretchWork = std::max<int64_t>(m_workLimits.stretch, 1);
    }
    setup.gate = &gate;
    setup.sink = &sink;
    setup.stats = &m_stats;
    if (!Search(setup)) {
        m_errorMessage = ResText(kCancelledText);
        return kCancelled;
    }
    std::vector<CDiffItem> items = sink.Finish();
    BuildResult(items);
    // m_result is replaced only here, so a missing input or a cancel leaves the earlier items in
    // place.
    m_result = std::move(items);
    return kFinished;
}

void CDiffEngineBase::BuildResult(std::vector<CDiffItem>&) {}

bool CDiffEngineBase::Search(const diff::SearchSetup& setup)
{
    return diff::RunSearch(setup, [this](int64_t i1, int64_t i2, int64_t limit) {
        return EqualRun(i1, i2, limit);
    });
}

int64_t CDiffEngineBase::EqualRun(int64_t i1, int64_t i2, int64_t limit)
{
    int64_t run = 0;
    // Stops at the first unequal pair or after limit pairs, so the run is always 0..limit.
    while (run < limit && Compare(i1 + run, i2 + run) == 0)
        ++run;
    return run;
}

void CDiffEngineBase::CopyResult(std::vector<CDiffItem>& out) const
{
    if (&out != &m_result)
        out = m_result;
}

bool CDiffEngineBase::GetItem(int64_t index, CDiffItem& item) const
{
    if (index < 0 || index >= GetItemCount())
        return false;
    item = m_result[static_cast<size_t>(index)];
    return true;
}

void CDiffEngineBase::SetNodeBudget(int64_t nodes)
{
    // A negative request becomes 0, and anything above kMaxNodeBudget is cut to it.
    m_nodeBudget = std::clamp<int64_t>(nodes, 0, diff::kMaxNodeBudget);
}

}  // namespace lumo
