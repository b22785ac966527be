/*
 * Shows a source text read-only in a scroll area, with optional line numbers, a column of triangle
 * marks, line-wise selection and copying. Each line is laid out on demand by Layout into a wrapped
 * QTextLayout kept in a bounded first-in, first-out cache; Forget clears it whenever fonts,
 * colours or width change. The scroll bar counts top lines, not pixels: MaxTop finds the highest
 * top line that still shows the last line, and UpdateScrollBar and SetTop clamp m_top to it.
 * Painting, LineAt and LastVisibleLine all stack layout heights downward from m_top.
 */
#include "ui/views/SourceView.h"

#include "source/CSyntaxEdit.h"
#include "source/SourceViewRules.h"
#include "source/SourceViewSession.h"
#include "ui/models/Colors.h"
#include "ui/views/DiffColors.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

namespace lumo::ui {

namespace {

constexpr int kTopMargin = 2;       // the text starts two pixels down
constexpr int kRightMargin = 6;
constexpr int kNumberDrop = 2;      // line numbers stand two pixels below their line's top
const QColor kGutterLine(96, 96, 96);

// Heights are rounded up and are at least one pixel, so an empty line still advances every loop
// that stacks heights.
int LayoutHeight(const QTextLayout& layout) { return std::max(1, int(std::ceil(layout.boundingRect().height()))); }

}  // namespace

SourceView::SourceView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("SourceView"));
    setFocusPolicy(Qt::StrongFocus);
    // Lines wrap to the viewport width, so there is no horizontal scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    // One scroll step is one source line, however tall its wrapped layout is.
    verticalScrollBar()->setSingleStep(1);
    UpdateMetrics();
}

SourceView::~SourceView() = default;

void SourceView::SetSource(const ColoredSource* source, const CSyntaxEdit* scheme)
{
    m_source = source;
    m_scheme = scheme;
    // A new source starts at the top with no selection and no shift-click anchor.
    m_top = 0;
    m_selectionFirst = m_selectionLast = m_anchor = -1;
    UpdateMetrics();
}

void SourceView::SetSettings(const Settings& settings)
{
    // Equal settings are skipped, because UpdateMetrics throws away every cached layout.
    if (settings == m_settings)
        return;
    m_settings = settings;
    UpdateMetrics();
}

void SourceView::Recolored()
{
    Forget();
    viewport()->update();
}

int64_t SourceView::LineCount() const { return m_source ? m_source->text.LineCount() : 0; }

QColor SourceView::ColorOf(int type) const
{
    if (m_scheme == nullptr)
        return type == 0 ? palette().color(QPalette::Base) : palette().color(QPalette::Text);
    return ToQColor(m_scheme->ColorOf(type));
}

int SourceView::TextLeft() const { return m_markWidth + TextLeftMargin(m_settings.lineNumbers, m_gutterWidth); }

void SourceView::SetMarkColumn(bool shown, const QString& lostTip, const QString& gainedTip)
{
    m_markColumn = shown;
    m_markTips[0] = lostTip;
    m_markTips[1] = gainedTip;
    UpdateMetrics();
}

void SourceView::SetMarks(std::vector<Mark> marks)
{
    m_marks = std::move(marks);
    viewport()->update();
}

std::optional<SourceView::MarkKind> SourceView::MarkAt(int64_t line) const
{
    // A binary search on line, so m_marks must be sorted by line in ascending order; only an exact
    // match returns a kind.
    const auto found = std::lower_bound(m_marks.begin(), m_marks.end(), line,
                                        [](const Mark& mark, int64_t value) { return mark.line < value; });
    if (found == m_marks.end() || found->line != line)
        return std::nullopt;
    return found->kind;
}

void SourceView::PaintMark(QPainter& painter, MarkKind kind, int y, int lineHeight) const
{
    // The triangle's side is the smaller of the column width minus 4 and the line height minus 2,
    // but at least 6 pixels, and it is centred in both.
    const qreal side = std::max(6, std::min(m_markWidth - 4, lineHeight - 2));
    const qreal left = (m_markWidth - side) / 2.0;
    const qreal top = y + (lineHeight - side) / 2.0;
    QPolygonF triangle;
    // Lost marks point down and gained marks point up.
    if (kind == MarkKind::Lost)
        triangle << QPointF(left, top) << QPointF(left + side, top) << QPointF(left + side / 2, top + side);
    else
        triangle << QPointF(left, top + side) << QPointF(left + side, top + side) << QPointF(left + side / 2, top);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kind == MarkKind::Lost ? diffcolors::CoverageLost() : diffcolors::CoverageGained());
    painter.drawPolygon(triangle);
    painter.restore();
}

