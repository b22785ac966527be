#pragma once
// The search of a shortest edit script between two sequences: the O(NP)
// algorithm of Wu, Manber, Myers and Miller (1990), furthest-reaching paths per
// diagonal in passes of increasing P, with the path kept as a linked list of
// nodes for the trace-back.
//
// The node path of a problem grows with P², which long sequences with many
// differences cannot afford. When the nodes would pass the budget, the search
// runs the same passes without nodes: each diagonal carries only the points
// where its path crossed the lines x + y = multiples of a spacing (a chain of
// checkpoints that is thinned out, every other line dropped, whenever it
// outgrows its budget). The finished path's checkpoints cut the problem into
// parts that are solved the same way, each knowing its exact edit distance and
// so whether its node path fits. Memory therefore stays at the budget plus the
// diagonals of one pass, whatever the lengths; a problem whose node path fits
// is solved in one pass with the plain algorithm, and a split problem costs
// little more than one pass because its parts are small.
//
// The search's cost grows with the lengths times the differences. A search
// whose edit distance is not known yet (the whole problem) runs within a work
// budget, counted in diagonal extensions and compared elements. Within it the
// result is exact, with the tie rule below. Past it the search stops after its
// pass, takes the path of the diagonal that got furthest (the largest x + y),
// emits that path exactly (it is a shortest one to its end point) and goes on
// from its end point with the rest of the problem, each further stretch
// searched within a small budget of its own and cut the same way. The result
// is then a valid edit script that may be longer than the shortest, and the
// statistics say so; on sequences with scattered differences it stays within
// a few percent of the shortest while the cost grows with the lengths only.
//
// The element comparison is a template argument so that callers with
// precomputed keys compare them inline.

#include "compare/CDiffItem.h"
#include "platform/IProgress.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace lumo::diff {

struct SearchStats {
    int64_t extensions = 0;      // diagonal extensions, all passes of all parts
    int64_t nodeParts = 0;       // parts solved with a node path
    int64_t splits = 0;          // parts split at their middle
    int64_t restarts = 0;        // node searches given up for the budget
    int64_t thinnings = 0;       // checkpoint pools thinned out
    int64_t peakNodes = 0;       // most nodes (or checkpoints) held at once
    int64_t work = 0;            // extensions plus compared elements
    int64_t cuts = 0;            // searches stopped at their work budget and cut where they got furthest

    // Whether the script is a shortest one: no search was cut.
    bool Exact() const { return cuts == 0; }
};

// No bound on a search's work: the exact search, however long it takes.
inline constexpr int64_t kUnlimitedWork = INT64_MAX;

// Progress and cancel: a percentage per pass, and the last percentage again
// every 500 ms inside a pass, so that a cancel is seen soon. Without a
// progress sink nothing is sent and nothing cancels.
class ProgressGate {
public:
    explicit ProgressGate(IProgress* progress) : m_progress(progress) {}

    // After each extension; false once cancelled.
    bool Tick()
    {
        if (--m_countdown > 0)
            return !m_cancelled;
        m_countdown = kTicksPerClockRead;
        return CheckClock();
    }
    // Sends the percentage when it grew; false once cancelled.
    bool Advance(int percent);
    bool Cancelled() const { return m_cancelled; }
    // Where the gate reports; null without a progress sink.
    IProgress* Progress() const { return m_progress; }

private:
    static constexpr int kTicksPerClockRead = 4096;
    bool CheckClock();
    bool Send(int percent);

    IProgress* m_progress;
    int m_lastPercent = 0;
    std::chrono::steady_clock::time_point m_lastReport{};  // the first check reports at once
    int m_countdown = 1;
    bool m_cancelled = false;
};

// Collects the items in order of the path, in the caller's first/second
// terms; with merge, kind-0 items are dropped and adjoining differences are
// joined into blocks.
class ItemSink {
public:
    explicit ItemSink(bool merge) : m_merge(merge) {}
    void Add(const CDiffItem& item);
    std::vector<CDiffItem> Finish();

private:
    bool m_merge;
    std::optional<CDiffItem> m_block;
    std::vector<CDiffItem> m_items;
};

