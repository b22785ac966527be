#pragma once
// Two reports' measurements of one function as histograms over one set of
// log-spaced bins, overlaid: each bin's share of its report's measurements,
// filled in a translucent colour per report and outlined as a step line, so
// that both stay readable where they overlap. Above the plot, a strip per
// report marks its p50, p90, p99 and p99.9; a dashed line marks each median.
// The time axis is logarithmic, labelled in the program-wide time unit.
//
// The colours are the blue and orange of the Okabe-Ito set, which keep apart
// for every kind of colour vision.

#include "analysis/SampleComparison.h"

#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

namespace lumo::ui {

class HistogramView : public QWidget {
    Q_OBJECT
public:
    static QColor SideColor(int side);

    explicit HistogramView(QWidget* parent = nullptr);

    // The bins and counts of both sides with their percentiles; an empty
    // histogram shows the placeholder text.
    void SetData(const OverlaidHistogram& histogram, const std::array<PercentileSummary, 2>& sides);
    void Clear();
    bool IsEmpty() const { return m_edges.empty(); }
    // The legend's names of the two sides ("#1", "#2" and more).
    void SetSideNames(const QString& first, const QString& second);
    // What the values are ("Execution time"); the unit follows in brackets.
    void SetAxisTitle(const QString& title);
    void SetTimeUnit(int unit);
    void SetPlaceholderText(const QString& text);

    // The x position of a value in the plot as last laid out (for tests).
    double ValueX(int64_t value) const;
    // The time-axis labels as last laid out, in the time unit.
    const QStringList& TickLabels() const { return m_tickLabels; }
    // A marker of the percentile strips as laid out now: one per distinct
    // value, its label ("p99/99.9") with an empty rect when it was left out
    // for want of room.
    struct PercentileMark {
        int side;
        double x;
        int bottom;
        QString label;
        QRectF labelRect;
    };
    std::vector<PercentileMark> PercentileMarks() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Tick {
        int64_t value;  // time-stamp units
        QString label;
    };

    void Layout();
    // Logarithmic position of an edge or value, 0 .. 1 across the bins.
    double Fraction(double value) const;
    std::vector<Tick> TimeTicks() const;
    double Share(int side, size_t bin) const;
    int BinAt(int x) const;
    void PaintPlaceholder(QPainter& painter);
    void PaintLegend(QPainter& painter);
    void PaintGrid(QPainter& painter, double maximumShare);
    void PaintBars(QPainter& painter, double maximumShare);
    void PaintMedians(QPainter& painter);
    void PaintPercentileStrips(QPainter& painter);
    void PaintTimeAxis(QPainter& painter);

    std::vector<int64_t> m_edges;
    std::array<std::vector<uint64_t>, 2> m_counts;
    std::array<PercentileSummary, 2> m_sides{};
    std::array<QString, 2> m_names{QStringLiteral("#1"), QStringLiteral("#2")};
    QString m_axisTitle;
    QString m_placeholder;
    int m_timeUnit = 0;
    // Laid out by Layout() from the size and the data.
    QRect m_plot;
    QRect m_strips;
    QStringList m_tickLabels;
};

}  // namespace lumo::ui
