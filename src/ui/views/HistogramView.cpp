/*
 * Paints two overlaid histograms on shared bins, with per-side percentile strips, median lines, a
 * logarithmic time axis and per-bin tooltips. SetData and the setters store the data and call
 * Layout, which derives the plot and strip rectangles from the font and widget size and caches the
 * tick labels; Layout also runs on every resize. ValueX maps a time-stamp value to a pixel through
 * Fraction. All painters, BinAt and PercentileMarks place things through ValueX, so they depend on
 * the rectangles from the last Layout. paintEvent derives one rounded maximum share and passes it
 * to the grid and the bars, so both use the same vertical scale.
 */
#include "ui/views/HistogramView.h"

#include "report/TimeText.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace lumo::ui {

namespace {

// Half the base width of a percentile marker triangle, whose height is one pixel more; Layout adds
// it to each strip's height.
constexpr int kMarkerSize = 5;
constexpr int kPadding = 6;
// Alpha of the bar fills and legend swatches; it is translucent so the other side's bars and
// outline show through.
constexpr int kFillAlpha = 80;

// Nanoseconds per unit of the program-wide time units.
double NsPerUnit(int unit)
{
    // Any other unit value falls through to one nanosecond per unit.
    switch (unit) {
    case kTimeUnitUs: return 1e3;
    case kTimeUnitMs: return 1e6;
    case kTimeUnitS: return 1e9;
    default: return 1;
    }
}

// Time-stamp units (10 ns) in the time unit, and back.
double InUnit(double stamps, int unit) { return stamps * 10 / NsPerUnit(unit); }
// For example, 2.5 ms is 2.5 × 1e6 / 10 = 250000 stamps, and InUnit(250000, ms) gives 2.5 back.
double FromUnit(double value, int unit) { return value * NsPerUnit(unit) / 10; }

// 1, 2 or 5 times a power of ten, near the given step.
double NiceStep(double step)
{
    // power is the largest power of ten not above step, so fraction lies in [1, 10). For example,
    // step 0.34 gives power 0.1, fraction 3.4 and result 5 × 0.1 = 0.5. Step must be positive,
    // because log10 of zero or less has no finite floor.
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double fraction = step / power;
    return (fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10) * power;
}

// Enough decimals to tell values of this spacing apart.
int DecimalsFor(double spacing)
{
    // Spacing 0.05 gives ceil(1.30) = 2 decimals and 0.1 gives ceil(1 − 1e-9) = 1; the tiny
    // subtraction keeps exact powers of ten from taking one extra place, and the result is capped
    // at six.
    return spacing >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(spacing) - 1e-9)));
}

// Uses the default locale's number format, including its decimal separator.
QString NumberText(double value, int decimals) { return QLocale().toString(value, 'f', decimals); }

}  // namespace

// Side 0 gets the first colour and every other value the second; the legend, bars, medians and
// markers all take their colour from here.
QColor HistogramView::SideColor(int side) { return side == 0 ? QColor(0, 114, 178) : QColor(230, 159, 0); }