struct SearchSetup {
    int64_t count1 = 0;  // elements of the first sequence
    int64_t count2 = 0;  // elements of the second sequence
    int64_t nodeBudget = 0;
    // Work of the exact search of the whole problem, and of each stretch
    // after a cut (kUnlimitedWork: never cut).
    int64_t exactWork = kUnlimitedWork;
    int64_t stretchWork = kUnlimitedWork;
    ProgressGate* gate = nullptr;
    ItemSink* sink = nullptr;
    SearchStats* stats = nullptr;
};

// How many bytes from a and b on are equal, at most count.
int64_t EqualBytesRun(const void* a, const void* b, int64_t count);

// The longest node list a budget allows (node indices are 32-bit).
constexpr int64_t kMaxNodeBudget = int64_t{1} << 30;

// A rectangle of the edit graph: first[first0, first0 + len1) against
// second[second0, second0 + len2), 0-based.
struct Box {
    int64_t first0 = 0;
    int64_t second0 = 0;
    int64_t len1 = 0;
    int64_t len2 = 0;
};

// A box seen as the algorithm wants it: A the longer side (the second one
// when both are equally long), B the shorter; x counts elements of A, y of B,
// diagonal k = x − y.
struct ArrangedBox {
    explicit ArrangedBox(const Box& box)
        : aIsFirst(box.len2 < box.len1),
          m(aIsFirst ? box.len1 : box.len2),
          n(aIsFirst ? box.len2 : box.len1),
          delta(m - n),
          first0(box.first0),
          second0(box.second0) {}

    // 0-based first/second index of A's element x + 1 and B's element y + 1.
    int64_t FirstIndex(int64_t x, int64_t y) const { return first0 + (aIsFirst ? x : y); }
    int64_t SecondIndex(int64_t x, int64_t y) const { return second0 + (aIsFirst ? y : x); }
    // The box from (x0, y0) to (x1, y1) of this one.
    Box Part(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const
    {
        return aIsFirst ? Box{first0 + x0, second0 + y0, x1 - x0, y1 - y0}
                        : Box{first0 + y0, second0 + x0, y1 - y0, x1 - x0};
    }

    bool aIsFirst;
    int64_t m, n, delta;
    int64_t first0, second0;
};

// Most nodes a node search of a problem with this edit distance lays: every
// extension lays at most two, and pass p extends delta + 2p + 1 diagonals.
inline int64_t NodeBound(int64_t len1, int64_t len2, int64_t editDistance)
{
    const int64_t delta = len1 > len2 ? len1 - len2 : len2 - len1;
    const double p = static_cast<double>((editDistance - delta) / 2);
    const double bound = 2.0 * (p + 1) * (static_cast<double>(delta) + p + 1);
    return bound > static_cast<double>(kMaxNodeBudget) * 4 ? kMaxNodeBudget * 4 : static_cast<int64_t>(bound);
}

// One step of a path, in a box's own coordinates: kind 0 a run of equal
// elements ending at (x, y), kind 1 one element of B (ending at (x, y)),
// kind 2 one element of A.
struct PathStep {
    uint8_t kind;
    int64_t x;
    int64_t y;
};

// Turns a step into an item of the caller's first/second sequences.
CDiffItem ItemOfStep(const ArrangedBox& box, const PathStep& step);

// Per-diagonal state over the diagonals a search has reached so far; cells
// outside are "not reached". Grows on both sides as the passes widen.
template <class Cell>
class DiagonalWindow {
public:
    void Reset(int64_t lowest, int64_t highest)
    {
        m_lowest = lowest;
        m_highest = highest;
        m_low = 0;
        m_cells.assign(1, Cell{});
    }
    // Makes [from, to] (clipped to the problem's diagonals) addressable.
    void Cover(int64_t from, int64_t to)
    {
        from = std::max(from, m_lowest);
        to = std::min(to, m_highest);
        const int64_t high = m_low + static_cast<int64_t>(m_cells.size()) - 1;
        if (from >= m_low && to <= high)
            return;
        const int64_t size = static_cast<int64_t>(m_cells.size());
        const int64_t newLow = from < m_low ? std::max(m_lowest, std::min(from, m_low - size)) : m_low;
        const int64_t newHigh = to > high ? std::min(m_highest, std::max(to, high + size)) : high;
        std::vector<Cell> cells(static_cast<size_t>(newHigh - newLow + 1));
        std::copy(m_cells.begin(), m_cells.end(), cells.begin() + (m_low - newLow));
        m_cells.swap(cells);
        m_low = newLow;
    }
    Cell& operator[](int64_t k) { return m_cells[static_cast<size_t>(k - m_low)]; }
    int64_t Low() const { return m_low; }
    int64_t High() const { return m_low + static_cast<int64_t>(m_cells.size()) - 1; }
    // The cell of k when the window holds it, else null.
    Cell* Find(int64_t k)
    {
        const int64_t index = k - m_low;
        return index >= 0 && index < static_cast<int64_t>(m_cells.size()) ? &m_cells[static_cast<size_t>(index)] : nullptr;
    }
    size_t Size() const { return m_cells.size(); }

private:
    std::vector<Cell> m_cells;
    int64_t m_low = 0;
    int64_t m_lowest = 0;
    int64_t m_highest = 0;
};

enum class Entry { Start, FromAbove, FromBelow };

// How the path enters diagonal k: from above (k + 1, one element of B) or
// from below (k − 1, one element of A), the one reaching further; on a tie
// from above. The first diagonal of all is the start.
template <class Cell>
Entry ChooseEntry(int64_t k, int64_t m, int64_t n, const Cell& below, const Cell& above)
{
    const bool hasBelow = below.reach >= 0;
    const bool hasAbove = above.reach >= 0;
    if (!hasBelow && !hasAbove)
        return Entry::Start;
    if (k == -n || !hasBelow)
        return Entry::FromAbove;
    if (k == m || !hasAbove)
        return Entry::FromBelow;
    return below.reach > above.reach + 1 ? Entry::FromBelow : Entry::FromAbove;
}

template <class RunFn>
class PathSearch {
public:
    PathSearch(const SearchSetup& setup, RunFn& run)
        : m_setup(setup),
          m_run(run),
          m_checkpointBudget(std::max<int64_t>(setup.nodeBudget * 13 / 32, kMinCheckpointBudget)) {}

