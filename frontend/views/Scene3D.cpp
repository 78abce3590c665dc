/*
 * Builds a 3D scene of a retaining-wall model from the project's input tables and a deflection
 * graph, then turns any scene list into triangles and outline segments. ModelDimsOf first derives
 * the model's sizes in model units from project fields and the soil and surcharge tables.
 * BuildScene hands those sizes to SceneBuilder, which appends solids, pyramids, arrows, curved
 * arrows and lines to the scene's soil and wall lists for each part that both an option and a
 * project flag switch on. MeshOf then walks one list and MeshBuilder expands each entry into
 * triangles and segments. Depth runs downward as negative z, so a depth d lies at z = -d; the
 * retained side is negative x.
 */
#include "Scene3D.h"

#include "entry/ProjectTables.h"
#include "project/ProgramData.h"
#include "results/PltData.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace truvex {

namespace {

// The modules are numbered 0 to 19: modules 0 to 9 lie on the negative y side and modules 10 to 19
// on the positive side.
constexpr int ModuleCount = 20;
constexpr int ModulesEachSide = ModuleCount / 2;
constexpr double Pi = 3.14159265358979323846;
// More anchors than this on one side of a row would lie far outside the
// model; a tiny spacing must not make the scene endless.
constexpr int MaxAnchorsEachSide = 1000;

// Colours are red, green, blue, alpha.
const Rgba Orange{1, 0.5f, 0, 1};
const Rgba Blue{0, 0, 1, 1};
const Rgba Green{0, 1, 0, 1};
const Rgba Red{1, 0, 0, 1};
// The filled undeformed wall gets the brighter outline; the dimmer one marks the unfilled
// undeformed outline drawn over a deflected wall.
const Rgba WallOutlineColour{0.9f, 0.9f, 0, 1};
const Rgba UndeformedOutlineColour{0.75f, 0.75f, 0, 1};
const Rgba WallCentreColour{0.25f, 0.25f, 0.25f, 1};
const Rgba WallSideColour{0.75f, 0.75f, 0.75f, 1};
const Rgba SpringFill{0.5f, 0.5f, 0.5f, 1};
const Rgba TiebackFill{0.5f, 0.75f, 0.75f, 1};

// The colour is taken by value, so the shared constants keep their alpha.
Rgba WithAlpha(Rgba colour, float alpha)
{
    colour.a = alpha;
    return colour;
}

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// A zero-length vector becomes +x instead of dividing by zero, so coincident deflection nodes
// still get a direction.
Vec3 Unit(Vec3 a)
{
    const double length = Length(a);
    return length > 0 ? a * (1 / length) : Vec3{1, 0, 0};
}

// An axis-aligned box.
TSolid Box(Part part, double x0, double x1, double y0, double y1, double zBottom, double zTop, Rgba fill, Rgba outline)
{
    // Corners 0-3 are the bottom ring and corners 4-7 the top ring in the same order, so corner i
    // and corner i + 4 share an edge; MeshBuilder::Solid and SlopeFirstLayer rely on this order.
    TSolid s;
    s.part = part;
    s.corners = {Vec3{x0, y0, zBottom}, {x1, y0, zBottom}, {x1, y1, zBottom}, {x0, y1, zBottom},
                 {x0, y0, zTop},        {x1, y0, zTop},    {x1, y1, zTop},    {x0, y1, zTop}};
    s.fill = fill;
    s.outline = outline;
    return s;
}

// A box of square or rectangular section along `direction` (in the x-z
// plane) from `start`: `across` wide in y, `thick` wide in the x-z plane.
TSolid Bar(Part part, Vec3 start, Vec3 direction, double length, double across, double thick, Rgba fill)
{
    // The normal is `direction` turned a quarter turn in the x-z plane: (1, 0, 0) gives (0, 0, 1).
    // It is as long as `direction`, so `thick` comes out true only for a unit direction, which
    // Tiebacks passes.
    const Vec3 normal{-direction.z, 0, direction.x};
    const Vec3 end = start + direction * length;
    const auto corner = [&](Vec3 at, double side, double up) {
        return at + Vec3{0, side * across / 2, 0} + normal * (up * thick / 2);
    };
    TSolid s;
    s.part = part;
    // Same ring order as Box: start and end on one edge, bottom side (up = -1) first.
    s.corners = {corner(start, -1, -1), corner(end, -1, -1), corner(end, 1, -1), corner(start, 1, -1),
                 corner(start, -1, 1),  corner(end, -1, 1),  corner(end, 1, 1),  corner(start, 1, 1)};
    s.fill = fill;
    s.outline = Orange;
    return s;
}

// Model units per stored unit of the "L" and "L1" columns.
struct Conversion {
    double length = 1;       // inches or metres
    double smallLength = 1;  // inches or millimetres
    // The side of a square of that area in model units; a zero or negative area gives 0 so sqrt
    // never sees a negative value. For example, 400 with units 2 gives 20 · 0.001 = 0.02.
    double AreaSide(double area) const
    {
        if (area <= 0)
            return 0;
        return std::sqrt(area) * smallLength;
    }
};

Conversion ConversionOf(const TProgramData& project)
{
    // Units 1 divides both lengths by 12, units 2 keeps lengths and turns small lengths by 1/1000,
    // and any other value leaves both as stored.
    switch (project.Units()) {
    case 1: return {1.0 / 12, 1.0 / 12};
    case 2: return {1, 1.0 / 1000};
    default: return {1, 1};
    }
}

// Abbreviated templates, so any column enum a table accepts can be passed.
double Float(const TGridTable& table, auto column, int row) { return static_cast<double>(table.Cell(column, row).GetFloat()); }
int Int(const TGridTable& table, auto column, int row) { return table.Cell(column, row).GetInt(); }

// The rows of a node-range table with their node ranges: a row that
// interpolates takes its last node from the next row, which is then not
// used on its own. Nodes are kept on the wall.
struct NodeRange {
    int row;
    int first;
    int last;
};

// Example: rows (interpolation 2, from 3, to 5) and (interpolation 1, from 5, to 9) give one range
// {row 0, 3, 9}, and row 1 is skipped. An interpolating last row has no next row and keeps its own
// To. Both ends are clamped to 0..nodeCount; a range with first > last adds nothing in the
// callers' loops.
template <typename Column>
std::vector<NodeRange> NodeRanges(const TGridTable& table, Column interpolation, Column from, Column to, int nodeCount)
{
    std::vector<NodeRange> ranges;
    for (int row = 0; row < table.RowCount(); ++row) {
        int last = Int(table, to, row);
        const bool interpolates = Int(table, interpolation, row) > 1 && row + 1 < table.RowCount();
        if (interpolates)
            last = Int(table, to, row + 1);
        ranges.push_back({row, std::clamp(Int(table, from, row), 0, nodeCount), std::clamp(last, 0, nodeCount)});
        if (interpolates)
            ++row;
    }
    return ranges;
}

double ModuleCentre(int module)
{
    // Centres in module widths: modules 0-9 give -0.5 to -9.5, and modules 10-19 give +0.5 to
    // +9.5; for example, module 12 gives i = 2 and a centre of 2.5.
    const int i = module % ModulesEachSide;
    return (module < ModulesEachSide ? -1 : 1) * (i + 0.5);
}

// y = 0 and the module edges ±(i + 1)·Wa.
std::vector<double> ModuleEdges(double wa)
{
    // 21 values in the order 0, -wa, wa, -2wa, 2wa, up to ±10wa.
    std::vector<double> edges{0};
    for (int i = 0; i < ModulesEachSide; ++i) {
        edges.push_back(-(i + 1) * wa);
        edges.push_back((i + 1) * wa);
    }
    return edges;
}

// Keeps references to the project, its tables, the deflection graph, the sizes and the options, so
// it must not outlive them. It fills scene_ in the order Build calls its steps.
class SceneBuilder {
public:
    SceneBuilder(const TProgramData& project, const TGraphPlot& deflection, const TModelDims& dims,
                 const TSceneOptions& options)
        : p_(project), t_(project.Tables()), def_(deflection), d_(dims), o_(options), c_(ConversionOf(project))
    {
    }

