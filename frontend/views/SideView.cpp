/*
 * Turns a project into a TSideViewModel of depths, texts and flags, then paints that model as a 2D
 * section through one shared painter class. SideViewModelOf reads the input tables,
 * SideViewBaseExtents and FitExtents give the world rectangle shown, and DepthReadout maps a mouse
 * row back to a depth. DrawSideView and PrintSideView each fill a Layout with their own
 * world-to-device mappings, pen widths and fixed positions, then hand it with the model to
 * SideViewPainter. The painter only keeps references, so the layout and model must outlive its
 * Paint call.
 */
#include "SideView.h"

#include "entry/ProjectTables.h"
#include "entry/Units.h"
#include "project/ProgramData.h"
#include "project/ProjectFormat.h"
#include "util/MorString.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace truvex {

namespace {

// Approximates π/180; used only to take the tangent of the backfill slope.
constexpr double DegreesToRadians = 0.0174533;

QString Num(double value) { return QString::fromStdString(FormatNumber(value)); }

TSoilValues BottomValues(int soilType, const TGridTable& parameters)
{
    // The bottom of the layer is the parameter table's second row; the
    // columns follow the soil type's table.
    TSoilValues values;
    const int row = 1;
    // A table with fewer than two rows leaves every value at 0.
    if (parameters.RowCount() <= row)
        return values;
    // A column the table lacks reads as 0, so a short row never reads past the table.
    const auto at = [&](int column) {
        return column < parameters.ColumnCount() ? static_cast<double>(parameters.Cell(column, row).GetFloat()) : 0.0;
    };
    values.UnitWeight = at(0);
    // Column 0 is always unit weight; for example type 5 (silt) takes friction angle from column 1
    // and cohesion from column 2, and codes outside 1..7 keep only the unit weight.
    switch (soilType) {
    case 1: case 2: case 3: values.Cohesion = at(1); break;
    case 4: values.FrictionAngle = at(1); break;
    case 5: values.FrictionAngle = at(1); values.Cohesion = at(2); break;
    case 6: case 7: values.Strength = at(1); break;
    default: break;
    }
    return values;
}

// Everything that differs between the window and the printed page.
struct Layout {
    QRect area;
    std::function<double(double x)> column;  // world x to device x
    std::function<double(double y)> row;     // world Y to device y
    double left = 0;
    double right = 0;
    double middle = 0;
    // Pen widths in device units; the window keeps these defaults, while the print sets much wider
    // ones for the printer's resolution.
    int linePen = 1;
    int markPen = 2;
    int springPen = 5;
    int circlePen = 2;
    double slopeEndX = 0;          // the sloped ground line ends here
    double strokeX = 0;            // first ground stroke, before the k steps
    double strokeLength = 0;
    double strokeStep = 0;
    double strokeDrop = 0;
    // When false, external p-y marks appear only if ApplyExternalPY is set; the print clears it.
    bool pressureCurvesShowMarks = true;
    double planX = 0;              // world centre of the first plan circle
    double planY = 0;
    // World distance between successive plan circle centres along Y.
    double planStep = 0;
    double planRadius = 0;         // world units
    // Device y of the top of the "top view" and "side view" labels.
    double labelRow = 0;
    QColor background;
    QColor foreground;
};

class SideViewPainter {
public:
    SideViewPainter(QPainter& painter, const Layout& layout, const TSideViewModel& model)
        : p_(painter), l_(layout), m_(model) {}

