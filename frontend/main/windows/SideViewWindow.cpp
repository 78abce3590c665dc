/*
 * Shows the side view sketch in a child window: a Print button above a canvas whose paint, resize
 * and mouse-move events this widget handles through an event filter. Each show rebuilds the model
 * from the project, takes its base extents and fits them to the canvas. A resize fits again from
 * the same base, and moving the mouse puts the depth readout in the title. Printing draws the same
 * model and shown extents on a landscape page.
 */
#include "SideViewWindow.h"

#include <QEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace truvex {

TDlgSideView::TDlgSideView(const TProgramData& project, QWidget* parent)
    : QWidget(parent), project_(project), canvas_(new QWidget(this))
{
    setWindowTitle("Side View");
    auto* print = new QPushButton("Print", this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(print, 0, Qt::AlignLeft);
    layout->addWidget(canvas_, 1);
    canvas_->setMouseTracking(true);
    canvas_->setAttribute(Qt::WA_OpaquePaintEvent);
    // The canvas's events come to eventFilter, so painting and fitting need no canvas subclass.
    canvas_->installEventFilter(this);
    connect(print, &QPushButton::clicked, this, &TDlgSideView::PrintClick);
    resize(560, 480);
}

void TDlgSideView::Activate()
{
    model_ = SideViewModelOf(project_);
    // When there are no base extents, the previous base_ is kept and the view stays where it was.
    if (const std::optional<TWorldRect> base = SideViewBaseExtents(model_))
        base_ = *base;
    Fit();
}

void TDlgSideView::Fit()
{
    shown_ = FitExtents(base_, canvas_->width(), canvas_->height());
    canvas_->update();
}

void TDlgSideView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Activate();
}

bool TDlgSideView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != canvas_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(canvas_);
        DrawSideView(painter, canvas_->rect(), model_, shown_, palette().color(QPalette::Base),
                     palette().color(QPalette::Text));
        return true;
    }
    case QEvent::Resize: Fit(); break;
    case QEvent::MouseMove: {
        const QString title = DepthReadout(model_, shown_, static_cast<QMouseEvent*>(event)->position().toPoint().y(),
                                           canvas_->height());
        // An empty readout keeps the last title.
        if (!title.isEmpty())
            setWindowTitle(title);
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void TDlgSideView::PrintTo(QPrinter& printer) const
{
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName("Soil-Pile Profile");
    QPainter painter(&printer);
    // The window's font at the printer's resolution, sized in pixels.
    QFont font = this->font();
    // Example: a 13-pixel font on a 96 dpi screen with a 1200 dpi printer gives 13 × 1200 / 96 =
    // 162 pixels in integer arithmetic; max keeps the size at least 1.
    font.setPixelSize(std::max(1, QFontInfo(this->font()).pixelSize() * printer.resolution() / logicalDpiY()));
    painter.setFont(font);
    PrintSideView(painter, painter.viewport(), model_, shown_);
}

void TDlgSideView::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

}  // namespace truvex