    TScene Build()
    {
        // Soil is drawn only when the project generates p-y curves.
        if (o_.SoilLayers && p_.GeneratePYCurves != 0)
            SoilLayers();
        if (o_.WaterLevel)
            Water();
        if (o_.Wall) {
            // With the deformed shape, the deflected wall is filled, and the undeformed wall may
            // be added as edges only. Otherwise the undeformed wall itself is filled.
            if (o_.DeformedShape) {
                DeflectedWall();
                if (o_.UndeformedModel)
                    UndeformedWall(false);
            } else {
                UndeformedWall(true);
            }
        }
        if (o_.LateralSprings && p_.ApplyLateralSprings)
            Springs();
        if (o_.ConcentratedLoads && p_.ApplyConcentratedLoads)
            ConcentratedLoads();
        if (o_.BoundaryConditions && p_.ApplyRestraints)
            BoundaryConditions();
        if (o_.TieBacks && p_.ApplyTiebacks)
            Tiebacks();
        if (o_.UniformLoad && p_.UniformSurcharge > 0)
            UniformLoad();
        if (o_.AdditionalSurcharge)
            Surcharges();
        // scene_ is moved out, so each builder serves one Build, as BuildScene uses it.
        return std::move(scene_);
    }

private:
    // The soil spans x from -Span to Span. Across equals ten module widths, the same y reach as
    // the outermost module edges.
    double Span() const { return 2 * d_.HalfSpan; }
    double Across() const { return 10 * d_.ModuleWidth; }

    void SoilBox(int layer, double x0, double x1, double top, double bottom)
    {
        // Depths are positive downward, so the box runs from z = -bottom up to z = -top. The layer
        // index is kept so SlopeFirstLayer can find the box.
        TSolid s = Box(Part::Soil, x0, x1, -Across(), Across(), -bottom, -top, WithAlpha(LayerColour(layer), 0.5f),
                       LayerColour(layer));
        s.layer = layer;
        scene_.soil.solids.push_back(s);
    }
    // The retained side stops at the wall's back face, and the excavated side starts at its front
    // face.
    void Retained(int layer, double top, double bottom) { SoilBox(layer, -Span(), -d_.Thickness / 2, top, bottom); }
    void Excavated(int layer, double top, double bottom) { SoilBox(layer, d_.Thickness / 2, Span(), top, bottom); }
    void FullWidth(int layer, double top, double bottom) { SoilBox(layer, -Span(), Span(), top, bottom); }

