/*
 * Keeps one window per graph, keyed by the graph's address and held through a QPointer, so a
 * window that has closed and deleted itself reads as null and is built again. An existing window
 * is restored, raised and activated. A new one is registered only when its Open succeeds, and it
 * is then shown maximised.
 */
#include "PlotWindows.h"

#include "PlotForm.h"
#include "widgets/ChildFrames.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace truvex {

TPlotForm* TPlotWindows::WindowOf(const TGraphPlot& graph) const
{
    const auto found = windows_.find(&graph);
    return found == windows_.end() ? nullptr : found->second.data();
}

TPlotForm* TPlotWindows::ShowPlot(TGraphPlot& graph)
{
    if (TPlotForm* open = WindowOf(graph)) {
        // In the MDI area the form sits inside a sub-window frame, and it is that frame that gets
        // restored, shown and activated.
        QWidget* frame = area_ ? static_cast<QWidget*>(open->parentWidget()) : open;
        if (frame->isMinimized())
            frame->showNormal();
        frame->show();
        if (area_)
            area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame));
        else
            frame->activateWindow();
        frame->raise();
        return open;
    }
    auto* form = new TPlotForm(graph);
    QWidget* frame = form;
    if (area_)
        frame = AddChildFrame(*area_, form, ChildKind::View);
    if (!form->Open()) {
        if (area_)
            frame->deleteLater();
        return nullptr;
    }
    windows_[&graph] = form;
    // Opened maximised; restored, it has the size of a view.
    frame->showMaximized();
    return form;
}

void TPlotWindows::CloseAll()
{
    for (auto& [graph, form] : windows_)
        if (form)
            (area_ ? form->parentWidget() : form.data())->close();
    windows_.clear();
}

}  // namespace truvex
