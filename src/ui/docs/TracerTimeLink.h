#pragma once
// Keeps the open single-report step tracers in step by time: stepping one
// (F10, Shift+F10) stores the new row's distance in time from that tracer's
// start, program-wide, and moves every other tracer to its row nearest to
// the same distance from its own start. So tracers of one function's runs
// in report #1 and #2 step together.

#include <QMetaType>
#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumo::ui {
class CAdvStepTracerDoc;
}  // namespace lumo::ui
Q_DECLARE_OPAQUE_POINTER(lumo::ui::CAdvStepTracerDoc*)
Q_DECLARE_METATYPE(lumo::ui::CAdvStepTracerDoc*)

namespace lumo::ui {

class TracerTimeLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void Add(CAdvStepTracerDoc* doc);
    void Remove(CAdvStepTracerDoc* doc);
    const std::vector<CAdvStepTracerDoc*>& Tracers() const { return m_tracers; }

    // Steps the tracer and follows with the others; false when it stayed.
    bool Step(CAdvStepTracerDoc& doc, bool forward);
    // The distance of the last step, in time-stamp units.
    std::optional<int64_t> Offset() const { return m_offset; }

signals:
    // The tracer's current row changed (the stepped one and each follower).
    void moved(lumo::ui::CAdvStepTracerDoc* doc);
    // A step set a new offset (after the followers moved).
    void offsetChanged();

private:
    std::vector<CAdvStepTracerDoc*> m_tracers;
    std::optional<int64_t> m_offset;
};

}  // namespace lumo::ui