    // Both sides from `top` down to `bottom`, the wall tip cutting them.
    void BelowExcavation(int layer, double top, double bottom)
    {
        // Example with the tip at 10: a layer from 8 to 14 gives both sides from 8 to 10 and one
        // full-width box from 10 to 14.
        const double tip = d_.WallLength;
        if (bottom < tip) {
            Retained(layer, top, bottom);
            Excavated(layer, top, bottom);
        } else if (top <= tip) {
            Retained(layer, top, tip);
            Excavated(layer, top, tip);
            FullWidth(layer, tip, bottom);
        } else {
            FullWidth(layer, top, bottom);
        }
    }

    void SoilLayers()
    {
        const TGridTable& layers = t_.SoilLayers();
        // Above the free height, only the retained side holds soil. Example with h = 3: a layer
        // from 0 to 2 is retained only; a layer from 2 to 5 is retained from 2 to 3 and then
        // handled by BelowExcavation from 3 to 5.
        const double h = d_.FreeHeight;
        double top = 0;
        for (int k = 0; k < layers.RowCount(); ++k) {
            const double bottom = Float(layers, SoilLayerColumn::BottomDepth, k);
            if (bottom <= h) {
                Retained(k, top, bottom);
            } else if (top < h) {
                Retained(k, top, h);
                BelowExcavation(k, h, bottom);
            } else {
                BelowExcavation(k, top, bottom);
            }
            // The slope is applied as soon as layer 0's boxes exist, so only those can match in
            // SlopeFirstLayer.
            if (k == 0 && p_.BackfillSlope > 0)
                SlopeFirstLayer();
            top = bottom;
        }
    }

    // The first layer's retained box above the excavation rises from the
    // wall face to the far edge at the backfill slope.
    void SlopeFirstLayer()
    {
        // This matches only layer 0's retained box that starts at the surface (every x ≤ 0, top at
        // z = 0), and the return stops after the first match. Example: a 20° slope with Span 25
        // raises the far top edge by about 0.364 · 25 = 9.1.
        for (TSolid& s : scene_.soil.solids) {
            if (s.layer != 0 || s.XMax() > 0 || s.ZMax() != 0)
                continue;
            const double rise = std::tan(static_cast<double>(p_.BackfillSlope) * 3.1416 / 180) * Span();
            for (int corner : {4, 7})  // the top corners at x = -2D
                s.corners[corner].z = rise;
            return;
        }
    }

    void Water()
    {
        // Pyramids are four increments wide and high. The x step spreads five of them over the
        // side's width, less v at each end.
        const double wa = d_.ModuleWidth;
        const double v = 4 * d_.Increment;
        for (bool backfill : {true, false}) {
            const double depth = static_cast<double>(backfill ? p_.WaterDepthBackfill : p_.WaterDepthExcavation) *
                                 c_.length;
            const double x0 = backfill ? -Span() : 0;
            const double x1 = backfill ? 0 : Span();
            // The water surface is a box of zero height at the water depth; its side faces are
            // dropped later by MeshBuilder::Quad.
            TSolid plane = Box(Part::Water, x0, x1, -Across(), Across(), -depth, -depth, WithAlpha(Blue, 0.75f), Blue);
            scene_.soil.solids.push_back(plane);
            const double xStart = backfill ? -Span() + v : v;
            const double xStep = (Span() - 2 * v) / 4;
            const double yStep = 5 * wa - v;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    scene_.soil.pyramids.push_back({Vec3{xStart + i * xStep, -Across() + v + j * yStep, -depth}, v, v,
                                                    WithAlpha(Blue, backfill ? 0.5f : 0.75f), Blue});
        }
    }

    // The y ranges of a module's strips: the pile in the middle, the rest
    // of the module width on either side.
    std::vector<std::pair<double, double>> Strips(int module) const
    {
        // The pile strip is min(PileWidth, ModuleWidth) wide and comes first, so callers colour
        // the first strip as the centre. Example with ModuleWidth 2 and PileWidth 0.5 for module
        // 10 (centre 1): the strips are 0.75 to 1.25, 0 to 0.75, and 1.25 to 2.
        const double centre = ModuleCentre(module) * d_.ModuleWidth;
        const double pile = std::min(d_.PileWidth, d_.ModuleWidth) / 2;
        const double half = d_.ModuleWidth / 2;
        std::vector<std::pair<double, double>> strips{{centre - pile, centre + pile}};
        if (half > pile) {
            strips.emplace_back(centre - half, centre - pile);
            strips.emplace_back(centre + pile, centre + half);
        }
        return strips;
    }

