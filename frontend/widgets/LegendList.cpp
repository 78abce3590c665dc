#include "LegendList.h"

#include "results/GraphDraw.h"

#include <QMouseEvent>
#include <QPainter>

namespace truvex {

TLegendList::TLegendList(const TGraphPlot& graph, QWidget* parent) : QWidget(parent), graph_(graph)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setCursor(Qt::SizeAllCursor);
}

QFont TLegendList::rowFont() const
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, box_.FontSize * logicalDpiY() / 72));
    return font;
}

int TLegendList::widestRow() const
{
    const QFontMetrics metrics(rowFont());
    int widest = 0;
    for (const TLegendRow& row : rows_)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(row.Text + " *")));
    return widest;
}

void TLegendList::applyGeometry()
{
    setGeometry(box_.Left, box_.Top, box_.Width, box_.Height);
    update();
}

void TLegendList::Rebuild()
{
    rows_ = LegendRows(graph_);
    FitLegendBox(box_, static_cast<int>(rows_.size()), widestRow(), logicalDpiX());
    applyGeometry();
}

void TLegendList::Rescale()
{
    RescaleLegendBox(box_, graph_.SizeFont, graph_.LegendFont);
    Rebuild();
    KeepInside();
}

void TLegendList::PlaceAtPlotCorner(const TPixelRect& plot)
{
    if (parentWidget())
        PlaceLegendAtPlotCorner(box_, plot, parentWidget()->width(), parentWidget()->height());
    applyGeometry();
}

void TLegendList::KeepInside()
{
    if (parentWidget())
        KeepLegendInside(box_, parentWidget()->width(), parentWidget()->height());
    applyGeometry();
}

void TLegendList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(rowFont());
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const int top = 1 + static_cast<int>(k) * box_.RowHeight;
        painter.setPen(CurveColor(static_cast<int>(k)));
        painter.drawText(QRect(4, top, width() - 4, box_.RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(LegendRowText(graph_, rows_[k])));
    }
}

void TLegendList::mousePressEvent(QMouseEvent* event)
{
    grip_ = event->position().toPoint();
}

void TLegendList::mouseMoveEvent(QMouseEvent* event)
{
    if (!grip_ || !parentWidget())
        return;
    const QPoint mouse = mapToParent(event->position().toPoint());
    const TPixelPoint at = DraggedLegendPosition(box_, {mouse.x(), mouse.y()}, {grip_->x(), grip_->y()},
                                                 parentWidget()->width(), parentWidget()->height());
    box_.Left = at.X;
    box_.Top = at.Y;
    move(at.X, at.Y);
}

void TLegendList::mouseReleaseEvent(QMouseEvent*)
{
    grip_.reset();
}

void TLegendList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = LegendRowAt(box_, event->position().toPoint().y() - 1, static_cast<int>(rows_.size()));
    if (row >= 0)
        emit rowDoubleClicked(row);
}

}  // namespace truvex
