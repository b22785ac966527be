#pragma once
// The toolbar's own icons, drawn at run time so that they match any style.

#include <QIcon>

namespace lumo::ui::icons {

QIcon ShowReports();     // two documents side by side
QIcon ExecutionTimes();  // a stopwatch
QIcon Periods();         // an interval between two marks
QIcon CallSequence();    // staggered calls
QIcon CompareSettings(); // the two marking colours

// The step tracers.
QIcon StepForward();        // an arrow down onto a line
QIcon StepBack();           // an arrow up onto a line
QIcon NextDifference();     // an arrow down onto a coloured block
QIcon PreviousDifference(); // an arrow up onto a coloured block
QIcon NextCoverageChange(); // an arrow right onto a lost (down) and a gained (up) mark
QIcon FunctionTree();       // a small tree
QIcon Module();             // stacked boxes
QIcon SourceFile();         // a page with lines
QIcon Function();           // a function sign

}  // namespace lumo::ui::icons
