#pragma once
// The strip between the two record lists of the difference list: for each
// difference block in sight, a band from its rows on the left to its rows
// on the right, the current block stronger. What it draws is worked out by
// StripBands from both lists' scroll positions. A click on a band asks for
// that block.

#include "ui/docs/DiffStripBands.h"

#include <QWidget>
#include <vector>

namespace lumo::ui {

class DiffConnectStrip : public QWidget {
    Q_OBJECT
public:
    explicit DiffConnectStrip(QWidget* parent = nullptr);

    void SetBlocks(const std::vector<CDiffItem>* items) { m_items = items; update(); }
    // Where both lists stand; rowsTop: where their rows start below the headers.
    void SetView(const StripView& view, int rowsTop);
    void SetCurrentItem(qint64 item);
    const std::vector<StripBand>& Bands() const { return m_bands; }

    QSize sizeHint() const override { return QSize(56, 100); }
    QSize minimumSizeHint() const override { return QSize(36, 40); }

signals:
    void bandClicked(qint64 item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Recompute();

    const std::vector<CDiffItem>* m_items = nullptr;
    StripView m_view;
    int m_rowsTop = 0;
    qint64 m_current = -1;
    std::vector<StripBand> m_bands;
};

}  // namespace lumo::ui