    void UndeformedWall(bool filled)
    {
        const double half = d_.Thickness / 2;
        for (int module = 0; module < ModuleCount; ++module) {
            bool centre = true;
            for (auto [y0, y1] : Strips(module)) {
                // When unfilled, the solid is drawn by MeshBuilder as its twelve edges only.
                TSolid s = Box(filled ? Part::Wall : Part::WallOutline, -half, half, y0, y1, -d_.WallLength, 0,
                               centre ? WallCentreColour : WallSideColour,
                               filled ? WallOutlineColour : UndeformedOutlineColour);
                s.filled = filled;
                scene_.wall.solids.push_back(s);
                centre = false;
            }
        }
    }

    void DeflectedWall()
    {
        // Only the first curve is drawn. Its point n is taken as node n, Increment below the top
        // per step, and its X is scaled by DeformedFactor.
        if (def_.Curves.Count() == 0)
            return;
        const TLine& curve = def_.Curves.Line(0);
        // The segment count is limited by both the node count and the curve's points, so nodes[]
        // is never indexed past the curve.
        const int segments = std::min(d_.IncrementCount, curve.PointCount() - 1);
        if (segments < 1)
            return;
        // The centre line's nodes and, at each node, the unit normal in the
        // x-z plane: the average of the neighbouring segments' directions.
        std::vector<Vec3> nodes;
        for (int n = 0; n <= segments; ++n)
            nodes.push_back({static_cast<double>(curve.Point(n).X) * o_.DeformedFactor, 0, -n * d_.Increment});
        std::vector<Vec3> normals;
        for (int n = 0; n <= segments; ++n) {
            // At the ends, both neighbours are the single end segment: node 0 uses segment 0→1
            // twice, and the last node uses the last segment twice.
            const Vec3 before = Unit(nodes[std::max(n, 1)] - nodes[std::max(n, 1) - 1]);
            const Vec3 after = Unit(nodes[std::min(n + 1, segments)] - nodes[std::min(n + 1, segments) - 1]);
            const Vec3 along = Unit(before + after);
            // For a straight wall, along is (0, 0, -1) and the normal is (1, 0, 0), so the ±half
            // offsets match the undeformed box's faces in x.
            normals.push_back({-along.z, 0, along.x});
        }
        const double half = d_.Thickness / 2;
        for (int module = 0; module < ModuleCount; ++module) {
            bool centre = true;
            for (auto [y0, y1] : Strips(module)) {
                for (int i = 1; i <= segments; ++i) {
                    const auto at = [&](int n, double side, double y) {
                        Vec3 point = nodes[n] + normals[n] * (side * half);
                        point.y = y;
                        return point;
                    };
                    TSolid s;
                    s.part = Part::Wall;
                    // One solid per segment and strip: the bottom ring at the deeper node i and
                    // the top ring at node i - 1, in Box's corner order.
                    s.corners = {at(i, -1, y0), at(i, 1, y0), at(i, 1, y1), at(i, -1, y1),
                                 at(i - 1, -1, y0), at(i - 1, 1, y0), at(i - 1, 1, y1), at(i - 1, -1, y1)};
                    s.fill = centre ? WallCentreColour : WallSideColour;
                    s.outline = WallOutlineColour;
                    scene_.wall.solids.push_back(s);
                }
                centre = false;
            }
        }
    }

    void Springs()
    {
        using enum SpringColumn;
        const double wa = d_.ModuleWidth;
        // Each node in each range gets one box per module, a quarter increment above and below the
        // node, from -HalfSpan/2 to the wall's centre line.
        for (const NodeRange& range : NodeRanges(t_.Springs(), Interpolation, FromNode, ToNode, d_.IncrementCount))
            for (int node = range.first; node <= range.last; ++node)
                for (int module = 0; module < ModuleCount; ++module) {
                    const double y = ModuleCentre(module) * wa;
                    const double z = -node * d_.Increment;
                    scene_.wall.solids.push_back(Box(Part::Spring, -d_.HalfSpan / 2, 0, y - d_.Thickness / 2,
                                                     y + d_.Thickness / 2, z - d_.Increment / 4, z + d_.Increment / 4,
                                                     SpringFill, Orange));
                }
    }

    void ConcentratedLoads()
    {
        using enum ConcentratedLoadColumn;
        const TGridTable& table = t_.ConcentratedLoads();
        const double wa = d_.ModuleWidth;
        // The values come from the range's own row; an interpolating row's partner row adds only
        // its To node.
        for (const NodeRange& range : NodeRanges(table, Interpolation, FromNode, ToNode, d_.IncrementCount)) {
            const double lateral = Float(table, LateralLoad, range.row);
            const double moment = Float(table, Moment, range.row);
            const double axial = Float(table, AxialLoad, range.row);
            for (int node = range.first; node <= range.last; ++node)
                for (int module = 0; module < ModuleCount; ++module) {
                    const Vec3 at{0, ModuleCentre(module) * wa, -node * d_.Increment};
                    // The arrows end at the wall point. Positive lateral load points along +x, and
                    // positive axial load points down (-z).
                    if (lateral != 0)
                        scene_.wall.arrows.push_back(
                            {Part::LateralLoad, at, {lateral > 0 ? 1.0 : -1.0, 0, 0}, 4 * wa / 3, true, Red});
                    if (moment != 0)
                        scene_.wall.curvedArrows.push_back({Part::Moment, at, {0, 1, 0}, 4 * wa, moment > 0, Green});
                    if (axial != 0)
                        scene_.wall.arrows.push_back(
                            {Part::AxialLoad, at, {0, 0, axial > 0 ? -1.0 : 1.0}, 4 * wa / 3, true, Blue});
                }
        }
    }

