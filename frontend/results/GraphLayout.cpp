/*
 * Lays out a graph's plot area, soil strip and three panels on a surface in integer pixels, with
 * every margin scaled by the base text height f. Each of the three layout functions starts from
 * plotArea, moves edges for the title or the page, and then calls placeStripAndPanels. That call
 * has to come last, because the strip and the panels are cut from the plot rectangle as already
 * adjusted.
 */
#include "GraphLayout.h"

#include <cstdlib>

namespace truvex {

int BaseTextHeight(const TGraphPlot& graph, const TDrawSurface& surface)
{
    // std::abs keeps f non-negative when a height or SizeFont is negative. The division truncates:
    // a font height of 14 with SizeFont 12 gives 168/10 = 16.
    return std::abs(surface.FontHeight * graph.SizeFont / 10);
}

namespace {

// Plot area without title, soil column or panels.
TPixelRect plotArea(const TGraphPlot& graph, const TDrawSurface& s, int f)
{
    TPixelRect plot;
    // The side that carries the axis labels gets two text heights plus an eighth of an inch. The
    // opposite side gets a quarter inch plus half a text height.
    plot.Left = s.L + 2 * f + s.Px / 8 + f / 8;
    plot.Right = s.R - s.Px / 4 - f / 2;
    if (graph.XOnTop) {
        plot.Top = s.T + 2 * f + s.Py / 8 + f / 8;
        plot.Bottom = s.B - s.Py / 4 - f / 2;
    } else {
        plot.Top = s.T + f / 2 + s.Py / 4;
        plot.Bottom = s.B - 2 * f - s.Py / 8 - f / 8;
    }
    return plot;
}

// Takes `stripWidth` pixels off the right of the plot area for the soil
// column (when shown), then splits the area into panels.
void placeStripAndPanels(const TGraphPlot& graph, const TDrawSurface& s, int f, int stripWidth, TGraphLayout& layout)
{
    TPixelRect& plot = layout.Plot;
    if (graph.ShowLayers) {
        const int oldRight = plot.Right;
        plot.Right -= stripWidth;
        layout.HasSoilStrip = true;
        // The strip starts a fifth of an inch right of the shortened plot area and ends at the old
        // right edge.
        layout.SoilStrip = {plot.Right + s.Px / 5, plot.Top, oldRight, plot.Bottom};
    }
    if (graph.ShowThree) {
        // Example: a plot 900 wide with f 16 and Px 96 gives a width of (900 - 64 - 48) / 3 = 262
        // and a gap of 56. p3 runs to plot.Right, so any pixels lost to truncation go to the last
        // panel.
        const int width = (plot.Right - plot.Left - 4 * f - s.Px / 2) / 3;
        const int gap = 2 * f + s.Px / 4;
        TPixelRect& p1 = layout.Panels[0];
        TPixelRect& p2 = layout.Panels[1];
        TPixelRect& p3 = layout.Panels[2];
        p1 = {plot.Left, plot.Top, plot.Left + width, plot.Bottom};
        p2 = {p1.Right + gap, plot.Top, p1.Right + gap + width, plot.Bottom};
        p3 = {p2.Right + gap, plot.Top, plot.Right, plot.Bottom};
    }
}

}  // namespace

TGraphLayout ComputeLayout(const TGraphPlot& graph, const TDrawSurface& surface)
{
    const int f = BaseTextHeight(graph, surface);
    TGraphLayout layout;
    layout.Plot = plotArea(graph, surface, f);
    if (!graph.GraphTitle.empty()) {
        if (graph.TitleAtTop)
            layout.Plot.Top += f / 8 + f;
        else
            layout.Plot.Bottom -= f;
    }
    placeStripAndPanels(graph, surface, f, surface.Px, layout);
    return layout;
}

TGraphLayout ComputeBitmapLayout(const TGraphPlot& graph, const TDrawSurface& surface)
{
    const int f = BaseTextHeight(graph, surface);
    TGraphLayout layout;
    layout.Plot = plotArea(graph, surface, f);
    placeStripAndPanels(graph, surface, f, surface.Px / 2, layout);
    return layout;
}

TGraphLayout ComputePrintLayout(const TGraphPlot& graph, const TDrawSurface& s)
{
    const int f = BaseTextHeight(graph, s);
    TGraphLayout layout;
    TPixelRect& plot = layout.Plot;
    // The window's plot area, reaching the page's edges on the right and on
    // the side away from the x axis.
    plot = plotArea(graph, s, f);
    plot.Right = s.R;
    if (graph.XOnTop)
        plot.Bottom = s.B;
    else
        plot.Top = s.T;
    if (!graph.GraphTitle.empty()) {
        if (graph.TitleAtTop)
            plot.Top += s.Py / 4;
        else
            plot.Bottom -= s.Py / 2;
    }
    placeStripAndPanels(graph, s, f, s.Px, layout);
    return layout;
}

}  // namespace truvex
