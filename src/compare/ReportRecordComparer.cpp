/*
 * Reads one record from each report and classifies each with its own side's classifier. For paired
 * steps that carry data, it then reads and compares the dump bytes that follow both records.
 */
#include "compare/ReportRecordComparer.h"

#include "report/CReportSharedBase.h"

namespace lumo {

// The sides 0 and 1 make unpaired steps of the two reports get different classes.
ReportRecordComparer::ReportRecordComparer(CRAProject* project1, CReportSharedBase& data1, CRAProject* project2,
                                           CReportSharedBase& data2)
    : m_data1(data1),
      m_data2(data2),
      m_classifier1(project1, data1.Header(), 0),
      m_classifier2(project2, data2.Header(), 1)
{
}

int ReportRecordComparer::Compare(RecordNumber record1, RecordNumber record2)
{
    MXRecord raw1;
    MXRecord raw2;
    const bool read1 = m_data1.ReadRecord(record1, raw1);
    const bool read2 = m_data2.ReadRecord(record2, raw2);
    // One unreadable side gives 1; both unreadable give 0.
    if (!read1 || !read2)
        return read1 == read2 ? 0 : 1;
    const RecordClass class1 = m_classifier1.Classify(raw1);
    const RecordClass class2 = m_classifier2.Classify(raw2);
    if (!(class1 == class2))
        return 1;
    // Equal classes share the same follows value, so testing class1 is enough.
    if (class1.kind == RecordClass::kPairedStep && class1.follows)
        return CompareFollowing(record1, record2);
    return 0;
}

int ReportRecordComparer::CompareFollowing(RecordNumber record1, RecordNumber record2)
{
    ReadFollowing(0, record1, m_following1);
    ReadFollowing(1, record2, m_following2);
    return m_following1.Bytes() == m_following2.Bytes() ? 0 : 1;
}

void ReportRecordComparer::ReadFollowing(int side, RecordNumber record, FollowingData& out)
{
    out.Clear();
    CReportSharedBase& data = Data(side);
    const CMXReportField& field = Classifier(side).Field();
    MXRecord next;
    // The loop stops when Feed ends the data or when a record cannot be read, which also covers
    // the end of the report.
    for (uint64_t n = record.Value() + 1; data.ReadRecord(RecordNumber(n), next); ++n)
        if (out.Feed(field, next))
            return;
}

}  // namespace lumo
