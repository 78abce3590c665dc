// TCurveChart: the chart above the grid of a curve table: the points of the
// first column against the second as a red line, on axes rounded outward
// and labelled as the result graphs are, optionally inverted.
#pragma once

#include "entry/TableFormController.h"
#include "results/GraphScale.h"

#include <QWidget>

namespace truvex {

// The chart's extents: both ranges hold zero and every point, widened by
// 0.01 when empty and rounded outward; false when they cannot be scaled
// (no points, or values too large to round).
bool CurveExtents(const std::vector<TCurvePoint>& points, TExtents& extents);

class TCurveChart : public QWidget {
    Q_OBJECT
public:
    explicit TCurveChart(QWidget* parent = nullptr);
    void SetPoints(std::vector<TCurvePoint> points);
    void SetInverted(bool x, bool y);
    const std::vector<TCurvePoint>& Points() const { return points_; }
    QSize sizeHint() const override { return {420, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TCurvePoint> points_;
    bool invertedX_ = false;
    bool invertedY_ = false;
};

}  // namespace truvex
