/*
 * Connects Qt events to the graph rules. The layout is computed from Surface, painting goes
 * through DrawGraph, and zoom rules change the view's extents; Open fills those extents and the
 * layout. A left drag inside the plot keeps bandStart_ and bandEnd_, paintEvent draws the band
 * over the graph, and the release turns it into new extents for panel 0. The right button zooms
 * out around the clicked point.
 */
#include "GraphWidget.h"

#include "results/GraphLayout.h"
#include "results/GraphWindowRules.h"

#include <QMouseEvent>
#include <QPainter>

namespace truvex {

namespace {

TPixelPoint pixelOf(const QPoint& point) { return {point.x(), point.y()}; }

bool inside(const TPixelRect& rect, const QPoint& point) { return rect.ContainsX(point.x()) && rect.ContainsY(point.y()); }

}  // namespace

TGraphWidget::TGraphWidget(TGraphPlot& graph, QWidget* parent) : QWidget(parent), graph_(graph)
{
    // Tracking delivers mouseMoveEvent without a button held, so the readout follows the cursor.
    setMouseTracking(true);
    // Tells Qt the widget paints every pixel itself, so the background is not cleared first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont windowFont(QStringLiteral("Times New Roman"));
    windowFont.setPixelSize(14);
    setFont(windowFont);
}

bool TGraphWidget::Open()
{
    if (!view_.Open(graph_))
        return false;
    Relayout();
    return true;
}

TDrawSurface TGraphWidget::Surface() const
{
    TDrawSurface surface;
    surface.R = width();
    surface.B = height();
    surface.Px = logicalDpiX();
    surface.Py = logicalDpiY();
    surface.FontHeight = font().pixelSize();
    return surface;
}

void TGraphWidget::Relayout()
{
    view_.Layout = ComputeLayout(graph_, Surface());
    update();
}

void TGraphWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawGraph(painter, graph_, view_, Surface());
    if (bandStart_) {
        // The band in the inverting pen, so that it shows on any colour.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(*bandStart_, bandEnd_).normalized());
    }
}

void TGraphWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the layout is recomputed here; unlike Relayout, no update is requested.
    view_.Layout = ComputeLayout(graph_, Surface());
}

void TGraphWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && RubberBandAvailable(graph_) && inside(view_.Layout.Plot, at)) {
        bandStart_ = at;
        bandEnd_ = at;
    } else if (event->button() == Qt::RightButton && inside(view_.Layout.Plot, at)) {
        const TPanelMap map = ZoomOutMap(graph_, view_);
        // The click is mapped to data through ZoomOutMap and used as the zoom-out point; only
        // panel 0 changes.
        view_.Extents[0] = ZoomOut(view_.Extents[0], view_.FullExtents[0], map.ToData(at.x(), at.y()));
        update();
    }
}

void TGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const TFloatPoint data = ReadoutValues(graph_, view_, pixelOf(at));
    // The readout is sent on every move, whether or not a band is being drawn.
    emit readout(QString::fromStdString(MouseReadoutTitle(graph_.Caption, data)));
    if (bandStart_) {
        bandEnd_ = at;
        update();
    }
}

void TGraphWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!bandStart_ || event->button() != Qt::LeftButton)
        return;
    const TPixelPoint press = pixelOf(*bandStart_);
    // Cleared before the zoom, so a rejected band still ends and the repaint removes it.
    bandStart_.reset();
    const std::optional<TExtents> zoom =
        RubberBandZoom(view_.PanelMap(graph_, 0), view_.FullExtents[0], press, pixelOf(event->position().toPoint()));
    // Without extents the band is rejected and the view stays as it was.
    if (zoom)
        view_.Extents[0] = *zoom;
    update();
}

}  // namespace truvex
