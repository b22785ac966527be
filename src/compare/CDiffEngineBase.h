#pragma once
// The diff engine: finds a shortest edit script between two sequences and
// reports it as difference items. The engine knows nothing of the elements: a
// derived class tells how long each sequence is and whether two elements are
// equal. "First" and "second" always mean the sequences in the order the
// derived class gives them.
//
// Usage: give the inputs (the derived class's own operation), Run, then read
// the items. A merged result holds blocks of kinds 1, 2 and 3.
//
// The search is exact (a shortest edit script) while its work stays within
// a budget proportional to the elements; past it the script is cut where the
// search got furthest and finished stretch by stretch, a valid script that
// may be longer than the shortest (IsExact() tells). SetExactSearch(true)
// lifts the budget.

#include "compare/CDiffItem.h"
#include "compare/DiffSearch.h"
#include "platform/IProgress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class CDiffEngineBase {
public:
    enum RunResult { kFinished = 0, kInputMissing = 1, kCancelled = 2 };
    // Nodes of the search path held at most (13 bytes each, about 3.4 MB).
    static constexpr int64_t kDefaultNodeBudget = int64_t{1} << 18;

    // The work of a search (diagonal extensions plus compared elements).
    struct WorkLimits {
        // The exact search may do this much work per element of both
        // sequences, and at least minimum.
        int64_t perElement = 16;
        int64_t minimum = int64_t{1} << 26;
        // Each stretch after a cut may do this much.
        int64_t stretch = int64_t{1} << 14;
    };

    CDiffEngineBase() = default;
    CDiffEngineBase(const CDiffEngineBase&) = delete;
    CDiffEngineBase& operator=(const CDiffEngineBase&) = delete;
    virtual ~CDiffEngineBase() = default;

    // Empties the result and the error message.
    virtual void Reset();
    // Compares the two sequences. progress may be null. On cancel the result
    // is left as it was.
    RunResult Run(IProgress* progress, bool merge);

    // Sizes out to the item count and copies every item (nothing to do when
    // given the engine's own list).
    void CopyResult(std::vector<CDiffItem>& out) const;
    int64_t GetItemCount() const { return static_cast<int64_t>(m_result.size()); }
    // False when index is outside 0..count-1.
    bool GetItem(int64_t index, CDiffItem& item) const;
    const std::vector<CDiffItem>& Items() const { return m_result; }

    std::string GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const std::string& text) { m_errorMessage = text; }

    // Bounds the memory of the search path; a larger problem is split.
    void SetNodeBudget(int64_t nodes);
    int64_t GetNodeBudget() const { return m_nodeBudget; }
    // Figures of the last run.
    const diff::SearchStats& Stats() const { return m_stats; }

    // Whether the last run's script is a shortest one (true before any run).
    bool IsExact() const { return m_stats.Exact(); }
    // Always search for a shortest script, however long it takes.
    void SetExactSearch(bool exact) { m_exactSearch = exact; }
    bool GetExactSearch() const { return m_exactSearch; }
    void SetWorkLimits(const WorkLimits& limits) { m_workLimits = limits; }
    const WorkLimits& GetWorkLimits() const { return m_workLimits; }

protected:
    virtual bool HasFirstSequence() const = 0;
    virtual bool HasSecondSequence() const = 0;
    virtual int64_t GetFirstCount() const = 0;
    virtual int64_t GetSecondCount() const = 0;
    // 0 when element i1 of the first sequence equals element i2 of the second
    // (both 0-based), non-zero otherwise. Must be an equivalence.
    virtual int Compare(int64_t i1, int64_t i2) = 0;
    // How many elements from (i1, i2) on are pairwise equal, at most limit;
    // the engine calls this once per diagonal step. The default asks Compare
    // for each pair.
    virtual int64_t EqualRun(int64_t i1, int64_t i2, int64_t limit);
    // Runs the search; a derived class with a comparison that can be inlined
    // overrides this with diff::RunSearch and its own run function.
    virtual bool Search(const diff::SearchSetup& setup);
    // Turns the finished items (1-based positions, merged when asked) into
    // the result; the default keeps them as they are.
    virtual void BuildResult(std::vector<CDiffItem>& items);

private:
    std::vector<CDiffItem> m_result;
    std::string m_errorMessage;
    int64_t m_nodeBudget = kDefaultNodeBudget;
    bool m_exactSearch = false;
    WorkLimits m_workLimits;
    diff::SearchStats m_stats;
};

}  // namespace lumo