HistogramView::HistogramView(QWidget* parent) : QWidget(parent)
{
    // Each paint fills the whole widget with the base colour, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

QSize HistogramView::sizeHint() const { return QSize(520, 300); }
QSize HistogramView::minimumSizeHint() const { return QSize(260, 180); }

void HistogramView::SetData(const OverlaidHistogram& histogram, const std::array<PercentileSummary, 2>& sides)
{
    // A histogram with no bins leaves the edges empty, which is the placeholder case that IsEmpty,
    // paintEvent and Layout test for.
    m_edges = histogram.bins.Count() > 0 ? histogram.bins.edges : std::vector<int64_t>{};
    m_counts = histogram.counts;
    m_sides = sides;
    // Each side's counts are cut or zero-padded to the bin count, so Share, BinAt and PaintBars
    // can index every bin on both sides.
    for (auto& counts : m_counts)
        counts.resize(histogram.bins.Count());
    // Layout runs before the repaint because the tick labels depend on the new edges.
    Layout();
    update();
}

void HistogramView::Clear()
{
    m_edges.clear();
    m_counts = {};
    m_sides = {};
    Layout();
    update();
}

void HistogramView::SetSideNames(const QString& first, const QString& second)
{
    m_names = {first, second};
    update();
}

void HistogramView::SetAxisTitle(const QString& title)
{
    m_axisTitle = title;
    update();
}

void HistogramView::SetTimeUnit(int unit)
{
    m_timeUnit = unit;
    // The unit changes the tick values and labels, so the layout is redone.
    Layout();
    update();
}

void HistogramView::SetPlaceholderText(const QString& text)
{
    m_placeholder = text;
    update();
}

// ---- geometry

double HistogramView::Fraction(double value) const
{
    const size_t bins = m_edges.size() - 1;
    const double first = double(m_edges.front());
    const double last = double(m_edges.back());
    // Values outside the bins are pinned to the ends, so ticks or percentiles beyond them land on
    // the edges of the axis.
    value = std::clamp(value, first, last);
    // With a first edge of at least 1 the axis is purely logarithmic: with edges 10, 100 and 1000,
    // the value 100 sits at (ln 100 − ln 10) / (ln 1000 − ln 10) = 0.5.
    if (first >= 1)
        return (std::log(value) - std::log(first)) / (std::log(last) - std::log(first));
    // Values below 1 share the first bin: one bin's width of the axis, linear.
    const double second = double(m_edges[1]);
    // A single bin whose first edge is below 1 is mapped linearly from end to end.
    if (bins == 1)
        return (value - first) / (last - first);
    // The first bin takes a linear 1/bins of the width and the rest share the remainder
    // logarithmically. With edges 0, 10, 100 and 1000, the value 100 sits at 1/3 + 2/3 × 0.5 =
    // 2/3.
    const double firstWidth = 1.0 / double(bins);
    if (value < second)
        return firstWidth * (value - first) / (second - first);
    return firstWidth + (1 - firstWidth) * (std::log(value) - std::log(second)) / (std::log(last) - std::log(second));
}

double HistogramView::ValueX(int64_t value) const
{
    // Without edges every value sits at the left edge of the plot.
    if (m_edges.empty())
        return m_plot.left();
    return m_plot.left() + Fraction(double(value)) * m_plot.width();
}

void HistogramView::Layout()
{
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    // The left margin holds the rotated axis title, one line high, and the widest share label,
    // measured on "100 %".
    const int left = line + kPadding + metrics.horizontalAdvance(QStringLiteral("100 %")) + kPadding;
    const int legend = line + kPadding;
    const int strip = line + kMarkerSize + 2;
    // From the top: padding, the legend line, two percentile strips each tall enough for a label
    // and a marker, more padding, and half a line so the top grid label, centred on its line, is
    // not clipped.
    const int top = kPadding + legend + 2 * strip + kPadding + line / 2;
    // Below the plot there is one line for the tick labels and one for the axis title, each with
    // padding.
    const int bottom = 2 * line + 2 * kPadding;
    // The width also leaves twice the padding and one digit's width on the right; both sizes are
    // at least 10 pixels, so a very small widget still gets a non-empty plot.
    m_plot = QRect(left, top, std::max(10, width() - left - 2 * kPadding - metrics.horizontalAdvance(QLatin1Char('0'))),
                   std::max(10, height() - top - bottom));
    m_strips = QRect(left, kPadding + legend, m_plot.width(), 2 * strip);
    // The labels are cached here for TickLabels; PaintTimeAxis computes the ticks again on its
    // own.
    m_tickLabels.clear();
    if (!m_edges.empty())
        for (const Tick& tick : TimeTicks())
            m_tickLabels << tick.label;
}

std::vector<HistogramView::Tick> HistogramView::TimeTicks() const
{
    std::vector<Tick> ticks;
    // A negative first edge counts as 0, which makes low 0 and skips the decade branch.
    const double low = InUnit(double(std::max<int64_t>(m_edges.front(), 0)), m_timeUnit);
    const double high = InUnit(double(m_edges.back()), m_timeUnit);
    auto add = [&](double value, int decimals) {
        ticks.push_back({int64_t(std::llround(FromUnit(value, m_timeUnit))), NumberText(value, decimals)});
    };
    // Several decades: 1, 2 and 5 of each (only 1 when they would crowd).
    if (low > 0 && high / low >= 5) {
        // The first pass takes 1, 2 and 5 per decade, and if that gives more than eight ticks the
        // second keeps only powers of ten. For example, 0.3 to 4000 gives twelve ticks from 0.5 to
        // 2000, so the second pass keeps 1, 10, 100 and 1000.
        for (const bool crowded : {false, true}) {
            ticks.clear();
            for (int power = int(std::floor(std::log10(low))); power <= int(std::ceil(std::log10(high))); ++power)
                for (const double mantissa : {1.0, 2.0, 5.0}) {
                    const double value = mantissa * std::pow(10.0, power);
                    if ((!crowded || mantissa == 1.0) && value >= low && value <= high)
                        add(value, DecimalsFor(value));
                }
            if (ticks.size() <= 8)
                break;
        }
        // If fewer than two ticks fell in range, the even spacing below is used instead.
        if (ticks.size() >= 2)
            return ticks;
        ticks.clear();
    }
    // A narrow range: evenly spaced round values.
    const double step = NiceStep(std::max(high - low, 1e-9) / 4);
    // The small tolerance keeps a last tick equal to high despite drift from the repeated
    // additions.
    for (double value = std::ceil(low / step) * step; value <= high + step * 1e-6; value += step)
        add(value, DecimalsFor(step));
    return ticks;
}

// The share is a percent of the side's own total, so the sides compare however many measurements
// each has; a side with no counts gives 0 for every bin. The total is summed again on every call.
double HistogramView::Share(int side, size_t bin) const
{
    const auto& counts = m_counts[size_t(side)];
    uint64_t total = 0;
    for (uint64_t count : counts)
        total += count;
    return total == 0 ? 0 : 100.0 * double(counts[bin]) / double(total);
}

int HistogramView::BinAt(int x) const
{
    // A linear scan over the bins' pixel spans. The half-open test gives a pixel on a shared edge
    // to the right-hand bin, and a position past the last edge gives -1.
    for (size_t bin = 0; bin + 1 < m_edges.size(); ++bin)
        if (x >= ValueX(m_edges[bin]) && x < ValueX(m_edges[bin + 1]))
            return int(bin);
    return -1;
}

// ---- painting

void HistogramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (m_edges.empty()) {
        PaintPlaceholder(painter);
        return;
    }
    // A plot rectangle that was never laid out is empty, while Layout always makes it at least 10
    // by 10.
    if (m_plot.isEmpty())
        Layout();
    painter.setRenderHint(QPainter::Antialiasing);
    double maximumShare = 0;
    for (int side = 0; side < 2; ++side)
        for (size_t bin = 0; bin < m_counts[size_t(side)].size(); ++bin)
            maximumShare = std::max(maximumShare, Share(side, bin));
    // The scale reaches at least 1 % and is then rounded up to a whole step: a peak of 37 % gives
    // NiceStep(9.25) = 10 and a top of 40 %.
    maximumShare = std::max(maximumShare, 1.0);
    const double step = NiceStep(maximumShare / 4);
    // The 1e-9 keeps a peak that is already a multiple of the step from rising one step higher.
    maximumShare = std::ceil(maximumShare / step - 1e-9) * step;

    PaintLegend(painter);
    PaintGrid(painter, maximumShare);
    PaintBars(painter, maximumShare);
    PaintMedians(painter);
    PaintPercentileStrips(painter);
    PaintTimeAxis(painter);
}

