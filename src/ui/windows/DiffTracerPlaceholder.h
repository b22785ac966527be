#pragma once
// The document that command 10587 opens: the difference step tracer of both
// reports. Until its record lists exist, it stands in with the two reports'
// facts under the tracer's title; it is replaced as a whole later.

#include <QWidget>

namespace lumo {
class CLumoReport;
}

namespace lumo::ui {

class DiffTracerPlaceholder : public QWidget {
    Q_OBJECT
public:
    DiffTracerPlaceholder(const CLumoReport& report1, const CLumoReport* report2, QWidget* parent = nullptr);

    // "ReportDiff: name1[comment1] -- name2[comment2]"
    static QString Title(const CLumoReport& report1, const CLumoReport* report2);
};

}  // namespace lumo::ui