    // False when cancelled.
    bool Solve()
    {
        m_totalSpan = std::max<int64_t>(m_setup.count1 + m_setup.count2, 1);
        Box rest{0, 0, m_setup.count1, m_setup.count2};
        bool top = true;
        int64_t allowance = m_setup.exactWork;
        for (;;) {
            std::optional<Box> next;
            if (!SolveUnknown(rest, top, allowance, next))
                return false;
            if (!next)
                return true;
            ++m_setup.stats->cuts;
            rest = *next;
            top = false;
            allowance = m_setup.stretchWork;
        }
    }

private:
    // Cut: the search ran out of work and emitted its path up to m_cut.
    enum class Outcome { Finished, Cancelled, OverBudget, Cut };
    static constexpr int64_t kNoLine = INT64_MAX;
    static constexpr int64_t kInitialLines = 1024;
    static constexpr int64_t kMinCheckpointBudget = 16;
    static constexpr int64_t kPrefetchAhead = 24;

    struct NodeCell {
        int64_t reach = -1;  // largest y reached, -1 = not reached
        int64_t head = -1;   // last node laid on the diagonal
    };
    // A point where a path crossed one of the lines x + y = multiple of the
    // spacing, linked to the path's previous crossing.
    struct Checkpoint {
        int64_t x;
        int64_t y;
        int64_t edits;  // edits of the path before the point
        int64_t previous;
    };
    struct CheckpointCell {
        int64_t reach = -1;
        int64_t edits = 0;         // edits of the path so far
        int64_t last = -1;         // the path's last checkpoint
        int64_t nextLine = kNoLine;  // x + y of the next line the path will cross
    };

