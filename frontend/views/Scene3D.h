// The 3D model view's scene as plain geometry, built from a project and its
// deflection graph without any OpenGL: solids (boxes and skewed bricks with
// eight corners), water-level pyramids, arrows and curved arrows, lines and
// labels, each with its colours. The GL window only replays them.
//
// Model coordinates: x across the wall (retained side negative), y along
// the wall (symmetric about 0), z up with 0 at the top of the wall; lengths
// in feet for English projects and metres otherwise.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace truvex {

class TProgramData;
class TGraphPlot;

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const Vec3&) const = default;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }

struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
    bool operator==(const Rgba&) const = default;
};

// What a shape stands for; tests and the GL window's draw order read it.
enum class Part {
    Soil, Water, WaterMark, Wall, WallOutline, Spring, LateralLoad, Moment, AxialLoad,
    Deflection, Slope, Tieback, Anchor, UniformLoad, UniformSlab, PointLoad, LineLoad, StripLoad, StripSlab
};

// A hexahedron: corners 0-3 the bottom face, 4-7 the top face, in the same
// order around. `fill` with alpha below 1 is drawn blended.
struct TSolid {
    Part part = Part::Soil;
    std::array<Vec3, 8> corners{};
    bool filled = true;
    Rgba fill;
    Rgba outline;
    int layer = -1;  // soil layer index, -1 for anything else
    double XMin() const;
    double XMax() const;
    double ZMin() const;
    double ZMax() const;
};

// An inverted square pyramid: apex down at `apex`, base `side` wide,
// `height` above the apex.
struct TPyramid {
    Vec3 apex;
    double side = 0;
    double height = 0;
    Rgba fill;
    Rgba outline;
};

// A straight arrow of size s (shaft 3s/4 long, radius s/8; cone head s/4
// long, base radius 3s/8). A load arrow ends at `at`, a displacement arrow
// starts there; `direction` is a unit vector from tail to head.
struct TArrow {
    Part part = Part::LateralLoad;
    Vec3 at;
    Vec3 direction;
    double size = 0;
    bool endsAtPoint = true;
    Rgba colour;
    Vec3 Tail() const;
    Vec3 Head() const;
};

// A half torus of radius s/9 and tube radius s/36 around `axis`, with a
// cone head at the end chosen by the sign of the value.
struct TCurvedArrow {
    Part part = Part::Moment;
    Vec3 at;
    Vec3 axis;
    double size = 0;
    bool positive = true;
    Rgba colour;
};

struct TPolyline {
    Part part = Part::LineLoad;
    std::vector<Vec3> points;
    Rgba colour;
};

struct TLabel {
    Vec3 at;
    std::string text;
    Rgba colour;
};

// One display list's worth of shapes.
struct TSceneList {
    std::vector<TSolid> solids;
    std::vector<TPyramid> pyramids;
    std::vector<TArrow> arrows;
    std::vector<TCurvedArrow> curvedArrows;
    std::vector<TPolyline> lines;
};

// The model's dimensions, computed from the project once per window.
struct TModelDims {
    double WallLength = 0;      // Lw
    double ModuleWidth = 0;     // Wa
    double PileWidth = 0;       // Wp
    double Thickness = 0;       // t
    double Increment = 0;       // Δ
    int IncrementCount = 0;
    double HalfSpan = 0;        // D
    double ModelDepth = 0;      // Zd
    double Largest = 0;         // M
    double FreeHeight = 0;      // H
};

TModelDims ModelDimsOf(const TProgramData& project);

// The elements the user chose to show, and the deformed-shape options.
struct TSceneOptions {
    bool Wall = true;
    bool SoilLayers = true;
    bool WaterLevel = true;
    bool UniformLoad = true;
    bool AdditionalSurcharge = true;
    bool ConcentratedLoads = true;
    bool TieBacks = true;
    bool BoundaryConditions = true;
    bool LateralSprings = true;
    bool DeformedShape = false;
    bool UndeformedModel = false;
    double DeformedFactor = 1;
};

// The elements of the "Show 3DView" menu, in its order, with their flags.
struct TSceneElement {
    const char* caption;
    bool TSceneOptions::*flag;
};
const std::vector<TSceneElement>& SceneElements();

struct TScene {
    TSceneList wall;  // the wall and everything attached to it
    TSceneList soil;  // soil layers and water
};

// `deflection` is the deflection graph; its first curve gives the deflected
// wall (X values at the nodes, unconverted).
TScene BuildScene(const TProgramData& project, const TGraphPlot& deflection, const TModelDims& dims,
                  const TSceneOptions& options);

// The colour of soil layer k (alpha 1; faces take 0.5) and of load colour
// index 1..6.
Rgba LayerColour(int layer);
Rgba IndexColour(int index);

// The axes from the model origin, `length` model units long, with labels.
struct TAxes {
    std::array<TPolyline, 3> lines;
    std::array<TLabel, 3> labels;
};
TAxes AxesOf(double length);

// Triangles and line segments of a list, ready to draw: blended triangles
// are those whose colour has alpha below 1.
struct TMesh {
    struct Triangle {
        std::array<Vec3, 3> points;
        Rgba colour;
    };
    struct Segment {
        Vec3 from;
        Vec3 to;
        Rgba colour;
    };
    std::vector<Triangle> triangles;
    std::vector<Segment> segments;
};
TMesh MeshOf(const TSceneList& list);

}  // namespace truvex
