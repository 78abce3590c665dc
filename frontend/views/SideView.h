// The wall side view: a 2D sketch of the project in section (ground line,
// wall, excavation level, soil layers with their names and strengths, marks
// for restraints, external p-y curves and lateral springs, and a plan of the
// piles), drawn onto any QPainter: a window, a picture or a printer page.
//
// World coordinates: x across the wall (0 at its centre line, retained side
// to the left), Y downward with Y = depth + Ltop, Ltop a tenth of the wall
// length left above the ground. Lengths are in the project's stored length
// unit (inches for English projects, metres otherwise).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace truvex {

class TProgramData;

struct TSideViewLayer {
    double Top = 0;
    double Bottom = 0;
    QString Name;
    QString Values;
};

// What the side view draws, read from a project.
struct TSideViewModel {
    double WallLength = 0;
    double FreeHeight = 0;
    bool HasStiffness = false;  // the wall stiffness table has a row
    bool ShowSoil = false;      // generated earth pressure or p-y curves
    double BackfillSlope = 0;   // degrees
    std::vector<TSideViewLayer> Layers;
    bool ApplyRestraints = false;
    std::vector<double> RestraintDepths;
    bool ApplyExternalPY = false;
    // A plot-data file with more than one earth-pressure point was read.
    bool PressureCurvesRead = false;
    std::vector<double> ExternalPYDepths;
    bool ApplyLateralSprings = false;
    std::vector<double> SpringDepths;  // rows whose first node lies above the excavation
    double ActiveWidth = 0;
    double ResistanceWidth = 0;

    double Ltop() const { return 0.1 * WallLength; }
    double HalfThickness() const { return FreeHeight / 40; }
};

TSideViewModel SideViewModelOf(const TProgramData& project);

// The name and value line of a soil type code 1..7 from the layer's bottom
// values; an unknown code gives empty texts.
struct TSoilValues {
    double UnitWeight = 0;
    double Cohesion = 0;
    double FrictionAngle = 0;
    double Strength = 0;
};
TSideViewLayer SoilLayerText(int soilType, const TSoilValues& values);

struct TWorldRect {
    double XMin = -10;
    double XMax = 10;
    double YMin = 0;
    double YMax = 10;
    bool IsEmpty() const { return XMax - XMin == 0 || YMax - YMin == 0; }
    bool operator==(const TWorldRect&) const = default;
};

// The wall outline's extents grown by 5 %, or nothing when the stiffness
// table is empty (the view then keeps the extents it has).
std::optional<TWorldRect> SideViewBaseExtents(const TSideViewModel& model);
// The base extents widened to the aspect ratio of a w × h window.
TWorldRect FitExtents(const TWorldRect& base, int width, int height);

// The window title for the mouse at pixel row `row` of a window `height`
// pixels high: "  Depth: " and the depth with one decimal; empty while the
// extents have no height.
QString DepthReadout(const TSideViewModel& model, const TWorldRect& shown, int row, int height);

// The sketch on a window (or a picture of one) of the given size, in the
// window's colours.
void DrawSideView(QPainter& painter, const QRect& area, const TSideViewModel& model, const TWorldRect& shown,
                  const QColor& background, const QColor& foreground);
// The sketch on a printer page: black on white, inside the page's middle
// eight tenths, with the print's pen widths and positions.
void PrintSideView(QPainter& painter, const QRect& page, const TSideViewModel& model, const TWorldRect& shown);

}  // namespace truvex
