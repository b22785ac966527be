#pragma once
// A read-only view of a coloured source text: lines wrap at the view's
// width, each source line is laid out only when it comes into sight (with
// the colour runs the core's colouring gives for it), and a gutter on the
// left numbers the source lines (a wrapped line's continuation is not
// numbered). Scrolling goes by source lines, as "go to line" counts them.
// Nothing is kept per line beyond the text itself: a source of a million
// lines costs its text and the few layouts in sight.

#include <QAbstractScrollArea>
#include <QFont>
#include <deque>
#include <memory>
#include <optional>
#include <vector>
#include <unordered_map>

class QPainter;
class QTextLayout;

namespace lumo {
class CSyntaxEdit;
struct ColoredSource;
}  // namespace lumo

namespace lumo::ui {

class SourceView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Lines longer than this are shown up to it, with an ellipsis.
    static constexpr int kLongestShownLine = 20000;
    static constexpr size_t kCachedLayouts = 400;

    struct Settings {
        bool lineNumbers = false;
        int tabSize = 4;
        int fontPoints = 0;  // 0: the default size
        QString fontFace;    // empty: the default fixed-pitch font
        bool operator==(const Settings&) const = default;
    };

    // A mark in the column left of the line numbers: a line whose step ran
    // in one report only. Lost points down, gained points up, so that the
    // shape tells them apart where the colours do not.
    enum class MarkKind : uint8_t { Lost, Gained };
    struct Mark {
        int64_t line;  // 0-based
        MarkKind kind;
    };

    explicit SourceView(QWidget* parent = nullptr);
    ~SourceView() override;

    // The text and colouring shown (owned elsewhere, kept while shown);
    // null shows nothing. Colours come from the scheme.
    void SetSource(const ColoredSource* source, const CSyntaxEdit* scheme);
    const ColoredSource* Source() const { return m_source; }
    void SetSettings(const Settings& settings);
    const Settings& CurrentSettings() const { return m_settings; }
    // The colouring or the scheme changed: lines are laid out again.
    void Recolored();

    int64_t LineCount() const;
    // Moves to a 0-based source line and selects it: a line above or below
    // the visible ones ends up a third of the view from its edge. False when
    // the text has no such line (nothing moves).
    bool GoToLine(int64_t line);
    int64_t TopLine() const { return m_top; }
    // The last line with a pixel in sight.
    int64_t LastVisibleLine() const;
    int64_t SelectionFirst() const { return m_selectionFirst; }
    int64_t SelectionLast() const { return m_selectionLast; }
    int GutterWidth() const { return m_gutterWidth; }

    // The mark column is shown (text moves right by its width) with the
    // tool tips of each kind; marks are ascending by line.
    void SetMarkColumn(bool shown, const QString& lostTip = {}, const QString& gainedTip = {});
    void SetMarks(std::vector<Mark> marks);
    std::optional<MarkKind> MarkAt(int64_t line) const;
    int MarkColumnWidth() const { return m_markWidth; }

signals:
    void lineSelected(qint64 line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QTextLayout& Layout(int64_t line);
    QString LineText(int64_t line) const;
    void Forget();
    void UpdateMetrics();
    void UpdateScrollBar();
    int64_t MaxTop();
    int64_t LineAt(int y);
    void SetTop(int64_t top);
    void Select(int64_t first, int64_t last);
    void CopySelection() const;
    QColor ColorOf(int type) const;
    int TextLeft() const;
    void PaintMark(QPainter& painter, MarkKind kind, int y, int lineHeight) const;

    const ColoredSource* m_source = nullptr;
    const CSyntaxEdit* m_scheme = nullptr;
    Settings m_settings;
    QFont m_font;
    int m_gutterWidth = 0;
    bool m_markColumn = false;
    int m_markWidth = 0;
    std::vector<Mark> m_marks;
    QString m_markTips[2];
    int m_tabDistance = 32;
    int m_layoutWidth = -1;
    int64_t m_top = 0;
    int64_t m_maxTop = -1;  // -1: to be worked out
    int64_t m_selectionFirst = -1;
    int64_t m_selectionLast = -1;
    int64_t m_anchor = -1;
    std::unordered_map<int64_t, std::unique_ptr<QTextLayout>> m_layouts;
    std::deque<int64_t> m_layoutOrder;
};

}  // namespace lumo::ui
