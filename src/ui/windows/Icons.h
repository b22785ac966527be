#pragma once
// The toolbar's own icons, drawn at run time so that they match any style.

#include <QIcon>

namespace lumo::ui::icons {

QIcon ShowReports();     // two documents side by side
QIcon ExecutionTimes();  // a stopwatch
QIcon Periods();         // an interval between two marks
QIcon CallSequence();    // staggered calls
QIcon CompareSettings(); // the two marking colours

}  // namespace lumo::ui::icons