    // A problem whose edit distance is not known: searched within the
    // allowance of work (kUnlimitedWork: none). When the search is cut, the
    // path up to where it got furthest is emitted and rest is the problem
    // from there to the end.
    bool SolveUnknown(const Box& box, bool top, int64_t allowance, std::optional<Box>& rest)
    {
        rest.reset();
        const ArrangedBox arranged(box);
        const bool splittable = arranged.m + arranged.n >= 4;
        const int64_t expected = NodeBound(box.len1, box.len2, box.len1 + box.len2);
        switch (SearchWithNodes(arranged, top, splittable, expected, WorkLimit(allowance))) {
        case Outcome::Cancelled:
            return false;
        case Outcome::Finished:
            return FinishPart(box, top);
        case Outcome::Cut:
            rest = arranged.Part(m_cutX, m_cutY, arranged.m, arranged.n);
            return FinishPart(arranged.Part(0, 0, m_cutX, m_cutY), false);
        case Outcome::OverBudget:
            ++m_setup.stats->restarts;
            break;
        }
        std::vector<Checkpoint> path;
        const Outcome outcome = SearchCheckpoints(arranged, top, path, WorkLimit(allowance));
        if (outcome == Outcome::Cancelled)
            return false;
        if (outcome == Outcome::Cut)
            rest = arranged.Part(m_cutX, m_cutY, arranged.m, arranged.n);
        return SolveAlong(arranged, path, top);
    }

    // A part of a path whose edit distance is known: solved exactly, with
    // the node path when it fits the budget, else split again.
    bool SolvePart(const Box& box, int64_t editDistance)
    {
        const ArrangedBox arranged(box);
        const bool splittable = arranged.m + arranged.n >= 4;
        const int64_t bound = NodeBound(box.len1, box.len2, editDistance);
        if (!splittable || bound <= m_setup.nodeBudget) {
            if (SearchWithNodes(arranged, false, false, bound, kUnlimitedWork) != Outcome::Finished)
                return false;
            return FinishPart(box, false);
        }
        std::vector<Checkpoint> path;
        if (SearchCheckpoints(arranged, false, path, kUnlimitedWork) != Outcome::Finished)
            return false;
        return SolveAlong(arranged, path, false);
    }

    // Solves the parts between the checkpoints of a path, each with its
    // known edit distance.
    bool SolveAlong(const ArrangedBox& arranged, const std::vector<Checkpoint>& path, bool top)
    {
        if (path.size() < 3 && path.back().x == arranged.m && path.back().y == arranged.n) {
            // No crossing inside: cannot happen with a consistent comparison.
            if (SearchWithNodes(arranged, top, false, m_setup.nodeBudget, kUnlimitedWork) != Outcome::Finished)
                return false;
            return FinishPart(arranged.Part(0, 0, arranged.m, arranged.n), top);
        }
        ++m_setup.stats->splits;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const Checkpoint& from = path[i];
            const Checkpoint& to = path[i + 1];
            if (!SolvePart(arranged.Part(from.x, from.y, to.x, to.y), to.edits - from.edits))
                return false;
        }
        return true;
    }

    int64_t WorkLimit(int64_t allowance) const
    {
        return allowance >= kUnlimitedWork - m_setup.stats->work ? kUnlimitedWork : m_setup.stats->work + allowance;
    }

    bool FinishPart(const Box& box, bool top)
    {
        m_doneSpan += box.len1 + box.len2;
        return top || m_setup.gate->Advance(static_cast<int>(50 + 50 * m_doneSpan / m_totalSpan));
    }

