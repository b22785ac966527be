/*
 * Keeps a list of tracer pointers it does not own. Step first moves the chosen tracer and emits
 * moved. It then sends each other non-empty tracer to the row nearest the same time offset from
 * that tracer's start, emitting moved for each that changes. offsetChanged comes once, at the end.
 */
#include "ui/docs/TracerTimeLink.h"

#include "ui/docs/CAdvStepTracerDoc.h"

#include <algorithm>

namespace lumo::ui {

void TracerTimeLink::Add(CAdvStepTracerDoc* doc)
{
    // A tracer added twice stays in the list once.
    if (std::find(m_tracers.begin(), m_tracers.end(), doc) == m_tracers.end())
        m_tracers.push_back(doc);
}

void TracerTimeLink::Remove(CAdvStepTracerDoc* doc)
{
    // Removing a tracer that is not listed changes nothing.
    m_tracers.erase(std::remove(m_tracers.begin(), m_tracers.end(), doc), m_tracers.end());
}

bool TracerTimeLink::Step(CAdvStepTracerDoc& doc, bool forward)
{
    if (!doc.Step(forward))
        return false;
    emit moved(&doc);
    const std::optional<uint64_t> time = doc.TimeOfRow(doc.Current());
    // The stepped row has no time stamp: the followers stay and the stored offset keeps its last
    // value.
    if (!time)
        return true;
    // For example start 1000 and row time 1250 give offset 250. A follower starting at 5000 then
    // aims at 5250.
    m_offset = static_cast<int64_t>(*time - doc.StartTime());
    for (CAdvStepTracerDoc* other : m_tracers) {
        if (other == &doc || other->RowCount() == 0)
            continue;
        const int64_t target = static_cast<int64_t>(other->StartTime()) + *m_offset;
        // A negative target is clamped to time 0 before the lookup.
        const int64_t row = other->RowNearestTime(static_cast<uint64_t>(std::max<int64_t>(target, 0)));
        // A negative row, or the row the follower already stands on, moves nothing and emits
        // nothing.
        if (row >= 0 && row != other->Current()) {
            other->SetCurrent(row);
            emit moved(other);
        }
    }
    emit offsetChanged();
    return true;
}

}  // namespace lumo::ui