    // The save/restore pair hands the caller's pen and brush back unchanged. The background fill
    // comes first so everything lands on it, and the line pen is set again after PaintWall because
    // PaintWall sets its own pen.
    void Paint()
    {
        p_.save();
        p_.fillRect(l_.area, l_.background);
        SetPen(l_.linePen);
        if (m_.ShowSoil)
            PaintSoil();
        PaintWall();
        SetPen(l_.linePen);
        // Ground line on the retained (left) half at depth 0, excavation line on the right half at
        // the free height.
        HLine(l_.left, l_.middle, Depth(0));
        HLine(l_.middle, l_.right, Depth(m_.FreeHeight));
        PaintRestraints();
        PaintExternalCurves();
        PaintSprings();
        PaintPlan();
        p_.restore();
    }

private:
    // World Y is depth plus Ltop; for example WallLength 400 gives Ltop 40, so depth 100 maps to Y
    // 140.
    double Depth(double depth) const { return l_.row(depth + m_.Ltop()); }
    // Device x at a fraction of the area's width, so the marks keep their place whatever the world
    // extents.
    double X(double fraction) const { return l_.area.left() + fraction * l_.area.width(); }

    void SetPen(int width)
    {
        QPen pen(l_.foreground);
        pen.setWidth(width);
        p_.setPen(pen);
    }
    void Line(double x1, double y1, double x2, double y2) { p_.drawLine(QLineF(x1, y1, x2, y2)); }
    void HLine(double x1, double x2, double y) { Line(x1, y, x2, y); }

    void PaintSoil()
    {
        if (m_.Layers.empty())
            return;
        PaintGround(Depth(0));
        const QFontMetricsF metrics(p_.font());
        for (const TSideViewLayer& layer : m_.Layers) {
            // A layer above the excavation exists only on the retained side.
            HLine(l_.left, layer.Bottom >= m_.FreeHeight ? l_.right : l_.middle, Depth(layer.Bottom));
            const double top = Depth(layer.Top);
            // The layer name sits just below the layer's top line, and its value text one line
            // lower.
            p_.drawText(QPointF(l_.left, top + metrics.ascent()), layer.Name);
            p_.drawText(QPointF(l_.left, top + metrics.height() + metrics.ascent()), layer.Values);
        }
    }

    void PaintGround(double groundRow)
    {
        HLine(l_.left, l_.middle, groundRow);
        if (m_.BackfillSlope > 0) {
            // Rising from the wall into the backfill at the slope's angle.
            const double run = l_.middle - l_.slopeEndX;
            // Device y grows downward, so the line rises by subtracting; for example a 30° slope
            // over a 200 px run climbs about 115 px.
            Line(l_.middle, groundRow, l_.slopeEndX, groundRow - run * std::tan(m_.BackfillSlope * DegreesToRadians));
        } else {
            // A level backfill gets five short hatch strokes instead; in the window they start at
            // 120, 140 … 200 px from the left, each 15 px long and dropping 5 px.
            for (int k = 1; k <= 5; ++k) {
                const double x = l_.strokeX + l_.strokeStep * k;
                Line(x, groundRow, x + l_.strokeLength, groundRow + l_.strokeDrop);
            }
        }
    }

    void PaintWall()
    {
        // Half thickness is FreeHeight / 40; for example a free height of 200 draws a wall 10
        // units wide, from depth 0 to depth WallLength.
        const double a = m_.HalfThickness();
        const double top = m_.Ltop();
        const double bottom = m_.WallLength + m_.Ltop();
        const QPolygonF outline({QPointF(l_.column(-a), l_.row(top)), QPointF(l_.column(a), l_.row(top)),
                                 QPointF(l_.column(a), l_.row(bottom)), QPointF(l_.column(-a), l_.row(bottom))});
        p_.setPen(l_.foreground);
        p_.setBrush(l_.foreground);
        p_.drawPolygon(outline);
        // The brush is cleared so later drawing stays unfilled.
        p_.setBrush(Qt::NoBrush);
    }

    void PaintRestraints()
    {
        if (!m_.ApplyRestraints)
            return;
        SetPen(l_.markPen);
        // Each restraint is drawn as three lines from the wall centre to 52 % of the width, the
        // outer two spread by 1 % of the width at the far end.
        const double tip = X(0.52);
        const double head = 0.01 * l_.area.width();
        for (double depth : m_.RestraintDepths) {
            const double y = Depth(depth);
            Line(l_.middle, y, tip, y);
            Line(l_.middle, y, tip, y - head);
            Line(l_.middle, y, tip, y + head);
        }
    }

