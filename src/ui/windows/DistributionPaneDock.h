#pragma once
// The distribution pane as a dock beside the measurement panes: for the
// function last double-clicked in the comparison list, both reports'
// measurements as overlaid histograms, each side's count and percentiles,
// and the rank test of #1 against #2 with the list's adjusted p-value and
// verdict. The figures are made on a worker behind the progress window.

#include "app/DistributionPane.h"

#include <QDockWidget>
#include <array>

class QGridLayout;
class QLabel;

namespace lumo {
class ComparisonModes;
}

namespace lumo::ui {

class DisplaySettings;
class HistogramView;
class JobRunner;

class DistributionPaneDock : public QDockWidget {
    Q_OBJECT
public:
    // Rows and columns of the figures table (row 0 and column 0 are titles).
    static constexpr int kFigureRows = 3;
    static constexpr int kFigureColumns = 6;

    DistributionPaneDock(const ComparisonModes& modes, JobRunner& runner, DisplaySettings& display,
                         QWidget* parent = nullptr);

    // Makes and shows the figures of a comparison-list entry's function in
    // the current mode. False when they could not be made or the user
    // cancelled (the pane is then empty).
    bool ShowEntry(int entry);
    void Clear();
    // After every change of the list: a new mode or new rows empty the
    // pane; new verdicts of the same rows are shown.
    void ListChanged();

    const DistributionPane& Pane() const { return m_pane; }
    // The entry shown; -1 for none.
    int Entry() const { return m_entry; }
    HistogramView& Histogram() { return *m_histogram; }
    // A cell of the figures table as shown (for tests and tools).
    QString FigureText(int row, int column) const;
    // The test's lines as plain text.
    QString TestText() const;

private:
    void UpdateTexts();
    void UpdateFigures();
    void UpdateTest();
    QString AxisTitle() const;

    const ComparisonModes& m_modes;
    JobRunner& m_runner;
    DisplaySettings& m_display;
    DistributionPane m_pane;
    int m_entry = -1;
    int m_mode = 0;
    HistogramView* m_histogram;
    std::array<std::array<QLabel*, kFigureColumns>, kFigureRows> m_figures{};
    QLabel* m_test;
};

}  // namespace lumo::ui