    void BoundaryConditions()
    {
        using enum RestraintColumn;
        const TGridTable& table = t_.Restraints();
        const double wa = d_.ModuleWidth;
        for (int row = 0; row < table.RowCount(); ++row) {
            // Each row restrains a single node, clamped onto the wall.
            const int node = std::clamp(Int(table, Node, row), 0, d_.IncrementCount);
            const double deflection = Float(table, Deflection, row);
            const double slope = Float(table, Slope, row);
            for (int module = 0; module < ModuleCount; ++module) {
                const Vec3 at{0, ModuleCentre(module) * wa, -node * d_.Increment};
                if (deflection != 0)
                    scene_.wall.arrows.push_back(
                        {Part::Deflection, at, {deflection > 0 ? 1.0 : -1.0, 0, 0}, 2 * wa / 3, false, Red});
                if (slope != 0)
                    scene_.wall.curvedArrows.push_back({Part::Slope, at, {0, 1, 0}, 2 * wa, slope > 0, Green});
            }
        }
    }

    void Tiebacks()
    {
        using enum TiebackColumn;
        const TGridTable& table = t_.Tiebacks();
        const double activeWidth = static_cast<double>(p_.ActiveWidth) * c_.length;
        for (int row = 0; row < table.RowCount(); ++row) {
            const double spacing = Float(table, Spacing, row);
            if (!(spacing > 0))
                continue;
            // The anchors cover ten active widths each way. Example: activeWidth 2 and spacing 2.5
            // give 8 per side at y = ±1.25, ±3.75 up to ±18.75. A negative count gives none, and
            // the count is capped at MaxAnchorsEachSide.
            const double count = std::round(10 * activeWidth / spacing);
            const int anchors = count > MaxAnchorsEachSide ? MaxAnchorsEachSide : static_cast<int>(std::max(count, 0.0));
            const double side = c_.AreaSide(Float(table, Area, row));
            const double length = Float(table, UnbondedLength, row);
            const double angle = Float(table, Angle, row) * Pi / 180;
            // Angle 0 points straight into the retained side (-x); a positive angle also tilts the
            // bar downward.
            const Vec3 direction{-std::cos(angle), 0, -std::sin(angle)};
            const double depth = Float(table, Depth, row);
            for (int c = 0; c < anchors; ++c)
                for (double sign : {-1.0, 1.0}) {
                    const Vec3 start{-d_.Thickness / 2, sign * spacing * (c + 0.5), -depth};
                    scene_.wall.solids.push_back(Bar(Part::Tieback, start, direction, length, side, side, TiebackFill));
                    // The anchor block sits at the tendon's far end, an eighth of its length and
                    // four times its side.
                    scene_.wall.solids.push_back(Bar(Part::Anchor, start + direction * length, direction, length / 8,
                                                     4 * side, 4 * side, TiebackFill));
                }
        }
    }

    void DownArrows(Part part, double x, double size, Rgba colour)
    {
        // One arrow at each of the 21 module edges, ending at the surface.
        for (double y : ModuleEdges(d_.ModuleWidth))
            scene_.wall.arrows.push_back({part, {x, y, 0}, {0, 0, -1}, size, true, colour});
    }

    void Slabs(Part part, double x0, double x1, double height, Rgba colour)
    {
        const double wa = d_.ModuleWidth;
        for (int module = 0; module < ModuleCount; ++module) {
            const double centre = ModuleCentre(module) * wa;
            // Each slab covers one module width in y from the surface up to `height`, a quarter
            // opaque.
            scene_.wall.solids.push_back(
                Box(part, x0, x1, centre - wa / 2, centre + wa / 2, 0, height, WithAlpha(colour, 0.25f), colour));
        }
    }

    void UniformLoad()
    {
        const double size = 2 * d_.ModuleWidth / 3;
        // The arrow rows are at the far edge, at the midpoint of the retained soil (-HalfSpan -
        // Thickness/4 lies halfway between -Span and -Thickness/2), and at the wall face.
        for (double x : {-Span(), -d_.HalfSpan - d_.Thickness / 4, -d_.Thickness / 2})
            DownArrows(Part::UniformLoad, x, size, Green);
        Slabs(Part::UniformSlab, -Span(), -d_.Thickness / 2, size, Green);
    }