    void PaintExternalCurves()
    {
        // Drawn when external curves are applied, or in the window when a plot file with several
        // pressure points was read.
        if (!m_.ApplyExternalPY && !(l_.pressureCurvesShowMarks && m_.PressureCurvesRead))
            return;
        SetPen(l_.markPen);
        const double head = 0.01 * l_.area.width();
        for (double depth : m_.ExternalPYDepths) {
            const double y = Depth(depth);
            // A line from the wall to 45 %, then a separate leftward arrow from 43 % to 38 % with
            // its head at 38 %.
            HLine(l_.middle, X(0.45), y);
            HLine(X(0.43), X(0.38), y);
            Line(X(0.38), y, X(0.40), y - head);
            Line(X(0.38), y, X(0.40), y + head);
        }
    }

    void PaintSprings()
    {
        if (!m_.ApplyLateralSprings)
            return;
        SetPen(l_.springPen);
        // SpringDepths already holds only depths above the excavation, filtered when the model was
        // built.
        for (double depth : m_.SpringDepths)
            HLine(l_.middle, X(0.6), Depth(depth));
    }

    void PaintPlan()
    {
        if (!(m_.ActiveWidth > 0 && m_.ResistanceWidth > 0))
            return;
        SetPen(l_.circlePen);
        p_.setBrush(Qt::white);
        // The world radius is turned into a device length as the difference of two mapped columns;
        // abs keeps it positive whatever the mapping's direction.
        const double radius = std::abs(l_.column(l_.planRadius) - l_.column(0));
        for (int k = 0; k < 5; ++k)
            p_.drawEllipse(QPointF(l_.column(l_.planX), l_.row(l_.planY + l_.planStep * k)), radius, radius);
        p_.setBrush(Qt::NoBrush);
        const double ascent = QFontMetricsF(p_.font()).ascent();
        // The top-view label is pulled left by a tenth of the width so it starts before the
        // circles' centre.
        p_.drawText(QPointF(l_.column(l_.planX) - 0.1 * l_.area.width(), l_.labelRow + ascent), "top view");
        p_.drawText(QPointF(l_.middle, l_.labelRow + ascent), "side view");
    }

    QPainter& p_;
    const Layout& l_;
    const TSideViewModel& m_;
};

}  // namespace

// Top and Bottom come back as 0; the caller fills them in.
TSideViewLayer SoilLayerText(int soilType, const TSoilValues& v)
{
    const QString gamma = "; gamma= " + Num(v.UnitWeight);
    switch (soilType) {
    case 1: return {0, 0, "Soft clay", "c= " + Num(v.Cohesion) + gamma};
    case 2: return {0, 0, "Stiff clay w/free water", "c= " + Num(v.Cohesion) + gamma};
    case 3: return {0, 0, "Stiff clay w/o free water", "c= " + Num(v.Cohesion) + gamma};
    case 4: return {0, 0, "Sand", QString::fromUtf8("ø= ") + Num(v.FrictionAngle) + gamma};
    case 5:
        return {0, 0, "Silt",
                QString::fromUtf8("ø= ") + Num(v.FrictionAngle) + "; c= " + Num(v.Cohesion) + gamma};
    case 6: return {0, 0, "Rock", "compressive strength= " + Num(v.Strength) + gamma};
    case 7: return {0, 0, "Weak Rock", "compressive strength= " + Num(v.Strength) + gamma};
    default: return {};
    }
}