void SourceView::UpdateMetrics()
{
    // An empty face falls back to the system fixed-width font, and a point size of 0 or less keeps
    // that font's own size.
    m_font = m_settings.fontFace.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                           : QFont(m_settings.fontFace);
    if (m_settings.fontPoints > 0)
        m_font.setPointSize(m_settings.fontPoints);
    const QFontMetrics metrics(m_font, viewport());
    m_tabDistance = TabStopDistance(metrics.horizontalAdvance(QLatin1Char('#')), m_settings.tabSize);
    // The mark column is one text line high plus 4 pixels wide, or zero when hidden.
    m_markWidth = m_markColumn ? metrics.height() + 4 : 0;
    // The gutter fits the number of zeros GutterZeroCount gives for the line count, so it widens
    // as the source grows.
    m_gutterWidth =
        m_settings.lineNumbers
            ? lumo::GutterWidth(metrics.horizontalAdvance(QString(GutterZeroCount(LineCount()), QLatin1Char('0'))))
            : 0;
    // The font and widths may have changed, so every cached layout and the max top are stale.
    Forget();
    UpdateScrollBar();
    viewport()->update();
}

void SourceView::Forget()
{
    m_layouts.clear();
    m_layoutOrder.clear();
    m_maxTop = -1;
}

QString SourceView::LineText(int64_t line) const
{
    const std::u16string_view content = m_source->text.LineContent(line);
    // Longer lines are cut to kLongestShownLine UTF-16 units and end in an ellipsis; CopySelection
    // still copies the full content.
    if (content.size() <= size_t(kLongestShownLine))
        return QString::fromUtf16(content.data(), qsizetype(content.size()));
    return QString::fromUtf16(content.data(), kLongestShownLine) + QChar(0x2026);
}