bool HistogramView::event(QEvent* event)
{
    // Resizes are caught here, before the widget handles them, so the rectangles match the new
    // size by the next paint.
    if (event->type() == QEvent::Resize)
        Layout();
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Only positions inside the plot rectangle are looked up, so the strips, legend and axes give
    // no tooltip.
    const int bin = m_plot.contains(help->pos()) ? BinAt(help->pos().x()) : -1;
    if (bin < 0) {
        QToolTip::hideText();
        // Outside any bin the tooltip is hidden and the event marked ignored, yet true still
        // reports it as handled.
        event->ignore();
        return true;
    }
    const double from = InUnit(double(m_edges[size_t(bin)]), m_timeUnit);
    const double to = InUnit(double(m_edges[size_t(bin) + 1]), m_timeUnit);
    // The decimals follow the bin's width in the unit, so narrow bins show more digits.
    const int decimals = DecimalsFor(to - from);
    QString text = tr("%1 to %2 %3").arg(NumberText(from, decimals), NumberText(to, decimals),
                                         QString::fromLatin1(TimeUnitSuffix(m_timeUnit)));
    // One line per side: its name, its raw count in this bin and that count's share of the side.
    for (int side = 0; side < 2; ++side)
        text += QStringLiteral("\n%1: %2 (%3 %)")
                    .arg(m_names[size_t(side)])
                    .arg(QLocale().toString(qulonglong(m_counts[size_t(side)][size_t(bin)])))
                    .arg(NumberText(Share(side, size_t(bin)), 1));
    QToolTip::showText(help->globalPos(), text, this);
    return true;
}