    // Runs the passes over the diagonals of a box; extend(k, ahead) extends
    // diagonal k (and may fetch what diagonal ahead, due soon, compares first)
    // and answers false when the search must stop; reached() is the
    // reach of diagonal delta, the end being reached at n; after each pass of
    // the whole problem the progress is reported as topShare × reach / n.
    //
    // With a work limit, a pass after which the work exceeds it and some
    // diagonal got past the start ends the passes: m_cutK names the diagonal
    // that got furthest.
    template <class Cells, class Extend, class Reached>
    bool Passes(const ArrangedBox& box, Cells& cells, Extend extend, Reached reached, int topShare, int64_t workLimit)
    {
        const int64_t delta = box.delta;
        m_cutK.reset();
        for (int64_t p = 0;; ++p) {
            m_nodeCells.Cover(-p - 1, delta + p + 1);
            m_checkpointCells.Cover(-p - 1, delta + p + 1);
            // Diagonals beyond -n and m hold no points.
            for (int64_t k = std::max(-p, -box.n); k <= delta - 1; ++k)
                if (!extend(k, k + kPrefetchAhead))
                    return false;
            for (int64_t k = std::min(delta + p, box.m); k >= delta + 1; --k)
                if (!extend(k, k - kPrefetchAhead))
                    return false;
            if (!extend(delta, delta))
                return false;
            m_setup.stats->extensions += std::min(delta + p, box.m) - std::max(-p, -box.n) + 1;
            const int64_t reach = reached();
            if (topShare > 0) {
                const int64_t percent = box.n == 0 ? topShare : std::max<int64_t>(reach, 0) * topShare / box.n;
                if (!m_setup.gate->Advance(static_cast<int>(percent)))
                    return false;
            }
            if (reach == box.n)
                return true;
            if (m_setup.stats->work > workLimit) {
                m_cutK = FurthestDiagonal(box, cells);
                if (m_cutK)
                    return false;
            }
        }
    }

    // The reached diagonal whose point lies furthest along (the largest
    // x + y; on a tie the one nearest the end diagonal, then the lower one),
    // if one got past the start.
    template <class Cells>
    std::optional<int64_t> FurthestDiagonal(const ArrangedBox& box, Cells& cells)
    {
        std::optional<int64_t> best;
        int64_t bestSum = 0;
        int64_t bestOff = 0;
        for (int64_t k = std::max(-box.n, cells.Low()); k <= std::min(box.m, cells.High()); ++k) {
            const int64_t reach = cells[k].reach;
            if (reach < 0)
                continue;
            const int64_t off = k > box.delta ? k - box.delta : box.delta - k;
            const int64_t sum = 2 * reach + k - off;
            if (sum > bestSum || (sum == bestSum && best && off < bestOff)) {
                best = k;
                bestSum = sum;
                bestOff = off;
            }
        }
        return best;
    }

    // Fetches the elements diagonal k will compare first, entered from either
    // neighbour. The reach points of the diagonals of a pass lie all over the
    // sequences, and on long sequences memory, not comparing, bounds the
    // search.
    template <class Cells>
    void PrefetchDiagonal(const ArrangedBox& box, Cells& cells, int64_t k)
    {
        if constexpr (!requires { m_run.Prefetch(int64_t{}, int64_t{}); })
            return;
        if (k <= -box.n || k >= box.m)
            return;
        const auto* below = cells.Find(k - 1);
        const auto* above = cells.Find(k + 1);
        if (above != nullptr && above->reach >= 0)
            PrefetchPoint(box, above->reach + 1 + k, above->reach + 1);
        if (below != nullptr && below->reach >= 0)
            PrefetchPoint(box, below->reach + k, below->reach);
    }

    void PrefetchPoint(const ArrangedBox& box, int64_t x, int64_t y)
    {
        if constexpr (requires { m_run.Prefetch(int64_t{}, int64_t{}); }) {
            if (x < box.m && y < box.n)
                m_run.Prefetch(box.FirstIndex(x, y), box.SecondIndex(x, y));
        }
    }

    // The equal elements following (x, y) on diagonal x − y, at most up to
    // the box's end.
    int64_t RunLength(const ArrangedBox& box, int64_t x, int64_t y)
    {
        const int64_t limit = std::min(box.m - x, box.n - y);
        if (limit <= 0)
            return 0;
        const int64_t run = m_run(box.FirstIndex(x, y), box.SecondIndex(x, y), limit);
        return std::clamp<int64_t>(run, 0, limit);
    }

    // --- node search: the plain algorithm -------------------------------

