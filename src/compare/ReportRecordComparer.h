#pragma once
// Compares a record of the first report with a record of the second, reading
// both through their report data, by the rules of RecordClass. The record
// difference compares precomputed keys instead; this comparison answers
// where a key cannot (an unconfirmed key) and for single pairs.

#include "compare/RecordClass.h"
#include "report/RecordNumber.h"

#include <cstdint>

namespace lumo {

class CReportSharedBase;
class CRAProject;

class ReportRecordComparer {
public:
    ReportRecordComparer(CRAProject* project1, CReportSharedBase& data1, CRAProject* project2,
                         CReportSharedBase& data2);

    // 0 when record1 of the first report equals record2 of the second, 1
    // otherwise. Two unreadable records are equal; an unreadable record
    // equals no readable one.
    int Compare(RecordNumber record1, RecordNumber record2);
    // The data that follow both records (see FollowingData): 0 equal, 1 not.
    int CompareFollowing(RecordNumber record1, RecordNumber record2);

private:
    // The data that follow a record of one side (0 or 1).
    void ReadFollowing(int side, RecordNumber record, FollowingData& out);
    CReportSharedBase& Data(int side) { return side == 0 ? m_data1 : m_data2; }
    RecordClassifier& Classifier(int side) { return side == 0 ? m_classifier1 : m_classifier2; }

    CReportSharedBase& m_data1;
    CReportSharedBase& m_data2;
    RecordClassifier m_classifier1;
    RecordClassifier m_classifier2;
    FollowingData m_following1;
    FollowingData m_following2;
};

}  // namespace lumo