TSideViewModel SideViewModelOf(const TProgramData& project)
{
    const TInputTables& tables = project.Tables();
    TSideViewModel m;
    const double increment = static_cast<double>(project.IncrementLength);
    // Wall length is the increment count times the increment length; for example 40 increments of
    // 12 give 480.
    m.WallLength = project.IncrementCount * increment;
    m.FreeHeight = static_cast<double>(project.FreeHeight);
    m.HasStiffness = tables.Stiffness().RowCount() > 0;
    // Soil is drawn only when earth pressure or p-y curves are generated (code 2).
    m.ShowSoil = project.EarthPressureCode == 2 || project.PYCurveCode == 2;
    m.BackfillSlope = static_cast<double>(project.BackfillSlope);

    const TGridTable& soil = tables.SoilLayers();
    // Bottom depths of English projects are scaled by format::FeetToInches so they share the other
    // lengths' unit; other units pass unchanged.
    const double depthFactor = project.Units() == UnitsEnglish ? format::FeetToInches : 1;
    // Each layer's top is the previous layer's bottom; the first starts at 0.
    double top = 0;
    for (int row = 0; row < soil.RowCount(); ++row) {
        using enum SoilLayerColumn;
        const int soilType = soil.Cell(SoilType, row).GetInt();
        TSideViewLayer layer = SoilLayerText(soilType, BottomValues(soilType, soil.Cell(Parameters, row).GetTable()));
        layer.Top = top;
        layer.Bottom = static_cast<double>(soil.Cell(BottomDepth, row).GetFloat()) * depthFactor;
        top = layer.Bottom;
        m.Layers.push_back(layer);
    }

    m.ApplyRestraints = project.ApplyRestraints;
    const TGridTable& restraints = tables.Restraints();
    for (int row = 0; row < restraints.RowCount(); ++row)
        m.RestraintDepths.push_back(restraints.Cell(RestraintColumn::Node, row).GetInt() * increment);

    m.ApplyExternalPY = project.ApplyExternalPY;
    m.PressureCurvesRead = project.Results.LargestPressureCount > 1;
    const TGridTable& curves = tables.ExternalPYCurves();
    for (int row = 0; row < curves.RowCount(); ++row)
        m.ExternalPYDepths.push_back(curves.Cell(ExternalPYColumn::Node, row).GetInt() * increment);

    m.ApplyLateralSprings = project.ApplyLateralSprings;
    const TGridTable& springs = tables.Springs();
    for (int row = 0; row < springs.RowCount(); ++row) {
        const double depth = springs.Cell(SpringColumn::FromNode, row).GetInt() * increment;
        // Only springs whose first node lies strictly above the free height are kept.
        if (depth < m.FreeHeight)
            m.SpringDepths.push_back(depth);
    }
    m.ActiveWidth = static_cast<double>(project.ActiveWidth);
    m.ResistanceWidth = static_cast<double>(project.ResistanceWidth);
    return m;
}

// Starting the rectangle at 0 keeps the origin inside it, so the later 5 % growth and FitExtents'
// scaling about 0 stay around the wall. For example WallLength 400 and FreeHeight 200 give X
// −5.25..5.25 and Y 0..462.
std::optional<TWorldRect> SideViewBaseExtents(const TSideViewModel& model)
{
    if (!model.HasStiffness)
        return std::nullopt;
    const double a = model.HalfThickness();
    TWorldRect r{0, 0, 0, 0};
    for (double x : {-a, a}) {
        r.XMin = std::min(r.XMin, x);
        r.XMax = std::max(r.XMax, x);
    }
    for (double y : {model.Ltop(), model.WallLength + model.Ltop()}) {
        r.YMin = std::min(r.YMin, y);
        r.YMax = std::max(r.YMax, y);
    }
    return TWorldRect{r.XMin * 1.05, r.XMax * 1.05, r.YMin * 1.05, r.YMax * 1.05};
}

TWorldRect FitExtents(const TWorldRect& base, int width, int height)
{
    if (base.IsEmpty() || width <= 0 || height <= 0)
        return base;
    // r is the window's aspect over the world's; for example an 800 × 600 window over X
    // −5.25..5.25, Y 0..462 gives r ≈ 58.7, so X widens to about ±308 while Y stays.
    const double r = (double(width) / height) / ((base.XMax - base.XMin) / (base.YMax - base.YMin));
    TWorldRect shown = base;
    if (r >= 1) {
        shown.XMin *= r;
        shown.XMax *= r;
    } else {
        // With r below 1 the window is relatively taller, so Y grows by 1/r, again about 0.
        shown.YMin /= r;
        shown.YMax /= r;
    }
    return shown;
}