    void Surcharges()
    {
        using enum SurchargeColumn;
        const TGridTable& table = t_.Surcharges();
        const double wa = d_.ModuleWidth;
        for (int row = 0; row < table.RowCount(); ++row) {
            // Distances are measured from the wall into the retained side, hence the minus sign
            // and the small-length unit.
            const double x = -Float(table, Distance, row) * c_.smallLength;
            // A load type outside the three cases adds nothing.
            switch (static_cast<SurchargeType>(Int(table, LoadType, row))) {
            case SurchargeType::PointLoad:
                scene_.wall.arrows.push_back({Part::PointLoad, {x, 0, 0}, {0, 0, -1}, 4 * wa / 3, true, Red});
                break;
            case SurchargeType::LineLoad:
                DownArrows(Part::LineLoad, x, wa, Green);
                // Two lines along y mark the line load, one at the surface and one at the arrows'
                // tails, a module width up.
                for (double z : {0.0, wa})
                    scene_.wall.lines.push_back({Part::LineLoad, {{x, -Across(), z}, {x, Across(), z}}, Green});
                break;
            case SurchargeType::StripLoad: {
                const double width = Float(table, StripWidth, row) * c_.smallLength;
                // Arrows at both strip edges and its centre, under a slab as wide as the strip.
                for (double at : {x - width / 2, x, x + width / 2})
                    DownArrows(Part::StripLoad, at, 2 * wa / 3, Blue);
                Slabs(Part::StripSlab, x - width / 2, x + width / 2, 2 * wa / 3, Blue);
                break;
            }
            }
        }
    }

    const TProgramData& p_;
    const TInputTables& t_;
    const TGraphPlot& def_;
    const TModelDims& d_;
    const TSceneOptions& o_;
    Conversion c_;
    TScene scene_;
};

}  // namespace

double TSolid::XMin() const
{
    // Each of these scans all eight corners, so it holds for deflected solids as well as boxes.
    return std::min_element(corners.begin(), corners.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; })->x;
}
double TSolid::XMax() const
{
    return std::max_element(corners.begin(), corners.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; })->x;
}
double TSolid::ZMin() const
{
    return std::min_element(corners.begin(), corners.end(), [](Vec3 a, Vec3 b) { return a.z < b.z; })->z;
}
double TSolid::ZMax() const
{
    return std::max_element(corners.begin(), corners.end(), [](Vec3 a, Vec3 b) { return a.z < b.z; })->z;
}

// With endsAtPoint set, the head touches `at` and the shaft lies behind it; otherwise the arrow
// starts at `at`.
Vec3 TArrow::Tail() const { return endsAtPoint ? at - direction * size : at; }
Vec3 TArrow::Head() const { return endsAtPoint ? at : at + direction * size; }

Rgba LayerColour(int layer)
{
    static constexpr std::array<Rgba, 10> colours{{{0.8f, 0.55f, 0, 1},
                                                   {0.55f, 0.4f, 0.2f, 1},
                                                   {0.4f, 0.4f, 0.2f, 1},
                                                   {0.4f, 0.4f, 0.55f, 1},
                                                   {0, 0.5f, 0.5f, 1},
                                                   {0.2f, 0.2f, 0.55f, 1},
                                                   {0.8f, 0, 0.8f, 1},
                                                   {0.4f, 0.4f, 0.55f, 1},
                                                   {0.15f, 0.15f, 0.45f, 1},
                                                   {0.65f, 0.4f, 0.2f, 1}}};
    // Layers cycle every ten colours. The double modulo keeps negatives in range: -1 gives ((-1 %
    // 10) + 10) % 10 = 9.
    return colours[static_cast<std::size_t>(((layer % 10) + 10) % 10)];
}

Rgba IndexColour(int index)
{
    // Indices 1 to 6 have fixed colours; every other index is black.
    switch (index) {
    case 1: return Blue;
    case 2: return Green;
    case 3: return Red;
    case 4: return {1, 0, 1, 1};
    case 5: return {0, 1, 1, 1};
    case 6: return {1, 1, 0, 1};
    default: return {0, 0, 0, 1};
    }
}

const std::vector<TSceneElement>& SceneElements()
{
    // Built once and kept, each label paired with the option member it toggles, in the order
    // listed.
    static const std::vector<TSceneElement> elements{
        {"Wall", &TSceneOptions::Wall},
        {"Soil Layers", &TSceneOptions::SoilLayers},
        {"Water Level", &TSceneOptions::WaterLevel},
        {"Uniform Load at Backfill", &TSceneOptions::UniformLoad},
        {"Additional Surcharge", &TSceneOptions::AdditionalSurcharge},
        {"Concentrated Loads", &TSceneOptions::ConcentratedLoads},
        {"Tie Backs", &TSceneOptions::TieBacks},
        {"Boundary Conditions", &TSceneOptions::BoundaryConditions},
        {"Lateral Springs", &TSceneOptions::LateralSprings},
    };
    return elements;
}