void HistogramView::PaintPlaceholder(QPainter& painter)
{
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, m_placeholder);
}

void HistogramView::PaintLegend(QPainter& painter)
{
    const QFontMetrics metrics = fontMetrics();
    const int swatch = metrics.height() - 4;
    int x = m_plot.left();
    const int y = kPadding;
    painter.setPen(palette().color(QPalette::Text));
    for (int side = 0; side < 2; ++side) {
        const QRect box(x, y + 2, swatch * 2, swatch);
        QColor fill = SideColor(side);
        fill.setAlpha(kFillAlpha);
        painter.fillRect(box, fill);
        painter.setPen(QPen(SideColor(side), 2));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.setPen(palette().color(QPalette::Text));
        // The first name gets at most half the width, the second what is left.
        const int textLeft = box.right() + kPadding;
        const int room = side == 0 ? width() / 2 - 3 * swatch : width() - kPadding - textLeft;
        const QString name = metrics.elidedText(m_names[size_t(side)], Qt::ElideRight, std::max(room, 0));
        painter.drawText(QPoint(textLeft, y + metrics.ascent()), name);
        // The next swatch starts after the name as drawn, possibly elided, plus three paddings.
        x = box.right() + kPadding + metrics.horizontalAdvance(name) + 3 * kPadding;
    }
}