    Outcome SearchWithNodes(const ArrangedBox& box, bool top, bool enforceBudget, int64_t expectedNodes,
                            int64_t workLimit)
    {
        m_nodeCells.Reset(-box.n - 1, box.m + 1);
        m_checkpointCells.Reset(0, 0);
        ClearNodes();
        const auto reserve = static_cast<size_t>(std::min(expectedNodes, m_setup.nodeBudget) + 2);
        m_nodePrevious.reserve(reserve);
        m_nodeY.reserve(reserve);
        m_nodeKind.reserve(reserve);
        bool overBudget = false;
        auto extend = [&](int64_t k, int64_t ahead) {
            PrefetchDiagonal(box, m_nodeCells, ahead);
            m_setup.stats->work += 1 + ExtendWithNodes(box, k);
            if (enforceBudget && static_cast<int64_t>(m_nodeY.size()) > m_setup.nodeBudget) {
                overBudget = true;
                return false;
            }
            return m_setup.gate->Tick();
        };
        const bool finished = Passes(box, m_nodeCells, extend, [&] { return m_nodeCells[box.delta].reach; },
                                     top ? 100 : 0, workLimit);
        m_setup.stats->peakNodes = std::max<int64_t>(m_setup.stats->peakNodes, m_nodeY.size());
        if (!finished && !(m_cutK && !overBudget)) {
            ClearNodes();
            return overBudget ? Outcome::OverBudget : Outcome::Cancelled;
        }
        ++m_setup.stats->nodeParts;
        if (finished) {
            EmitPath(box, box.delta);
            ClearNodes();
            return Outcome::Finished;
        }
        // The end of the furthest path is where it is least sure: only its
        // first half is kept.
        const int64_t k = *m_cutK;
        const int64_t reach = m_nodeCells[k].reach;
        std::tie(m_cutX, m_cutY) = EmitPath(box, k, (2 * reach + k) / 2);
        ClearNodes();
        return Outcome::Cut;
    }

    // Returns the length of the run of equal elements that followed.
    [[gnu::always_inline]] int64_t ExtendWithNodes(const ArrangedBox& box, int64_t k)
    {
        NodeCell& cell = m_nodeCells[k];
        const NodeCell& below = m_nodeCells[k - 1];
        const NodeCell& above = m_nodeCells[k + 1];
        switch (ChooseEntry(k, box.m, box.n, below, above)) {
        case Entry::Start:
            AddNode(cell, 0, -1, 0);
            break;
        case Entry::FromAbove:
            AddNode(cell, above.reach + 1, above.head, 1);
            break;
        case Entry::FromBelow:
            AddNode(cell, below.reach, below.head, 2);
            break;
        }
        const int64_t y = cell.reach;
        const int64_t run = RunLength(box, y + k, y);
        if (run > 0)
            AddNode(cell, y + run, cell.head, 0);
        return run;
    }

    void AddNode(NodeCell& cell, int64_t y, int64_t previous, uint8_t kind)
    {
        cell.head = static_cast<int64_t>(m_nodeY.size());
        cell.reach = y;
        m_nodePrevious.push_back(static_cast<int32_t>(previous));
        m_nodeY.push_back(y);
        m_nodeKind.push_back(kind);
    }

    void ClearNodes()
    {
        m_nodePrevious.clear();
        m_nodeY.clear();
        m_nodeKind.clear();
    }