TModelDims ModelDimsOf(const TProgramData& project)
{
    const Conversion c = ConversionOf(project);
    const TInputTables& tables = project.Tables();
    TModelDims d;
    // Example with units 2, increment 0.25 and 48 increments: the wall is 12 long, and a zero
    // active width gives ModuleWidth 1.2.
    d.Increment = static_cast<double>(project.IncrementLength) * c.length;
    d.IncrementCount = std::max(project.IncrementCount, 0);
    d.WallLength = d.IncrementCount * d.Increment;
    const double active = static_cast<double>(project.ActiveWidth) * c.length;
    const double resistance = static_cast<double>(project.ResistanceWidth) * c.length;
    d.ModuleWidth = active != 0 ? active : 0.1 * d.WallLength;
    d.PileWidth = resistance != 0 ? resistance : 0.1 * d.WallLength;
    // The comparison is on the stored widths: if they differ, the wall is a quarter of the pile
    // width thick, and otherwise a tenth of the module width.
    d.Thickness = project.ActiveWidth != project.ResistanceWidth ? 0.25 * d.PileWidth : 0.1 * d.ModuleWidth;
    d.FreeHeight = static_cast<double>(project.FreeHeight) * c.length;

    double reach = 0;
    // Reach is the furthest any surcharge extends from the wall; a strip load reaches its far
    // edge.
    if (project.ApplySurcharge) {
        const TGridTable& surcharges = tables.Surcharges();
        using enum SurchargeColumn;
        for (int row = 0; row < surcharges.RowCount(); ++row) {
            double x = Float(surcharges, Distance, row) * c.smallLength;
            if (Int(surcharges, LoadType, row) == static_cast<int>(SurchargeType::StripLoad))
                x += Float(surcharges, StripWidth, row) * c.smallLength / 2;
            reach = std::max(reach, x);
        }
    }
    // Example: ModuleWidth 1.2 gives at least 15, but a strip at 20 of width 4 reaches 22, and 0.9
    // · 22 = 19.8 wins.
    d.HalfSpan = std::max(12.5 * d.ModuleWidth, 0.9 * reach);
    const TGridTable& soil = tables.SoilLayers();
    // The last soil row's bottom is taken as the deepest; with no rows, the wall alone sets the
    // depth.
    const double soilBottom =
        soil.RowCount() > 0 ? Float(soil, SoilLayerColumn::BottomDepth, soil.RowCount() - 1) : 0.0;
    d.ModelDepth = std::max(d.WallLength, soilBottom);
    // Largest is the biggest of twice the depth, the half span and five module widths.
    d.Largest = std::max({2 * d.ModelDepth, d.HalfSpan, 5 * d.ModuleWidth});
    return d;
}

TScene BuildScene(const TProgramData& project, const TGraphPlot& deflection, const TModelDims& dims,
                  const TSceneOptions& options)
{
    return SceneBuilder(project, deflection, dims, options).Build();
}

TAxes AxesOf(double length)
{
    const Vec3 origin{};
    // The third axis points down and is labelled D, since depth runs along -z.
    return {{TPolyline{Part::WallOutline, {origin, {length, 0, 0}}, Blue},
             TPolyline{Part::WallOutline, {origin, {0, length, 0}}, Green},
             TPolyline{Part::WallOutline, {origin, {0, 0, -length}}, Red}},
            {TLabel{{length, 0, 0}, "X", Blue}, TLabel{{0, length, 0}, "Y", Green}, TLabel{{0, 0, -length}, "D", Red}}};
}

// ---- Mesh --------------------------------------------------------------

