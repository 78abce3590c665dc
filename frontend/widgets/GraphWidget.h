// The surface of a graph window: draws the graph through DrawGraph, keeps
// the extents shown and the layout, reports the mouse readout, and zooms
// with a rubber band (left button) and out (right button).
#pragma once

#include "results/GraphDraw.h"
#include "results/PltData.h"

#include <QWidget>

#include <optional>

namespace truvex {

class TGraphWidget : public QWidget {
    Q_OBJECT

public:
    TGraphWidget(TGraphPlot& graph, QWidget* parent = nullptr);

    // Extents of the graph's panels, kept as the zoom limits, and the
    // layout. False when a panel cannot be scaled.
    bool Open();
    // After a command that changes the layout (title, text size, soil
    // column).
    void Relayout();

    const TGraphView& View() const { return view_; }
    // The surface as a window offers it to the drawing.
    TDrawSurface Surface() const;

signals:
    void readout(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TGraphPlot& graph_;
    TGraphView view_;
    std::optional<QPoint> bandStart_;
    QPoint bandEnd_;
};

}  // namespace truvex