    // Traces the path of diagonal k back from its furthest point (the end
    // (m, n) on the diagonal delta) and hands its steps on in forward order,
    // up to the last step that ends at x + y <= upTo (at least one step).
    // The start node yields no step. Returns where the emitted steps end.
    std::pair<int64_t, int64_t> EmitPath(const ArrangedBox& box, int64_t k, int64_t upTo = INT64_MAX)
    {
        std::vector<PathStep> steps;
        for (int64_t node = m_nodeCells[k].head; node >= 0 && m_nodePrevious[node] >= 0;
             node = m_nodePrevious[node]) {
            const uint8_t kind = m_nodeKind[node];
            const int64_t y = m_nodeY[node];
            steps.push_back(PathStep{kind, y + k, y});
            k += kind == 1 ? 1 : kind == 2 ? -1 : 0;
        }
        std::pair<int64_t, int64_t> end{0, 0};
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            if (step != steps.rbegin() && step->x + step->y > upTo)
                break;
            m_setup.sink->Add(ItemOfStep(box, *step));
            end = {step->x, step->y};
        }
        return end;
    }

    // --- checkpoint search: the same passes without nodes ----------------

    // Fills path with the start, the checkpoints of the finished path and its
    // end, each with the edits before it; when cut, the path ends where the
    // search got furthest (m_cutX, m_cutY).
    Outcome SearchCheckpoints(const ArrangedBox& box, bool top, std::vector<Checkpoint>& path, int64_t workLimit)
    {
        m_checkpointCells.Reset(-box.n - 1, box.m + 1);
        m_nodeCells.Reset(0, 0);
        m_checkpoints.clear();
        m_span = box.m + box.n;
        m_spacing = std::max<int64_t>(2, m_span / kInitialLines);
        m_poolLimit = m_checkpointBudget;
        auto extend = [&](int64_t k, int64_t ahead) {
            PrefetchDiagonal(box, m_checkpointCells, ahead);
            m_setup.stats->work += 1 + ExtendWithCheckpoints(box, k);
            if (static_cast<int64_t>(m_checkpoints.size()) > m_poolLimit)
                ThinCheckpoints(box);
            return m_setup.gate->Tick();
        };
        const bool finished = Passes(box, m_checkpointCells, extend,
                                     [&] { return m_checkpointCells[box.delta].reach; }, top ? 50 : 0, workLimit);
        m_setup.stats->peakNodes = std::max<int64_t>(m_setup.stats->peakNodes, m_checkpoints.size());
        if (!finished && !m_cutK)
            return Outcome::Cancelled;
        const int64_t k = finished ? box.delta : *m_cutK;
        const CheckpointCell& end = m_checkpointCells[k];
        path.push_back(Checkpoint{end.reach + k, end.reach, end.edits, -1});
        for (int64_t i = end.last; i >= 0; i = m_checkpoints[i].previous)
            path.push_back(m_checkpoints[i]);
        path.push_back(Checkpoint{0, 0, 0, -1});
        std::reverse(path.begin(), path.end());
        m_checkpoints.clear();
        if (finished)
            return Outcome::Finished;
        // As with nodes, only the first half of the furthest path is kept
        // (up to its last checkpoint there, if it has one inside).
        const int64_t half = (2 * end.reach + k) / 2;
        for (size_t i = path.size() - 1; i-- > 1;) {
            if (path[i].x + path[i].y <= half) {
                path.resize(i + 1);
                break;
            }
        }
        m_cutX = path.back().x;
        m_cutY = path.back().y;
        return Outcome::Cut;
    }

    // Returns the length of the run of equal elements that followed.
    [[gnu::always_inline]] int64_t ExtendWithCheckpoints(const ArrangedBox& box, int64_t k)
    {
        CheckpointCell& cell = m_checkpointCells[k];
        const CheckpointCell& below = m_checkpointCells[k - 1];
        const CheckpointCell& above = m_checkpointCells[k + 1];
        int64_t y = 0;
        switch (ChooseEntry(k, box.m, box.n, below, above)) {
        case Entry::Start:
            cell = CheckpointCell{0, 0, -1, FirstLineAfter(0)};
            break;
        case Entry::FromAbove:
            y = above.reach + 1;
            cell = above;
            ++cell.edits;
            break;
        case Entry::FromBelow:
            y = below.reach;
            cell = below;
            ++cell.edits;
            break;
        }
        const int64_t x = y + k;
        if (x + y >= cell.nextLine)  // a single step crosses at its end
            AddCheckpoint(cell, x, y);
        const int64_t run = RunLength(box, x, y);
        while (x + y + 2 * run >= cell.nextLine) {
            const int64_t along = (cell.nextLine - (x + y) + 1) / 2;  // the run's first point on or past the line
            AddCheckpoint(cell, x + along, y + along);
        }
        cell.reach = y + run;
        return run;
    }

    // Lines lie strictly inside the box, short of its end by 2, so that every
    // checkpoint leaves a part on each side.
    int64_t FirstLineAfter(int64_t sum) const
    {
        const int64_t line = (sum / m_spacing + 1) * m_spacing;
        return line <= m_span - 2 ? line : kNoLine;
    }

    void AddCheckpoint(CheckpointCell& cell, int64_t x, int64_t y)
    {
        m_checkpoints.push_back(Checkpoint{x, y, cell.edits, cell.last});
        cell.last = static_cast<int64_t>(m_checkpoints.size()) - 1;
        cell.nextLine = FirstLineAfter(x + y);
    }

    // Keeps the checkpoint pool within its budget: drops the checkpoints that
    // no path holds any more and, while that is not enough, every other line.
    void ThinCheckpoints(const ArrangedBox& box)
    {
        std::vector<uint8_t> live(m_checkpoints.size(), 0);
        const int64_t lowest = std::max(-box.n, m_checkpointCells.Low());
        const int64_t highest = std::min(box.m, m_checkpointCells.High());
        for (int64_t k = lowest; k <= highest; ++k) {
            const CheckpointCell* cell = CellIfCovered(k);
            if (cell == nullptr || cell->reach < 0)
                continue;
            for (int64_t i = cell->last; i >= 0 && !live[i]; i = m_checkpoints[i].previous)
                live[i] = 1;
        }
        const int64_t liveCount = std::count(live.begin(), live.end(), 1);
        const bool thin = liveCount > m_checkpointBudget / 2 && 2 * m_spacing <= m_span - 2;
        const int64_t spacing = thin ? 2 * m_spacing : m_spacing;
        std::vector<int64_t> moved(m_checkpoints.size(), -1);
        size_t kept = 0;
        for (size_t i = 0; i < m_checkpoints.size(); ++i) {
            const Checkpoint point = m_checkpoints[i];
            const int64_t previous = point.previous >= 0 ? moved[point.previous] : -1;
            const int64_t line = (point.x + point.y) / m_spacing * m_spacing;
            if (live[i] && line % spacing == 0) {
                m_checkpoints[kept] = Checkpoint{point.x, point.y, point.edits, previous};
                moved[i] = static_cast<int64_t>(kept++);
            } else {
                moved[i] = previous;  // a dropped checkpoint stands for the one before it
            }
        }
        m_checkpoints.resize(kept);
        m_spacing = spacing;
        for (int64_t k = lowest; k <= highest; ++k) {
            CheckpointCell* cell = CellIfCovered(k);
            if (cell == nullptr || cell->reach < 0)
                continue;
            cell->last = cell->last >= 0 ? moved[cell->last] : -1;
            if (cell->nextLine != kNoLine && cell->nextLine % m_spacing != 0)
                cell->nextLine = FirstLineAfter(cell->nextLine);
        }
        // What every path still holds may exceed the budget: let the pool grow
        // instead of thinning again at once.
        m_poolLimit = std::max(m_checkpointBudget, 2 * static_cast<int64_t>(kept));
        ++m_setup.stats->thinnings;
    }

    CheckpointCell* CellIfCovered(int64_t k) { return m_checkpointCells.Find(k); }

    const SearchSetup& m_setup;
    RunFn& m_run;
    const int64_t m_checkpointBudget;
    int64_t m_totalSpan = 0;
    int64_t m_doneSpan = 0;
    int64_t m_span = 0;
    int64_t m_spacing = 2;
    int64_t m_poolLimit = 0;
    std::optional<int64_t> m_cutK;  // the diagonal a cut search got furthest on
    int64_t m_cutX = 0;             // where it got to
    int64_t m_cutY = 0;
    DiagonalWindow<NodeCell> m_nodeCells;
    DiagonalWindow<CheckpointCell> m_checkpointCells;
    std::vector<Checkpoint> m_checkpoints;
    std::vector<int32_t> m_nodePrevious;
    std::vector<int64_t> m_nodeY;
    std::vector<uint8_t> m_nodeKind;
};

// Finds the edit script of the setup's two sequences and hands its items to
// the sink. run(i1, i2, limit) answers how many elements from first[i1] and
// second[i2] on (0-based) are pairwise equal, at most limit; a run object that
// also has Prefetch(i1, i2) is told ahead which elements it will compare. False
// when cancelled.
template <class RunFn>
bool RunSearch(const SearchSetup& setup, RunFn run)
{
    PathSearch<RunFn> search(setup, run);
    return search.Solve();
}

}  // namespace lumo::diff