namespace {

constexpr int CircleSegments = 40;

class MeshBuilder {
public:
    // Appends into the referenced mesh; the mesh must outlive the builder.
    explicit MeshBuilder(TMesh& mesh) : m_(mesh) {}

    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgba colour)
    {
        // The check uses the diagonals' cross product, so quads whose diagonals are parallel or
        // zero are dropped as well.
        if (Length(Cross(c - a, d - b)) == 0)
            return;  // a flat solid's side faces have no area
        Triangle(a, b, c, colour);
        Triangle(a, c, d, colour);
    }
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Rgba colour) { m_.triangles.push_back({{a, b, c}, colour}); }
    void Segment(Vec3 a, Vec3 b, Rgba colour)
    {
        // Zero-length edges, such as those of a flat solid's sides, are not added.
        if (!(a == b))
            m_.segments.push_back({a, b, colour});
    }

    void Solid(const TSolid& s)
    {
        const auto& c = s.corners;
        // Faces are added only for filled solids, but all twelve edges are drawn either way.
        if (s.filled) {
            Quad(c[0], c[1], c[2], c[3], s.fill);
            Quad(c[4], c[5], c[6], c[7], s.fill);
            for (int i = 0; i < 4; ++i) {
                const int j = (i + 1) % 4;
                Quad(c[i], c[j], c[j + 4], c[i + 4], s.fill);
            }
        }
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            Segment(c[i], c[j], s.outline);
            Segment(c[i + 4], c[j + 4], s.outline);
            Segment(c[i], c[i + 4], s.outline);
        }
    }

    void Pyramid(const TPyramid& p)
    {
        const double h = p.side / 2;
        // The base square is `height` above the apex and `side` wide, centred over it.
        const double top = p.apex.z + p.height;
        const std::array<Vec3, 4> base{Vec3{p.apex.x - h, p.apex.y - h, top}, {p.apex.x + h, p.apex.y - h, top},
                                       {p.apex.x + h, p.apex.y + h, top}, {p.apex.x - h, p.apex.y + h, top}};
        Quad(base[0], base[1], base[2], base[3], p.fill);
        for (int i = 0; i < 4; ++i) {
            Triangle(p.apex, base[i], base[(i + 1) % 4], p.fill);
            Segment(p.apex, base[i], p.outline);
            Segment(base[i], base[(i + 1) % 4], p.outline);
        }
    }

    // Two directions that span the plane normal to the unit vector `axis`.
    static std::pair<Vec3, Vec3> PlaneOf(Vec3 axis)
    {
        // The reference axis switches to y when `axis` is nearly along x, so the cross product
        // never gets close to zero. For a unit axis, u, v and axis are mutually perpendicular unit
        // vectors.
        const Vec3 u = Unit(std::abs(axis.x) < 0.9 ? Cross(axis, {1, 0, 0}) : Cross(axis, {0, 1, 0}));
        return {u, Cross(axis, u)};
    }

    // A circle of radius r around `centre` in the plane normal to `axis`.
    static std::vector<Vec3> Circle(Vec3 centre, Vec3 axis, double r)
    {
        const auto [u, v] = PlaneOf(axis);
        std::vector<Vec3> points;
        // CircleSegments + 1 points, the last equal to the first, so callers close the ring with i
        // + 1 without wrapping.
        for (int i = 0; i <= CircleSegments; ++i) {
            const double a = 2 * Pi * i / CircleSegments;
            points.push_back(centre + u * (r * std::cos(a)) + v * (r * std::sin(a)));
        }
        return points;
    }

    void Cone(Vec3 base, Vec3 axis, double length, double radius, Rgba colour)
    {
        const Vec3 tip = base + axis * length;
        const std::vector<Vec3> rim = Circle(base, axis, radius);
        for (int i = 0; i < CircleSegments; ++i) {
            Triangle(tip, rim[i], rim[i + 1], colour);
            // The base fan runs the rim in the opposite order to the sides, so it faces away from
            // the tip.
            Triangle(base, rim[i + 1], rim[i], colour);
            Segment(rim[i], rim[i + 1], colour);
        }
    }

    void Cylinder(Vec3 from, Vec3 axis, double length, double radius, Rgba colour)
    {
        const std::vector<Vec3> a = Circle(from, axis, radius);
        const std::vector<Vec3> b = Circle(from + axis * length, axis, radius);
        for (int i = 0; i < CircleSegments; ++i) {
            Quad(a[i], a[i + 1], b[i + 1], b[i], colour);
            Segment(a[i], a[i + 1], colour);
            Segment(b[i], b[i + 1], colour);
        }
    }

    void Arrow(const TArrow& a)
    {
        const Vec3 axis = Unit(a.direction);
        const Vec3 tail = a.Tail();
        // The shaft is three quarters of the size and the head one quarter, so the arrow spans
        // exactly `size` from Tail to Head.
        Cylinder(tail, axis, 0.75 * a.size, a.size / 8, a.colour);
        Cone(tail + axis * (0.75 * a.size), axis, a.size / 4, 3 * a.size / 8, a.colour);
    }

    void CurvedArrow(const TCurvedArrow& c)
    {
        // Half a torus in the plane normal to the axis, from one side of the
        // wall point round to the other; the head sits at the end the sign
        // of the value chooses.
        const auto [u, v] = PlaneOf(Unit(c.axis));
        const double radius = c.size / 9;
        const double tube = c.size / 36;
        constexpr int Steps = 20;
        std::vector<Vec3> centres;
        for (int i = 0; i <= Steps; ++i) {
            const double a = Pi * i / Steps;
            centres.push_back(c.at + u * (radius * std::cos(a)) + v * (radius * std::sin(a)));
        }
        for (int i = 0; i < Steps; ++i) {
            const Vec3 along = Unit(centres[i + 1] - centres[i]);
            const std::vector<Vec3> a = Circle(centres[i], along, tube);
            const std::vector<Vec3> b = Circle(centres[i + 1], along, tube);
            // Only every fourth ring point is used, giving ten facets per tube section.
            for (int k = 0; k < CircleSegments; k += 4)
                Quad(a[k], a[std::min(k + 4, CircleSegments)], b[std::min(k + 4, CircleSegments)], b[k], c.colour);
            Segment(centres[i], centres[i + 1], c.colour);
        }
        const Vec3 end = c.positive ? centres.back() : centres.front();
        // The tangent points onward past the chosen end, so the cone continues the arc.
        const Vec3 tangent = c.positive ? Unit(centres[Steps] - centres[Steps - 1]) : Unit(centres[0] - centres[1]);
        Cone(end, tangent, 3 * tube, 2 * tube, c.colour);
    }

private:
    TMesh& m_;
};

}  // namespace

TMesh MeshOf(const TSceneList& list)
{
    // The order is solids, pyramids, arrows, curved arrows, and then each polyline as consecutive
    // segments.
    TMesh mesh;
    MeshBuilder builder(mesh);
    for (const TSolid& s : list.solids)
        builder.Solid(s);
    for (const TPyramid& p : list.pyramids)
        builder.Pyramid(p);
    for (const TArrow& a : list.arrows)
        builder.Arrow(a);
    for (const TCurvedArrow& c : list.curvedArrows)
        builder.CurvedArrow(c);
    for (const TPolyline& l : list.lines)
        for (std::size_t i = 1; i < l.points.size(); ++i)
            builder.Segment(l.points[i - 1], l.points[i], l.colour);
    return mesh;
}

}  // namespace truvex
