// What a graph window decides without a display: which curves take part
// when it opens, the legend box (rows, size, place, dragging), the mouse
// readout in the title, rubber-band zoom and zooming out, and the small
// rules of its Plot menu and of the Legend and Active Curves dialogs. The
// window and the dialogs only wire these to their controls.
#pragma once

#include "GraphDraw.h"
#include "GraphScale.h"
#include "PltData.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace truvex {

// More curves than this are inactive when a window opens.
constexpr int kMaxActiveOnOpening = 20;

// Opening a window: every curve active, those after the twentieth inactive.
void ActivateCurvesOnOpening(TGraphPlot& graph);

// A legend row as the list shows it: " *" marks a shown curve.
std::string LegendRowText(const TGraphPlot& graph, const TLegendRow& row);

// The on-screen legend box: its size follows its rows and font.
struct TLegendBox {
    int Left = 0;
    int Top = 0;
    int Width = 21;
    int Height = 0;
    int FontSize = 11;   // points: 15 pixels on a 96 pixel-per-inch screen
    int RowHeight = 16;  // pixels
};

// Height from the rows; width grown (never shrunk) to the widest text plus
// a quarter inch. `widest` is the widest row text with " *" in pixels.
void FitLegendBox(TLegendBox& box, int rows, int widest, int screenPpi);

// The font size command: font = SizeFont * LegendFont / 10 points, rows
// 3/2 of it in pixels, width reset before it is fitted again.
void RescaleLegendBox(TLegendBox& box, int sizeFont, int legendFont);

// Moves the box inside a client area of the given size (left and top at
// least 0 wins over right and bottom at most the size).
void KeepLegendInside(TLegendBox& box, int clientWidth, int clientHeight);

// The place on opening: bottom-right corner on the plot area's, then kept
// inside the client area.
void PlaceLegendAtPlotCorner(TLegendBox& box, const TPixelRect& plot, int clientWidth, int clientHeight);

// Dragging: the box's top-left for a mouse position, given where inside the
// box it was pressed, kept within the client area.
TPixelPoint DraggedLegendPosition(const TLegendBox& box, TPixelPoint mouse, TPixelPoint grip, int clientWidth,
                                  int clientHeight);

// The legend row under a point inside the box; -1 below the last row.
int LegendRowAt(const TLegendBox& box, int yInsideBox, int rowCount);

// Window title with the mouse readout.
std::string MouseReadoutTitle(const std::string& caption, const TFloatPoint& data);

// The point clamped into a rectangle (its frame included).
TPixelPoint ClampInto(TPixelPoint point, const TPixelRect& rect);

// Data values under the mouse for the readout: clamped into the plot area
// and read through the panel under it.
TFloatPoint ReadoutValues(const TGraphPlot& graph, const TGraphView& view, TPixelPoint mouse);

// Rubber band released: the extents to show, or nothing when the band is a
// line (same x or same y pixel as the press). The release point is clamped
// into the plot area; a range narrower than 1/20 of the full range becomes
// exactly that wide, centred on the selection and kept inside the full
// range.
std::optional<TExtents> RubberBandZoom(const TPanelMap& shown, const TExtents& full, TPixelPoint press,
                                       TPixelPoint release);

// Right click at a data point: each axis's range doubles around the point
// (as centre) until the full extents are reached, and never leaves them.
TExtents ZoomOut(const TExtents& shown, const TExtents& full, const TFloatPoint& centre);

// Zooming in applies to single-panel graphs only; zooming out in the
// three-panel layout reads the click through the whole plot area with the
// first panel's extents.
bool RubberBandAvailable(const TGraphPlot& graph);
TPanelMap ZoomOutMap(const TGraphPlot& graph, const TGraphView& view);

// The marker-interval items of the Plot menu, and the font-size and
// line-width items, as (caption, value).
struct TMenuChoice {
    const char* Caption;
    int Value;
};
inline constexpr std::array<TMenuChoice, 6> kMarkerChoices = {{
    {"&Never", 0},
    {"Every &Increment", 1},
    {"Every &2 Increments", 2},
    {"Every &3 Incrments", 3},
    {"Every &5 Increments", 5},
    {"Every &10 Incements", 10},
}};
inline constexpr std::array<TMenuChoice, 6> kFontSizeChoices = {{
    {"&Default", 10},
    {"1.5 * Default", 15},
    {"2 * Default", 20},
    {"2.5 * Default", 25},
    {"3 * Default", 30},
    {"4 * Default", 40},
}};
inline constexpr std::array<TMenuChoice, 5> kLineWidthChoices = {{
    {"&Default", 1},
    {"2 * Default", 2},
    {"4 * Default", 4},
    {"6 * Default", 6},
    {"10 * Default", 10},
}};
// The item of a list that is checked for a value; -1 when none matches.
int CheckedChoice(std::span<const TMenuChoice> choices, int value);

// The Legend dialog: a name may not be empty.
constexpr const char* kEmptyLineNameMessage = "The line must have a name!";
bool AcceptableLineName(const std::string& name);
// On OK: every curve of `Curves` takes the name of its row.
void ApplyLineNames(TGraphPlot& graph, const std::vector<std::string>& names);

// The Active Curves dialog's rows: " yes : " or " no  : ", three blanks,
// the name.
std::string ActiveCurveRowText(bool active, const std::string& name);
// "Activate/Deactivate Selected" and double click: the focused row alone
// when exactly one row is selected, else every selected row.
void FlipActiveMarks(std::vector<bool>& marks, const std::vector<int>& selected, int focused);
void ApplyActiveMarks(TGraphPlot& graph, const std::vector<bool>& marks);

}  // namespace truvex