void HistogramView::PaintGrid(QPainter& painter, double maximumShare)
{
    const QFontMetrics metrics = fontMetrics();
    // The step is derived again from the rounded maximum; for example, a top of 40 % gives lines
    // at 0, 10, 20, 30 and 40 %.
    const double step = NiceStep(maximumShare / 4);
    const int decimals = DecimalsFor(step);
    for (double share = 0; share <= maximumShare + step * 1e-6; share += step) {
        // Shares map linearly from the bottom of the plot, at 0 %, to its top, at maximumShare.
        const int y = m_plot.bottom() - int(std::lround(share / maximumShare * m_plot.height()));
        painter.setPen(QPen(palette().color(QPalette::Mid), 0, share == 0 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(m_plot.left(), y, m_plot.right(), y);
        painter.setPen(palette().color(QPalette::Text));
        const QString label = NumberText(share, decimals) + QStringLiteral(" %");
        painter.drawText(QRect(0, y - metrics.height() / 2, m_plot.left() - kPadding, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    // The axis title, upright along the left edge.
    painter.save();
    // Rotating by -90 degrees about a point near the left edge, level with the plot's centre,
    // makes the text read from bottom to top, centred on that point.
    painter.translate(metrics.ascent() / 2 + 2, m_plot.center().y());
    painter.rotate(-90);
    // A short plot gets the short title rather than a clipped one.
    QString title = tr("Share of measurements");
    if (metrics.horizontalAdvance(title) > m_plot.height())
        title = metrics.elidedText(tr("Share"), Qt::ElideRight, m_plot.height());
    painter.drawText(QRect(-m_plot.height() / 2, -metrics.height() / 2, m_plot.height(), metrics.height()),
                     Qt::AlignCenter, title);
    painter.restore();
}

void HistogramView::PaintBars(QPainter& painter, double maximumShare)
{
    auto y = [&](double share) { return m_plot.bottom() - share / maximumShare * m_plot.height(); };
    for (int side = 0; side < 2; ++side) {
        QColor fill = SideColor(side);
        fill.setAlpha(kFillAlpha);
        QPainterPath outline;
        outline.moveTo(ValueX(m_edges.front()), m_plot.bottom());
        // Each bin is filled at once, but its top is also added to one path per side, so the
        // outline is a single step line across all bins that drops to the axis at both ends.
        for (size_t bin = 0; bin + 1 < m_edges.size(); ++bin) {
            const double left = ValueX(m_edges[bin]);
            const double right = ValueX(m_edges[bin + 1]);
            const double top = y(Share(side, bin));
            // Empty bins get no fill, but the outline still runs along the baseline through them.
            if (m_counts[size_t(side)][bin] != 0)
                painter.fillRect(QRectF(left, top, right - left, m_plot.bottom() - top), fill);
            outline.lineTo(left, top);
            outline.lineTo(right, top);
        }
        outline.lineTo(ValueX(m_edges.back()), m_plot.bottom());
        painter.setPen(QPen(SideColor(side), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }
}

void HistogramView::PaintMedians(QPainter& painter)
{
    for (int side = 0; side < 2; ++side) {
        // A side with no measurements gets no median line.
        if (m_sides[size_t(side)].count == 0)
            continue;
        const double x = ValueX(m_sides[size_t(side)].p50);
        painter.setPen(QPen(SideColor(side).darker(130), 1.5, Qt::DashLine));
        // The line runs from the bottom of the strips to the bottom of the plot, linking the p50
        // marker to the bars.
        painter.drawLine(QPointF(x, m_strips.bottom()), QPointF(x, m_plot.bottom()));
    }
}

std::vector<HistogramView::PercentileMark> HistogramView::PercentileMarks() const
{
    std::vector<PercentileMark> marks;
    if (m_edges.empty())
        return marks;
    const QFontMetrics metrics = fontMetrics();
    // Each side gets half the strip area, side 0 above side 1, with its markers' tips on its last
    // pixel row.
    const int strip = m_strips.height() / 2;
    static const char* const kNames[] = {"p50", "p90", "p99", "p99.9"};
    for (int side = 0; side < 2; ++side) {
        const PercentileSummary& summary = m_sides[size_t(side)];
        if (summary.count == 0)
            continue;
        const int bottom = m_strips.top() + (side + 1) * strip - 1;
        const int64_t values[] = {summary.p50, summary.p90, summary.p99, summary.p999};
        // The start value lies far to the left, so the first label never counts as overlapping.
        double labelsEnd = -1e9;
        for (int i = 0; i < 4;) {
            // Percentiles of one value share a marker and a label ("p99/99.9").
            PercentileMark mark{side, ValueX(values[i]), bottom, QString::fromLatin1(kNames[i]), {}};
            int next = i + 1;
            for (; next < 4 && values[next] == values[i]; ++next)
                mark.label += QLatin1Char('/') + QString::fromLatin1(kNames[next] + 1);
            i = next;
            // Centred over the marker, kept right of the strip's name and
            // inside the widget; a label that would overlap the one before
            // is left out (the figures below the plot name them all).
            const double labelWidth = metrics.horizontalAdvance(mark.label);
            const double left = std::max(std::min(mark.x - labelWidth / 2, width() - kPadding - labelWidth),
                                         double(m_plot.left() - 2));
            // A label needs four pixels of gap after the last label drawn; a skipped label keeps
            // an empty rect, but its marker is still returned.
            if (left >= labelsEnd + 4) {
                mark.labelRect = QRectF(left, bottom - kMarkerSize - 3 - metrics.ascent(), labelWidth, metrics.height());
                labelsEnd = left + labelWidth;
            }
            marks.push_back(mark);
        }
    }
    return marks;
}

void HistogramView::PaintPercentileStrips(QPainter& painter)
{
    const int strip = m_strips.height() / 2;
    painter.setPen(palette().color(QPalette::Text));
    for (int side = 0; side < 2; ++side) {
        const int bottom = m_strips.top() + (side + 1) * strip - 1;
        // Each strip is labelled with the first space-separated word of its side's name.
        painter.drawText(QRect(0, bottom - strip, m_plot.left() - kPadding, strip), Qt::AlignRight | Qt::AlignBottom,
                         m_names[size_t(side)].section(QLatin1Char(' '), 0, 0));
    }
    // Each marker is a downward triangle with its tip on the strip's bottom row, kMarkerSize wide
    // to each side and kMarkerSize + 1 tall.
    for (const PercentileMark& mark : PercentileMarks()) {
        QPainterPath marker;
        marker.moveTo(mark.x, mark.bottom);
        marker.lineTo(mark.x - kMarkerSize, mark.bottom - kMarkerSize - 1);
        marker.lineTo(mark.x + kMarkerSize, mark.bottom - kMarkerSize - 1);
        marker.closeSubpath();
        painter.fillPath(marker, SideColor(mark.side));
        if (!mark.labelRect.isEmpty())
            painter.drawText(mark.labelRect, Qt::AlignLeft | Qt::AlignTop, mark.label);
    }
}

void HistogramView::PaintTimeAxis(QPainter& painter)
{
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(m_plot.bottomLeft(), m_plot.bottomRight());
    double labelsEnd = -1e9;
    // The ticks are computed again because their values are needed for the positions, not just the
    // labels.
    for (const Tick& tick : TimeTicks()) {
        const double x = ValueX(tick.value);
        painter.drawLine(QPointF(x, m_plot.bottom()), QPointF(x, m_plot.bottom() + 4));
        const double labelWidth = metrics.horizontalAdvance(tick.label);
        // Labels are centred on their tick but pulled left to stay inside the widget; a label
        // starting within 6 pixels of the last one drawn is skipped, though its tick mark is still
        // drawn.
        const double left = std::min(x - labelWidth / 2, width() - kPadding / 2 - labelWidth);
        if (left < labelsEnd + 6)
            continue;
        painter.drawText(QPointF(left, m_plot.bottom() + 4 + metrics.ascent()), tick.label);
        labelsEnd = left + labelWidth;
    }
    const QString title = m_axisTitle + QStringLiteral(" (") + QString::fromLatin1(TimeUnitSuffix(m_timeUnit)) +
                          QStringLiteral(", logarithmic)");
    painter.drawText(QRect(m_plot.left(), m_plot.bottom() + 4 + metrics.height(), m_plot.width(), metrics.height() + 4),
                     Qt::AlignCenter, title);
}

}  // namespace lumo::ui
