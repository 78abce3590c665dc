/*
 * Computes the chart's ranges from the curve points and paints them with QPainter. CurveExtents
 * gives ranges rounded outward, and paintEvent maps them into the plot rectangle that remains
 * after the label margins. The grid, zero lines, frame and red line are drawn in that order, so
 * the curve lies on top. SetPoints and SetInverted only store their state and request a repaint;
 * each paint recomputes everything.
 */
#include "CurveChart.h"

#include "util/MorString.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace truvex {

namespace {

constexpr int PixelsPerMajor = 60;
constexpr int Margin = 8;

// Axis labels use at most six significant digits.
QString Label(long double value) { return QString::fromStdString(FormatGeneral(value, 6)); }

}  // namespace

bool CurveExtents(const std::vector<TCurvePoint>& points, TExtents& extents)
{
    if (points.empty())
        return false;
    extents = {};
    for (const TCurvePoint& p : points) {
        // A NaN or infinite value makes the whole chart unscalable.
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false;
        extents.XMin = std::min(extents.XMin, p.X);
        extents.XMax = std::max(extents.XMax, p.X);
        extents.YMin = std::min(extents.YMin, p.Y);
        extents.YMax = std::max(extents.YMax, p.Y);
    }
    // Both axes must round; if the x axis fails, the y axis is not tried.
    return RoundOutward(extents.XMin, extents.XMax) && RoundOutward(extents.YMin, extents.YMax);
}

TCurveChart::TCurveChart(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(160);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TCurveChart::SetPoints(std::vector<TCurvePoint> points)
{
    points_ = std::move(points);
    update();
}

void TCurveChart::SetInverted(bool x, bool y)
{
    invertedX_ = x;
    invertedY_ = y;
    update();
}

void TCurveChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TExtents e;
    if (!CurveExtents(points_, e))
        return;
    const QFontMetrics metrics(font());
    // The wider of the two extreme y labels sets the left margin. Half of the last x label is kept
    // free on the right, since that label is centred on its tick.
    const int labelWidth = std::max(metrics.horizontalAdvance(Label(e.YMin)), metrics.horizontalAdvance(Label(e.YMax)));
    const QRect plot(Margin + labelWidth + 4, Margin, width() - 2 * Margin - labelWidth - 4 - metrics.horizontalAdvance(Label(e.XMax)) / 2,
                     height() - 2 * Margin - metrics.height() - 4);
    // A widget too small for a 10-pixel plot shows only its background.
    if (plot.width() < 10 || plot.height() < 10)
        return;
    auto toX = [&](long double x) {
        // Linear mapping in which t is 0 at the minimum, and inversion flips it. With XMin 0, XMax
        // 10 and a plot 100 wide at left 50, x = 2.5 gives t = 0.25 and pixel 75, or 125 when
        // inverted.
        const long double t = (x - e.XMin) / (e.XMax - e.XMin);
        return plot.left() + static_cast<double>((invertedX_ ? 1 - t : t) * plot.width());
    };
    auto toY = [&](long double y) {
        const long double t = (y - e.YMin) / (e.YMax - e.YMin);
        // Measured up from the bottom, because screen y grows downward.
        return plot.bottom() - static_cast<double>((invertedY_ ? 1 - t : t) * plot.height());
    };

    // Grid lines and labels at the major ticks, the zero lines darker.
    const TTicks xTicks = ComputeTicks(e.XMin, e.XMax, plot.width(), PixelsPerMajor);
    // Rows get half the pixel spacing of columns: 30 pixels instead of 60.
    const TTicks yTicks = ComputeTicks(e.YMin, e.YMax, plot.height(), PixelsPerMajor / 2);
    painter.setPen(QColor(215, 215, 215));
    if (xTicks.Present)
        for (int i = xTicks.First; i <= xTicks.Last; ++i)
            if (i % 5 == 0) {
                const double x = toX(i * xTicks.Minor);
                painter.setPen(QColor(215, 215, 215));
                painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
                painter.setPen(palette().color(QPalette::Text));
                const QString text = Label(i * xTicks.Minor);
                painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2.0, plot.bottom() + 4 + metrics.ascent()), text);
            }
    if (yTicks.Present)
        for (int i = yTicks.First; i <= yTicks.Last; ++i)
            if (i % 5 == 0) {
                const double y = toY(i * yTicks.Minor);
                painter.setPen(QColor(215, 215, 215));
                painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
                painter.setPen(palette().color(QPalette::Text));
                const QString text = Label(i * yTicks.Minor);
                painter.drawText(QPointF(plot.left() - 4 - metrics.horizontalAdvance(text), y + metrics.ascent() / 2.0), text);
            }
    painter.setPen(QColor(120, 120, 120));
    painter.drawLine(QPointF(toX(0), plot.top()), QPointF(toX(0), plot.bottom()));
    painter.drawLine(QPointF(plot.left(), toY(0)), QPointF(plot.right(), toY(0)));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(plot);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 2));
    QPainterPath line;
    // points_ is not empty here, because CurveExtents returned true.
    line.moveTo(toX(points_.front().X), toY(points_.front().Y));
    for (std::size_t i = 1; i < points_.size(); ++i)
        line.lineTo(toX(points_[i].X), toY(points_[i].Y));
    painter.drawPath(line);
}

}  // namespace truvex
