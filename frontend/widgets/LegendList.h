// The on-screen legend of a graph window: one owner-drawn row per active
// curve in its palette colour, " *" after a shown curve. It can be dragged
// within its parent, and a double click on a row asks to toggle its curve.
#pragma once

#include "results/GraphWindowRules.h"
#include "results/PltData.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace truvex {

class TLegendList : public QWidget {
    Q_OBJECT

public:
    TLegendList(const TGraphPlot& graph, QWidget* parent);

    // Rows from the graph's active curves; the box keeps its width unless a
    // row needs more.
    void Rebuild();
    // The font-size command: rows and font scaled with the graph's text.
    void Rescale();
    const std::vector<TLegendRow>& Rows() const { return rows_; }
    const TLegendBox& Box() const { return box_; }
    void PlaceAtPlotCorner(const TPixelRect& plot);
    void KeepInside();

signals:
    void rowDoubleClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QFont rowFont() const;
    int widestRow() const;
    void applyGeometry();

    const TGraphPlot& graph_;
    std::vector<TLegendRow> rows_;
    TLegendBox box_;
    std::optional<QPoint> grip_;
};

}  // namespace truvex
