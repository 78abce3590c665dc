/*
 * Holds the rules of a graph window that need no display: which curves are active on opening, the
 * legend box, the mouse readout, zooming, menu checks and dialog edits. The legend functions all
 * work on one TLegendBox. RescaleLegendBox resets the width that FitLegendBox then grows, and
 * KeepLegendInside is the last step of both placing and dragging. Zooming reads pixels through a
 * TPanelMap: rubber-band zoom turns press and release into data extents and widens narrow axes,
 * and zoom out doubles each axis around a clicked point within the full extents.
 */
#include "GraphWindowRules.h"

#include "util/MorString.h"

#include <algorithm>

namespace truvex {

void ActivateCurvesOnOpening(TGraphPlot& graph)
{
    // With 25 curves, indexes 0 to 19 end active and 20 to 24 inactive; earlier Active flags are
    // overwritten.
    for (int i = 0; i < graph.Curves.Count(); ++i)
        graph.Curves.Line(i).Active = i < kMaxActiveOnOpening;
}

std::string LegendRowText(const TGraphPlot& graph, const TLegendRow& row)
{
    return graph.Curves.Line(row.Curve).Shown ? row.Text + " *" : row.Text;
}

void FitLegendBox(TLegendBox& box, int rows, int widest, int screenPpi)
{
    // The 3 pixels are added to every height: 5 rows of 16 pixels give 83. At 96 ppi the margin is
    // 24 pixels, so a widest row of 150 gives a width of at least 174.
    box.Height = rows * box.RowHeight + 3;
    box.Width = std::max(box.Width, widest + screenPpi / 4);
}

void RescaleLegendBox(TLegendBox& box, int sizeFont, int legendFont)
{
    // With sizeFont 15 and legendFont 10 the font is 15 points and rows are 22 pixels. The max
    // keeps the font at 1 or more when the product is below 10. Resetting the width lets the next
    // fit shrink the box.
    box.FontSize = std::max(1, sizeFont * legendFont / 10);
    box.RowHeight = box.FontSize * 3 / 2;
    box.Width = 21;
}

void KeepLegendInside(TLegendBox& box, int clientWidth, int clientHeight)
{
    // The upper bound is applied first and zero last. With a client width of 300 and a box width
    // of 400, min gives -100 and max gives 0.
    box.Left = std::max(0, std::min(box.Left, clientWidth - box.Width));
    box.Top = std::max(0, std::min(box.Top, clientHeight - box.Height));
}

void PlaceLegendAtPlotCorner(TLegendBox& box, const TPixelRect& plot, int clientWidth, int clientHeight)
{
    // The box's right and bottom edges are put on the plot's right and bottom edges before the
    // client-area limits are applied.
    box.Left = plot.Right - box.Width;
    box.Top = plot.Bottom - box.Height;
    KeepLegendInside(box, clientWidth, clientHeight);
}

TPixelPoint DraggedLegendPosition(const TLegendBox& box, TPixelPoint mouse, TPixelPoint grip, int clientWidth,
                                  int clientHeight)
{
    TLegendBox moved = box;
    // Subtracting the grip keeps the pressed point under the mouse. Working on a copy leaves the
    // caller's box unchanged until it applies the returned position.
    moved.Left = mouse.X - grip.X;
    moved.Top = mouse.Y - grip.Y;
    KeepLegendInside(moved, clientWidth, clientHeight);
    return {moved.Left, moved.Top};
}

int LegendRowAt(const TLegendBox& box, int yInsideBox, int rowCount)
{
    // A zero row height is refused before it could be a divisor. With rows of 16 pixels, y 40
    // gives row 2, which is valid only when there are at least three rows.
    if (yInsideBox < 0 || box.RowHeight <= 0)
        return -1;
    const int row = yInsideBox / box.RowHeight;
    return row < rowCount ? row : -1;
}

std::string MouseReadoutTitle(const std::string& caption, const TFloatPoint& data)
{
    return caption + " X: " + FormatGeneral(data.X, 5) + " Y: " + FormatGeneral(data.Y, 5);
}

TPixelPoint ClampInto(TPixelPoint point, const TPixelRect& rect)
{
    // Ordering each pair of bounds with min and max lets a rectangle whose Left lies past its
    // Right still clamp, and keeps std::clamp's low bound no higher than its high bound.
    return {std::clamp(point.X, std::min(rect.Left, rect.Right), std::max(rect.Left, rect.Right)),
            std::clamp(point.Y, std::min(rect.Top, rect.Bottom), std::max(rect.Top, rect.Bottom))};
}

TFloatPoint ReadoutValues(const TGraphPlot& graph, const TGraphView& view, TPixelPoint mouse)
{
    // A mouse outside the plot area reads the values at the nearest edge of the plot.
    const TPixelPoint at = ClampInto(mouse, view.Layout.Plot);
    return view.ToData(graph, at.X, at.Y);
}

namespace {

// One axis of a zoom: [low, high] widened to at least a twentieth of the
// full range, centred on the selection, then shifted back inside.
void widenToMinimum(long double& low, long double& high, long double fullMin, long double fullMax)
{
    const long double fullRange = fullMax - fullMin;
    // The negated test also returns when either range is NaN. For a full range of 0 to 100, a
    // selection of 40 to 42 becomes 38.5 to 43.5. A selection of 0 to 1 first becomes -2 to 3,
    // then is shifted to 0 to 5.
    if (!(fullRange > 20 * (high - low)))
        return;
    const long double width = fullRange / 20;
    const long double centre = (low + high) / 2;
    low = centre - width / 2;
    high = centre + width / 2;
    if (low < fullMin) {
        low = fullMin;
        high = fullMin + width;
    } else if (high > fullMax) {
        high = fullMax;
        low = fullMax - width;
    }
}

// One axis of a zoom out. Reaching the full range gives it exactly, so that
// rounding never leaves a sliver of it out of sight.
void doubleAround(long double& low, long double& high, long double centre, long double fullMin, long double fullMax)
{
    const long double fullRange = fullMax - fullMin;
    const long double half = std::min(high - low, fullRange / 2);
    // half is the shown width, capped at half the full range. For a full range of 0 to 100, shown
    // 40 to 60 and centre 90: half is 20, the centre is clamped to 80, and the result is 60 to
    // 100.
    if (!(2 * half < fullRange)) {
        low = fullMin;
        high = fullMax;
        return;
    }
    centre = std::clamp(centre, fullMin + half, fullMax - half);
    low = centre - half;
    high = centre + half;
}

}  // namespace

std::optional<TExtents> RubberBandZoom(const TPanelMap& shown, const TExtents& full, TPixelPoint press,
                                       TPixelPoint release)
{
    // A band with no width or no height is refused before any extents are built. The press point
    // is read as given; only the release is clamped into the panel.
    if (release.X == press.X || release.Y == press.Y)
        return std::nullopt;
    const TPixelPoint end = ClampInto(release, shown.Rect);
    const TFloatPoint a = shown.ToData(press.X, press.Y);
    const TFloatPoint b = shown.ToData(end.X, end.Y);
    TExtents zoom;
    zoom.XMin = std::min(a.X, b.X);
    zoom.XMax = std::max(a.X, b.X);
    zoom.YMin = std::min(a.Y, b.Y);
    zoom.YMax = std::max(a.Y, b.Y);
    widenToMinimum(zoom.XMin, zoom.XMax, full.XMin, full.XMax);
    widenToMinimum(zoom.YMin, zoom.YMax, full.YMin, full.YMax);
    return zoom;
}

TExtents ZoomOut(const TExtents& shown, const TExtents& full, const TFloatPoint& centre)
{
    TExtents zoom = shown;
    doubleAround(zoom.XMin, zoom.XMax, centre.X, full.XMin, full.XMax);
    doubleAround(zoom.YMin, zoom.YMax, centre.Y, full.YMin, full.YMax);
    return zoom;
}

bool RubberBandAvailable(const TGraphPlot& graph) { return !graph.ShowThree; }

TPanelMap ZoomOutMap(const TGraphPlot& graph, const TGraphView& view)
{
    if (!graph.ShowThree)
        return view.PanelMap(graph, 0);
    // In the three-panel layout the whole plot rectangle is mapped with the first panel's extents,
    // whichever panel was clicked.
    return {view.Extents[0], view.Layout.Plot, graph.XOnTop};
}

int CheckedChoice(std::span<const TMenuChoice> choices, int value)
{
    // The first match wins, so among duplicate values the earlier item is checked.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].Value == value)
            return static_cast<int>(i);
    return -1;
}

bool AcceptableLineName(const std::string& name) { return !name.empty(); }

void ApplyLineNames(TGraphPlot& graph, const std::vector<std::string>& names)
{
    // Only as many curves as there are names are renamed. Extra names or curves are ignored, and
    // an empty list changes nothing.
    const int count = std::min(graph.Curves.Count(), static_cast<int>(names.size()));
    for (int i = 0; i < count; ++i)
        graph.Curves.Line(i).Name = names[static_cast<std::size_t>(i)];
}

std::string ActiveCurveRowText(bool active, const std::string& name)
{
    return std::string(active ? " yes : " : " no  : ") + "   " + name;
}

void FlipActiveMarks(std::vector<bool>& marks, const std::vector<int>& selected, int focused)
{
    const auto flip = [&](int row) {
        if (row >= 0 && row < static_cast<int>(marks.size()))
            marks[static_cast<std::size_t>(row)] = !marks[static_cast<std::size_t>(row)];
    };
    // With a single selection the focused row is flipped, not the selected row. The lambda skips
    // rows outside marks, such as a negative focus.
    if (selected.size() == 1) {
        flip(focused);
        return;
    }
    // A row listed twice is flipped twice and ends unchanged.
    for (const int row : selected)
        flip(row);
}

void ApplyActiveMarks(TGraphPlot& graph, const std::vector<bool>& marks)
{
    // As with names, only the shorter of curves and marks is applied; the remaining curves keep
    // their Active flag.
    const int count = std::min(graph.Curves.Count(), static_cast<int>(marks.size()));
    for (int i = 0; i < count; ++i)
        graph.Curves.Line(i).Active = marks[static_cast<std::size_t>(i)];
}

}  // namespace truvex
