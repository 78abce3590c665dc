// The graph windows of the main window: at most one per graph, opened
// maximised in the MDI area, brought forward when it already exists.
#pragma once

#include "results/PltData.h"

#include <QPointer>

#include <map>

class QMdiArea;

namespace truvex {

class TPlotForm;

class TPlotWindows {
public:
    // Without an MDI area the windows are top-level windows.
    explicit TPlotWindows(QMdiArea* area = nullptr) : area_(area) {}

    // The graph's window, created when it has none; null when the graph
    // cannot be scaled.
    TPlotForm* ShowPlot(TGraphPlot& graph);
    TPlotForm* WindowOf(const TGraphPlot& graph) const;
    // Before a run replaces the graphs: their windows close.
    void CloseAll();

private:
    QMdiArea* area_;
    std::map<const TGraphPlot*, QPointer<TPlotForm>> windows_;
};

}  // namespace truvex