QTextLayout& SourceView::Layout(int64_t line)
{
    // A different text width wraps every line differently, so the whole cache is dropped.
    const int width = std::max(40, viewport()->width() - TextLeft() - kRightMargin);
    if (width != m_layoutWidth) {
        Forget();
        m_layoutWidth = width;
    }
    if (const auto found = m_layouts.find(line); found != m_layouts.end())
        return *found->second;
    // At the limit, the line inserted first is evicted; hits do not change the order.
    if (m_layouts.size() >= kCachedLayouts) {
        m_layouts.erase(m_layoutOrder.front());
        m_layoutOrder.pop_front();
    }
    const QString text = LineText(line);
    auto layout = std::make_unique<QTextLayout>(text, m_font, viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(m_tabDistance);
    layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    if (m_source->colorizer) {
        for (const ColorRun& run : m_source->colorizer->ColorLine(line)) {
            // The runs use offsets into the full line, so the loop stops at the first run starting
            // past the shown text, and a run crossing its end is shortened.
            if (int(run.start) >= text.size())
                break;
            QTextLayout::FormatRange range;
            range.start = int(run.start);
            range.length = std::min(int(run.length), int(text.size()) - range.start);
            range.format.setForeground(ColorOf(int(run.type)));
            formats << range;
        }
    }
    layout->setFormats(formats);
    layout->beginLayout();
    qreal y = 0;
    // Each wrapped piece is stacked below the previous one, so the layout's bounding height is the
    // line's full wrapped height.
    for (QTextLine piece = layout->createLine(); piece.isValid(); piece = layout->createLine()) {
        piece.setLineWidth(width);
        piece.setPosition(QPointF(0, y));
        y += piece.height();
    }
    layout->endLayout();
    m_layoutOrder.push_back(line);
    // The returned reference stays valid until that line is evicted or the cache is cleared by a
    // later Layout or Forget call.
    return *m_layouts.emplace(line, std::move(layout)).first->second;
}

int64_t SourceView::MaxTop()
{
    // Cached until Forget or resizeEvent sets it back to -1.
    if (m_maxTop >= 0)
        return m_maxTop;
    // The top line at which the last line just fits at the bottom.
    const int room = viewport()->height() - kTopMargin;
    int64_t top = LineCount() - 1;
    // Walks upward from the last line, adding wrapped heights: with 100 pixels of room, 50 lines
    // of 20 pixels each keep five lines, so the max top is 45.
    int used = top >= 0 ? LayoutHeight(Layout(top)) : 0;
    while (top > 0) {
        const int height = LayoutHeight(Layout(top - 1));
        if (used + height > room)
            break;
        used += height;
        --top;
    }
    m_maxTop = std::max<int64_t>(top, 0);
    return m_maxTop;
}

void SourceView::UpdateScrollBar()
{
    // Signals stay on: the scroll area shows or hides the bar when its range changes.
    QScrollBar* bar = verticalScrollBar();
    const int64_t maxTop = m_source ? MaxTop() : 0;
    const int64_t top = std::clamp<int64_t>(m_top, 0, maxTop);  // the range may move the bar's value
    // The bar's int range limits the reachable top line to INT_MAX.
    bar->setRange(0, int(std::min<int64_t>(maxTop, INT_MAX)));
    const int lineHeight = QFontMetrics(m_font).lineSpacing();
    // A page is one line fewer than the plain-spaced lines that fit, so paging keeps one line of
    // overlap.
    bar->setPageStep(std::max(1, viewport()->height() / std::max(1, lineHeight) - 1));
    // m_top is assigned only after setRange, because a value change from setRange runs
    // scrollContentsBy, which overwrites m_top.
    m_top = top;
    bar->setValue(int(m_top));
}

void SourceView::SetTop(int64_t top)
{
    // Clamped first, so UpdateScrollBar sets the bar to a reachable top.
    m_top = std::clamp<int64_t>(top, 0, m_source ? MaxTop() : 0);
    UpdateScrollBar();
    viewport()->update();
}

void SourceView::scrollContentsBy(int, int)
{
    // The bar's value becomes the top line, and the whole viewport is repainted instead of being
    // scrolled by pixels.
    m_top = verticalScrollBar()->value();
    viewport()->update();
}

int64_t SourceView::LastVisibleLine() const
{
    if (m_source == nullptr)
        return -1;
    // Layout only fills the cache, so this const function casts to reach it.
    auto* self = const_cast<SourceView*>(this);
    int y = kTopMargin;
    int64_t line = m_top;
    for (; line < LineCount(); ++line) {
        y += LayoutHeight(self->Layout(line));
        // A line that only partly fits at the bottom still counts as visible.
        if (y >= viewport()->height())
            break;
    }
    return std::min(line, LineCount() - 1);
}

int64_t SourceView::LineAt(int y)
{
    int top = kTopMargin;
    for (int64_t line = m_top; line < LineCount(); ++line) {
        top += LayoutHeight(Layout(line));
        // Because wrapped lines are taller, y is matched against the heights stacked from m_top; a
        // y below every line maps to the last line.
        if (y < top)
            return line;
    }
    return LineCount() - 1;
}

bool SourceView::GoToLine(int64_t line)
{
    if (line < 0 || line >= LineCount())
        return false;
    // GoToLineScroll decides how far to move; if the target still lies outside the visible lines
    // after that, it becomes the top line.
    const int64_t scroll = GoToLineScroll(line, m_top, LastVisibleLine());
    if (scroll != 0)
        SetTop(m_top + scroll);
    if (line < m_top || line > LastVisibleLine())
        SetTop(line);  // lines that wrap a lot: the line at the top
    Select(line, line);
    return true;
}

void SourceView::Select(int64_t first, int64_t last)
{
    m_selectionFirst = first;
    m_selectionLast = last;
    viewport()->update();
    // The signal carries the range's last line, which is the clicked line for a plain click and
    // the larger end for a shift-click or drag.
    emit lineSelected(last);
}

void SourceView::CopySelection() const
{
    if (m_source == nullptr || m_selectionFirst < 0)
        return;
    QStringList lines;
    // Copies the full line content, not the truncated text shown, with lines joined by newlines.
    for (int64_t line = m_selectionFirst; line <= m_selectionLast; ++line) {
        const std::u16string_view content = m_source->text.LineContent(line);
        lines << QString::fromUtf16(content.data(), qsizetype(content.size()));
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void SourceView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    const QColor background = ColorOf(0);
    painter.fillRect(area, background);
    if (m_source == nullptr)
        return;
    QColor selection = palette().color(QPalette::Highlight);
    selection.setAlpha(56);
    const QColor numbers = ColorOf(5);
    const QFontMetrics metrics(m_font);
    painter.setFont(m_font);
    int y = kTopMargin;
    int64_t previousNumbered = -1;
    // Stops at the last line or once y leaves the viewport, so only visible lines are laid out.
    for (int64_t line = m_top; line < LineCount() && y < area.height(); ++line) {
        QTextLayout& layout = Layout(line);
        const int height = LayoutHeight(layout);
        // The selection band leaves out the mark column and gutter and covers the line's full
        // wrapped height.
        if (line >= m_selectionFirst && line <= m_selectionLast)
            painter.fillRect(QRect(m_markWidth + m_gutterWidth, y, area.width() - m_markWidth - m_gutterWidth, height),
                             selection);
        painter.setPen(ColorOf(1));
        layout.draw(&painter, QPointF(TextLeft(), y));
        if (m_settings.lineNumbers && line != previousNumbered) {
            // One number per source line: its wrapped continuation has none.
            painter.setPen(numbers);
            painter.drawText(QRect(m_markWidth, y + kNumberDrop, m_gutterWidth - 4, metrics.height()),
                             Qt::AlignRight | Qt::AlignTop, QString::number(line + 1));
            previousNumbered = line;
        }
        // Marks are looked up only while the mark column has width, and drawn at the line number's
        // height.
        if (const std::optional<MarkKind> mark = m_markWidth > 0 ? MarkAt(line) : std::nullopt)
            PaintMark(painter, *mark, y + kNumberDrop, metrics.height());
        y += height;
    }
    if (m_settings.lineNumbers && m_gutterWidth > 0) {
        painter.setPen(kGutterLine);
        painter.drawLine(m_markWidth + m_gutterWidth - 1, 0, m_markWidth + m_gutterWidth - 1, area.height());
    }
}

void SourceView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes how many lines fit at the bottom, so the max top is recomputed; a width
    // change is caught later by Layout.
    m_maxTop = -1;
    UpdateScrollBar();
}

void SourceView::mousePressEvent(QMouseEvent* event)
{
    // Any button takes focus, so the copy and select-all keys then reach this view.
    setFocus(Qt::MouseFocusReason);
    if (m_source == nullptr || event->button() != Qt::LeftButton)
        return;
    const int64_t line = LineAt(int(event->position().y()));
    // Shift-click extends the selection from the anchor of the last plain click; with no anchor it
    // acts as a plain click.
    if (event->modifiers() & Qt::ShiftModifier && m_anchor >= 0) {
        Select(std::min(m_anchor, line), std::max(m_anchor, line));
        return;
    }
    m_anchor = line;
    Select(line, line);
}

void SourceView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_source == nullptr || !(event->buttons() & Qt::LeftButton) || m_anchor < 0)
        return;
    // y is clamped into the viewport, so dragging above or below it selects up to the first or the
    // last visible line.
    const int64_t line = LineAt(std::clamp(int(event->position().y()), 0, viewport()->height() - 1));
    Select(std::min(m_anchor, line), std::max(m_anchor, line));
}

void SourceView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll) && LineCount() > 0) {
        Select(0, LineCount() - 1);
        return;
    }
    // Other keys go to the scroll area, which scrolls through the scroll bar.
    QAbstractScrollArea::keyPressEvent(event);
}

bool SourceView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_source != nullptr) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Only the mark column gives a tooltip, using the lost or gained text from SetMarkColumn;
        // an empty text hides any tooltip that is showing.
        const std::optional<MarkKind> mark =
            help->pos().x() < m_markWidth ? MarkAt(LineAt(help->pos().y())) : std::nullopt;
        const QString tip = mark ? m_markTips[*mark == MarkKind::Lost ? 0 : 1] : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SourceView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        viewport()->update();
    QAbstractScrollArea::changeEvent(event);
}

}  // namespace lumo::ui
