/*
 * Compares two report row ranges in two phases. Each range is first read once, front to back, and
 * turned into one 32-bit key per record in a mapped work file, with both classifiers filling a
 * single class table. The diff search then runs on the two key arrays. When the table holds
 * unconfirmed keys, each equal run is checked record by record with a comparer that is created on
 * first use and dropped by Reset. BuildResult then shifts the resulting positions to 0-based.
 */
#include "compare/CMXTestReportDiff.h"

#include "compare/CDiffKeyEngine.h"
#include "compare/MappedWorkFile.h"
#include "compare/RecordKeyBuilder.h"
#include "compare/ReportRecordComparer.h"
#include "compare/ScaledProgress.h"
#include "report/CReportSharedBase.h"

#include <algorithm>

namespace lumo {
namespace {

// Progress shares of a run: the keys of each report, then the search.
constexpr int kFirstKeysEnd = 20;
// Overall progress goes 0–20 for the first report's keys, 20–40 for the second's, and 40–100 for
// the search.
constexpr int kSecondKeysEnd = 40;

// Equal runs of keys; with unconfirmed keys in play, each pair of records
// with an unconfirmed key is compared record by record before it counts.
template <bool kConfirm>
struct ReportKeyRunner {
    // Compares the two key arrays. The comparer and the rows are read only in the kConfirm
    // instantiation.
    diff::KeyRunner<uint32_t> keys;
    ReportRecordComparer* comparer = nullptr;
    const DiffRowRange* rows1 = nullptr;
    const DiffRowRange* rows2 = nullptr;

    int64_t operator()(int64_t i1, int64_t i2, int64_t limit) const
    {
        // The key run is cut at the first unconfirmed key whose records differ. Example: five
        // equal keys where the key at t = 2 is unconfirmed and its records compare unequal gives
        // 2.
        const int64_t run = keys(i1, i2, limit);
        if constexpr (kConfirm) {
            for (int64_t t = 0; t < run; ++t) {
                // Keys inside the run are already equal, so checking the first side's key is
                // enough.
                if (!RecordClassTable::IsUnconfirmed(keys.first[i1 + t]))
                    continue;
                if (comparer->Compare(rows1->RecordAt(i1 + t), rows2->RecordAt(i2 + t)) != 0)
                    return t;
            }
        }
        return run;
    }
    // Forwards to the key runner; the record check reads nothing ahead.
    void Prefetch(int64_t i1, int64_t i2) const { keys.Prefetch(i1, i2); }
};

}  // namespace

CMXTestReportDiff::CMXTestReportDiff() = default;
CMXTestReportDiff::~CMXTestReportDiff() = default;

// A null report gives an empty range. Comparer() then must not be reached, because it dereferences
// both ranges' data.
void CMXTestReportDiff::SetInputs(CRAProject* project1, CReportSharedBase* data1, int64_t start1, int64_t end1,
                                  CRAProject* project2, CReportSharedBase* data2, int64_t start2, int64_t end2)
{
    Reset();
    m_project1 = project1;
    m_rows1 = data1 != nullptr ? DiffRowRange(*data1, start1, end1) : DiffRowRange();
    m_project2 = project2;
    m_rows2 = data2 != nullptr ? DiffRowRange(*data2, start2, end2) : DiffRowRange();
}

// The comparer is bound to the old projects and reports, so it is dropped here and rebuilt on next
// use.
void CMXTestReportDiff::Reset()
{
    CDiffEngineBase::Reset();
    m_comparer.reset();
    m_project1 = m_project2 = nullptr;
    m_rows1 = m_rows2 = DiffRowRange();
}

// Built lazily, so a run whose keys need no confirming never creates it.
ReportRecordComparer& CMXTestReportDiff::Comparer()
{
    if (!m_comparer)
        m_comparer = std::make_unique<ReportRecordComparer>(m_project1, *m_rows1.Data(), m_project2, *m_rows2.Data());
    return *m_comparer;
}

int CMXTestReportDiff::Compare(int64_t i1, int64_t i2)
{
    return Comparer().Compare(m_rows1.RecordAt(i1), m_rows2.RecordAt(i2));
}

int CMXTestReportDiff::CompareFollowing(int64_t index1, int64_t index2)
{
    return Comparer().CompareFollowing(m_rows1.RecordAt(index1), m_rows2.RecordAt(index2));
}

// A null caller progress is replaced by a silent one, so the parts below always have a sink to
// scale into.
bool CMXTestReportDiff::Search(const diff::SearchSetup& setup)
{
    NullProgress silent;
    IProgress* progress = setup.gate->Progress();
    IProgress& whole = progress != nullptr ? *progress : silent;

    // Both work files first, so that one that cannot be made fails the run
    // before any record is read. Each deletes its file on the way out.
    const std::string folder = m_workFolder.empty() ? WorkFileFolder() : m_workFolder;
    // The count is widened to 64 bits before multiplying by 4 bytes, so huge ranges do not
    // overflow the size.
    MappedWorkFile keyFile1(folder, kFirstKeysName, static_cast<uint64_t>(m_rows1.Count()) * sizeof(uint32_t));
    MappedWorkFile keyFile2(folder, kSecondKeysName, static_cast<uint64_t>(m_rows2.Count()) * sizeof(uint32_t));
    const std::span<uint32_t> keys1 = keyFile1.As<uint32_t>();
    const std::span<uint32_t> keys2 = keyFile2.As<uint32_t>();

    // A single table is shared by both reports, so records of the same class get the same key on
    // either side; the classifiers only differ by their 0/1 tag.
    RecordClassTable table(m_classTableLimit);
    {
        RecordClassifier classifier1(m_project1, m_rows1.Data()->Header(), 0);
        RecordClassifier classifier2(m_project2, m_rows2.Data()->Header(), 1);
        ScaledProgress part1(whole, 0, kFirstKeysEnd);
        ScaledProgress part2(whole, kFirstKeysEnd, kSecondKeysEnd);
        // A failed key build (such as a cancel) ends the run. Leaving this scope frees the
        // classifiers before the search starts.
        if (!RecordKeyBuilder(classifier1, table).Build(m_rows1, keys1, part1) ||
            !RecordKeyBuilder(classifier2, table).Build(m_rows2, keys2, part2))
            return false;
    }

    ScaledProgress searchPart(whole, kSecondKeysEnd, 100);
    // The gate reports into the 40–100 share only when the caller gave progress.
    diff::ProgressGate gate(progress != nullptr ? &searchPart : nullptr);
    // A copy of the caller's setup, with only the gate swapped for the scaled one.
    diff::SearchSetup search = setup;
    search.gate = &gate;
    const diff::KeyRunner<uint32_t> keyRunner{keys1.data(), keys2.data()};
    // Without unconfirmed keys, key equality alone decides record equality, so the cheaper runner
    // is used.
    if (!table.HasUnconfirmed())
        return diff::RunSearch(search, ReportKeyRunner<false>{keyRunner});
    return diff::RunSearch(search, ReportKeyRunner<true>{keyRunner, &Comparer(), &m_rows1, &m_rows2});
}

// The search yields 1-based positions; subtracting 1 makes them 0-based row indexes within the
// ranges.
void CMXTestReportDiff::BuildResult(std::vector<CDiffItem>& items)
{
    for (CDiffItem& item : items) {
        item.position1 -= 1;
        item.position2 -= 1;
    }
}

}  // namespace lumo