QString DepthReadout(const TSideViewModel& model, const TWorldRect& shown, int row, int height)
{
    if (shown.IsEmpty() || height <= 0)
        return {};
    // Pixel rows map linearly onto Y; for example Y 0..462 over 462 rows puts row 100 at Y 100,
    // which less Ltop 40 reads as depth 60.0.
    const double y = shown.YMin + row * (shown.YMax - shown.YMin) / height;
    double depth = y - model.Ltop();
    if (std::abs(depth) < 0.05)
        depth = 0;  // never "-0.0" just above the ground line
    return "  Depth: " + QString::number(depth, 'f', 1);
}

void DrawSideView(QPainter& painter, const QRect& area, const TSideViewModel& model, const TWorldRect& shown,
                  const QColor& background, const QColor& foreground)
{
    if (shown.IsEmpty() || area.isEmpty())
        return;
    const double w = area.width();
    const double h = area.height();
    Layout l;
    l.area = area;
    // Window columns and rows are rounded to whole pixels and fill the whole area.
    l.column = [=](double x) { return area.left() + std::round(w * (x - shown.XMin) / (shown.XMax - shown.XMin)); };
    l.row = [=](double y) { return area.top() + std::round(h * (y - shown.YMin) / (shown.YMax - shown.YMin)); };
    l.left = area.left();
    l.right = area.left() + w;
    l.middle = area.left() + w / 2;
    l.slopeEndX = area.left() + std::round(w / 4);
    l.strokeX = area.left() + 100;
    l.strokeLength = 15;
    l.strokeStep = 20;
    l.strokeDrop = 5;
    // The plan's centre is fixed at world (400, 70), with circles two active widths apart.
    l.planX = 400;
    l.planY = 70;
    l.planStep = 2 * model.ActiveWidth;
    l.planRadius = model.ResistanceWidth;
    l.labelRow = area.top() + 5;
    l.background = background;
    l.foreground = foreground;
    SideViewPainter(painter, l, model).Paint();
}

void PrintSideView(QPainter& painter, const QRect& page, const TSideViewModel& model, const TWorldRect& shown)
{
    if (shown.IsEmpty() || page.isEmpty())
        return;
    const double w = page.width();
    const double h = page.height();
    Layout l;
    l.area = page;
    // Print coordinates keep a tenth of the page as margin on each side and are not rounded.
    l.column = [=](double x) { return page.left() + 0.1 * w + 0.8 * w * (x - shown.XMin) / (shown.XMax - shown.XMin); };
    l.row = [=](double y) { return page.top() + 0.1 * h + 0.8 * h * (y - shown.YMin) / (shown.YMax - shown.YMin); };
    l.left = page.left() + 0.1 * w;
    l.right = page.left() + 0.9 * w;
    l.middle = page.left() + 0.5 * w;
    l.linePen = 12;
    l.markPen = 15;
    l.springPen = 35;
    l.circlePen = 12;
    l.slopeEndX = page.left() + 0.2 * w;
    l.strokeX = page.left() + 0.35 * h;
    l.strokeLength = 0.015 * h;
    l.strokeStep = 50;
    l.strokeDrop = 70;
    l.pressureCurvesShowMarks = false;
    // On paper the plan's position scales with the wall length and its spacing and radius are five
    // times the window's, so it stays in proportion to the wall.
    l.planX = 16 * model.WallLength;
    l.planY = 4 * model.WallLength;
    l.planStep = 10 * model.ActiveWidth;
    l.planRadius = 5 * model.ResistanceWidth;
    l.labelRow = page.top() + 0.1 * h;
    l.background = Qt::white;
    l.foreground = Qt::black;
    SideViewPainter(painter, l, model).Paint();
}

}  // namespace truvex
