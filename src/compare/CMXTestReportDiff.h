#pragma once
// The record difference of two test reports: which rows of a range of the
// first report and a range of the second differ (rows are records, or with
// a view filter in force the records that pass it, see DiffRowRange), as blocks of a
// shortest edit script (or, when the search ran past its work budget, of a
// valid script that may be longer: IsExact() tells; SetExactSearch(true)
// forces the shortest). Records are compared by meaning (see RecordClass):
// test-point records are equal when their steps are each other's matched
// step (CLumoStepAttacher) with the same flag word.
//
// Reports may hold hundreds of millions of records. The run therefore reads
// each range once, front to back, and writes one 32-bit key per record into
// a work file mapped into memory ("_MX70_WORK_<n>LUMO0.tmp" and "...LUMO1.tmp"
// in the settings folder); the search then compares keys. The work files
// exist only during Run and are deleted on every way out of it (finished,
// cancelled, failed). The search itself holds at most its node budget.
//
// Blocks carry 0-based row positions relative to the compared ranges, kinds
// 1 (rows only in the first range), 2 (only in the second) and 3 (changed),
// and the rows of each side they cover; on a side with count 0 the position
// is the row before which the block stands.
//
//   CMXTestReportDiff diff;
//   diff.SetInputs(&project1, &data1, 0, -1, &project2, &data2, 0, -1);
//   if (diff.Run(&progress, true) == CDiffEngineBase::kFinished) ... diff.Items()
//
// A work file that cannot be made throws FileException out of Run.

#include "compare/CDiffEngineBase.h"
#include "compare/DiffRowRange.h"
#include "compare/RecordClassTable.h"
#include "report/RecordNumber.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lumo {

class CRAProject;
class CReportSharedBase;
class ReportRecordComparer;

class CMXTestReportDiff : public CDiffEngineBase {
public:
    static constexpr const char* kFirstKeysName = "LUMO0.tmp";
    static constexpr const char* kSecondKeysName = "LUMO1.tmp";

    // Records of both ranges together above which the explorer asks before
    // comparing them (text 26020): the run may take long.
    static constexpr int64_t kConfirmAbove = 0x20000;
    static bool NeedsConfirmation(int64_t count1, int64_t count2) { return count1 + count2 > kConfirmAbove; }

    CMXTestReportDiff();
    ~CMXTestReportDiff() override;

    // Resets, then compares rows start1..end1 of the first report with
    // start2..end2 of the second. An end at or beyond the report's row
    // count, or -1, means up to its last row.
    void SetInputs(CRAProject* project1, CReportSharedBase* data1, int64_t start1, int64_t end1,
                   CRAProject* project2, CReportSharedBase* data2, int64_t start2, int64_t end2);
    void Reset() override;

    // Where the work files go; the settings folder when empty.
    void SetWorkFolder(const std::string& folder) { m_workFolder = folder; }
    // Bounds the memory of the class table (see RecordClassTable).
    void SetClassTableLimit(size_t bytes) { m_classTableLimit = bytes; }

    int64_t FirstCount() const { return m_rows1.Count(); }
    int64_t SecondCount() const { return m_rows2.Count(); }
    // The rows compared on each side.
    const DiffRowRange& FirstRows() const { return m_rows1; }
    const DiffRowRange& SecondRows() const { return m_rows2; }

    // Row 0-based index1 of the first range against index2 of the second:
    // 0 equal, 1 unequal.
    int CompareRecords(int64_t index1, int64_t index2) { return Compare(index1, index2); }
    // The data following those records: 0 equal, 1 unequal.
    int CompareFollowing(int64_t index1, int64_t index2);

protected:
    bool HasFirstSequence() const override { return m_rows1.Data() != nullptr; }
    bool HasSecondSequence() const override { return m_rows2.Data() != nullptr; }
    int64_t GetFirstCount() const override { return m_rows1.Count(); }
    int64_t GetSecondCount() const override { return m_rows2.Count(); }
    int Compare(int64_t i1, int64_t i2) override;
    bool Search(const diff::SearchSetup& setup) override;
    // Positions become 0-based relative to the ranges.
    void BuildResult(std::vector<CDiffItem>& items) override;

private:
    ReportRecordComparer& Comparer();

    CRAProject* m_project1 = nullptr;
    DiffRowRange m_rows1;
    CRAProject* m_project2 = nullptr;
    DiffRowRange m_rows2;

    std::string m_workFolder;
    size_t m_classTableLimit = RecordClassTable::kDefaultByteLimit;
    std::unique_ptr<ReportRecordComparer> m_comparer;
};

}  // namespace lumo
