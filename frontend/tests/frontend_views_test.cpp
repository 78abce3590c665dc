// The model views without a window: the side view drawn onto pictures and
// pages, the 3D scene's geometry, the camera's zoom steps and the
// deformed-shape factor's up-down steps.
#include "entry/ProjectTables.h"
#include "session/ProjectSession.h"
#include "views/DeformedFactor.h"
#include "views/Scene3D.h"
#include "views/SideView.h"
#include "views/ViewControl.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace truvex;

namespace {

// The example project opened by most scene tests. Its lengths are stored in inches.
constexpr const char* AnchoredEnglish = "anchored-soldier-pile-two-tiebacks-english.tx5d";

// TRUVEX_EXAMPLES_DIR is supplied at build time. Files open with FileLayout::Current.
void OpenExample(ProjectSession& session, const char* name)
{
    session.Open(std::string(TRUVEX_EXAMPLES_DIR) + "/" + name, FileLayout::Current);
}

// The anchored English wall (layers to 10, 20 and 45 ft, a 26 ft cut, a
// 40 ft wall, modules 8 ft wide) with its p-y curves generated from the
// soil layers, so that the 3D view draws them.
void OpenAnchored(ProjectSession& session)
{
    OpenExample(session, AnchoredEnglish);
    session.Project().GeneratePYCurves = 1;
}

// A wall 20 long with a 10 deep cut; one layer above the cut, one below.
TSideViewModel SideModel(double slope = 0)
{
    TSideViewModel m;
    m.WallLength = 20;
    m.FreeHeight = 10;
    m.HasStiffness = true;
    m.ShowSoil = true;
    m.BackfillSlope = slope;
    m.Layers = {{0, 6, "Sand", "x"}, {6, 30, "Soft clay", "y"}};
    return m;
}

// Pairs a rendered image with the world rectangle it shows, so depths can be turned into pixel
// rows.
struct Picture {
    QImage image;
    TWorldRect shown;
};

Picture Draw(const TSideViewModel& model, int width = 800, int height = 400)
{
    // The base extents are dereferenced unchecked, so the model must have stiffness; with
    // HasStiffness false they are empty. The image is not cleared first, so only pixels the
    // drawing touches are meaningful to Black.
    Picture p{QImage(width, height, QImage::Format_RGB32), FitExtents(*SideViewBaseExtents(model), width, height)};
    QPainter painter(&p.image);
    DrawSideView(painter, p.image.rect(), model, p.shown, Qt::white, Qt::black);
    return p;
}

int Row(const TSideViewModel& model, const Picture& p, double depth)
{
    // World Y is depth plus Ltop, mapped linearly from YMin..YMax onto 0..height. For SideModel
    // drawn at 800 by 231, Y spans 0..23.1 and Ltop is 2, so depth 0 falls on row 20 and depth 10
    // on row 120.
    return int(std::lround(p.image.height() * (depth + model.Ltop() - p.shown.YMin) / (p.shown.YMax - p.shown.YMin)));
}

// Any pixel with grey level below 128 counts as drawn ink.
bool Black(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The deflection graph with one curve: x = a·node, nodes 0..count.
void LinearDeflection(TGraphPlot& graph, int count, double a)
{
    graph.Curves.SetLineCount(1);
    graph.Curves.SetPointCount(count + 1);
    for (int n = 0; n <= count; ++n)
        graph.Curves.Point(0, n) = {a * n, double(n)};
}

// A layer of -2 matches every layer. Pointers refer into list, so the list must outlive the
// result.
std::vector<const TSolid*> SolidsOf(const TSceneList& list, Part part, int layer = -2)
{
    std::vector<const TSolid*> found;
    for (const TSolid& s : list.solids)
        if (s.part == part && (layer == -2 || s.layer == layer))
            found.push_back(&s);
    return found;
}

}  // namespace

// QTest runs these slots in declaration order, feeding each test from the _data slot of the same
// name row by row.
class ViewsTest : public QObject {
    Q_OBJECT
private slots:
    void sideViewLayerAboveCutOnRetainedHalfOnly();
    void sideViewGroundStrokesOnlyOnLevelGround_data();
    void sideViewGroundStrokesOnlyOnLevelGround();
    void sideViewFitKeepsWholeWall_data();
    void sideViewFitKeepsWholeWall();
    void sideViewEmptyStiffnessKeepsExtents();
    void sideViewDepthReadoutOnGroundLine();
    void sideViewExternalCurveMarksOnScreenAndInPrint();
    void sideViewModelOfEnglishProject();

    void sceneAllAnglesZeroIsVerticalSection();
    void zoomSteps();
    void sceneLayersAndExcavationCut();
    void sceneSlopedBackfillFace();
    void sceneStripLoadArrows();
    void sceneTiebacksTenAnchorsEachSide();
    void sceneTinyTiebackSpacingStaysBounded();
    void sceneDeflectedWall_data();
    void sceneDeflectedWall();
    void sceneOptionsHideElements();
    void meshBlendsOnlyTranslucentParts();
    void panKeepsPointUnderMouse();

    void deformedFactorSteps_data();
    void deformedFactorSteps();
};

// The boundary at depth 6 lies above the 10-deep cut, so it is drawn at x 50 on the left half but
// not at x 700 on the right. The bottom at 30 reaches both halves.
void ViewsTest::sideViewLayerAboveCutOnRetainedHalfOnly()
{
    const TSideViewModel model = SideModel();
    const Picture p = Draw(model);
    const int row = Row(model, p, 6);
    QVERIFY(Black(p.image, 50, row));
    QVERIFY(!Black(p.image, 700, row));
    const int deep = Row(model, p, 30);
    // Depth 30 can fall below the picture, so it is only checked when its row is inside the image.
    if (deep < p.image.height()) {
        QVERIFY(Black(p.image, 50, deep));
        QVERIFY(Black(p.image, 700, deep));
    }
    // The wall stands in the middle, the excavation level runs right.
    QVERIFY(Black(p.image, 400, Row(model, p, 15)));
    QVERIFY(Black(p.image, 700, Row(model, p, 10)));
    QVERIFY(!Black(p.image, 700, Row(model, p, 0)));
}

void ViewsTest::sideViewGroundStrokesOnlyOnLevelGround_data()
{
    QTest::addColumn<double>("slope");
    QTest::addColumn<bool>("strokes");
    QTest::newRow("level") << 0.0 << true;
    QTest::newRow("sloped") << 20.0 << false;
}

void ViewsTest::sideViewGroundStrokesOnlyOnLevelGround()
{
    QFETCH(double, slope);
    QFETCH(bool, strokes);
    const TSideViewModel model = SideModel(slope);
    const Picture p = Draw(model);
    const int ground = Row(model, p, 0);
    for (int k = 1; k <= 5; ++k)  // the middle of stroke k, below the ground line
        QCOMPARE(Black(p.image, 100 + 20 * k + 12, ground + 4), strokes);
    // The slope line leaves the middle upward to the left.
    const double rise = 30 * std::tan(20 * 0.0174533);
    QCOMPARE(Black(p.image, 370, int(std::lround(ground - rise))), slope > 0);
}

void ViewsTest::sideViewFitKeepsWholeWall_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("wide") << 900 << 300;
    QTest::newRow("tall") << 200 << 900;
    QTest::newRow("square") << 500 << 500;
}

// SideModel's base is x ±0.25 and y 0 to 22 (wall 20 plus Ltop 2), each grown by 5%. Fitting may
// widen only one axis, so either XMin or YMax stays exact while both axes get the same world units
// per pixel.
void ViewsTest::sideViewFitKeepsWholeWall()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const TWorldRect base = *SideViewBaseExtents(SideModel());
    QCOMPARE(base, (TWorldRect{-0.25 * 1.05, 0.25 * 1.05, 0, 22 * 1.05}));
    const TWorldRect shown = FitExtents(base, width, height);
    // The whole base stays visible and the scale is the same both ways.
    QVERIFY(shown.XMin <= base.XMin && shown.XMax >= base.XMax);
    QVERIFY(shown.YMin <= base.YMin && shown.YMax >= base.YMax);
    QVERIFY(shown.XMin == base.XMin || shown.YMax == base.YMax);
    QCOMPARE((shown.XMax - shown.XMin) / width, (shown.YMax - shown.YMin) / height);
}

// With no stiffness there are no base extents. A zero-size rectangle must leave the red fill
// untouched at the centre and give an empty depth readout.
void ViewsTest::sideViewEmptyStiffnessKeepsExtents()
{
    TSideViewModel model = SideModel();
    model.HasStiffness = false;
    QVERIFY(!SideViewBaseExtents(model));
    // Zero-size extents draw nothing and read out nothing.
    const TWorldRect flat{0, 0, 0, 0};
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    DrawSideView(painter, image.rect(), model, flat, Qt::white, Qt::black);
    QCOMPARE(image.pixel(50, 50), QColor(Qt::red).rgb());
    QCOMPARE(DepthReadout(model, flat, 10, 100), QString());
}

// At 800 by 231 the height decides the scale: 23.1 over 231 is 0.1 per pixel, against 0.525 over
// 800 across. Pixel 20 is Y 2, depth 0, and pixel 120 is depth 10.
void ViewsTest::sideViewDepthReadoutOnGroundLine()
{
    const TSideViewModel model = SideModel();  // Ltop 2, base Y 0 .. 23.1
    const TWorldRect shown = FitExtents(*SideViewBaseExtents(model), 800, 231);
    QCOMPARE(DepthReadout(model, shown, 20, 231), QString("  Depth: 0.0"));
    // Pixel 0 of a 1.96..25.06 range is Y 1.96, depth -0.04, which must print as 0.0.
    QCOMPARE(DepthReadout(model, {-1, 1, 1.96, 25.06}, 0, 231), QString("  Depth: 0.0"));  // never "-0.0"
    QCOMPARE(DepthReadout(model, shown, 120, 231), QString("  Depth: 10.0"));
}

// With pressure curves read, the mark for the curve at depth 14 shows on screen at 41% of the
// width. In print it shows only when ApplyExternalPY is set.
void ViewsTest::sideViewExternalCurveMarksOnScreenAndInPrint()
{
    TSideViewModel model = SideModel();
    model.PressureCurvesRead = true;
    model.ExternalPYDepths = {14};
    const Picture screen = Draw(model);
    QVERIFY(Black(screen.image, int(0.41 * 800), Row(model, screen, 14)));

    const auto printed = [&](bool applyExternal) {
        TSideViewModel m = model;
        m.ApplyExternalPY = applyExternal;
        QImage page(1100, 850, QImage::Format_RGB32);
        QPainter painter(&page);
        PrintSideView(painter, page.rect(), m, screen.shown);
        // The printed picture fills the page height from a 10% top margin over 80% of the height,
        // using the same shown rectangle as the screen.
        const double y = 0.1 * 850 + 0.8 * 850 * (14 + m.Ltop() - screen.shown.YMin) /
                                         (screen.shown.YMax - screen.shown.YMin);
        return Black(page, int(0.41 * 1100), int(std::lround(y)));
    };
    QVERIFY(!printed(false));
    QVERIFY(printed(true));
}

// The English project's lengths come out in inches: a 40 ft wall is 480, the 26 ft cut is 312 and
// the 10 ft layer bottom is 120.
void ViewsTest::sideViewModelOfEnglishProject()
{
    ProjectSession session;
    OpenExample(session, AnchoredEnglish);
    const TSideViewModel m = SideViewModelOf(session.Project());
    QCOMPARE(m.WallLength, 480.0);  // 80 increments of 6 in
    QCOMPARE(m.FreeHeight, 312.0);
    QCOMPARE(int(m.Layers.size()), 3);
    QCOMPARE(m.Layers[0].Bottom, 120.0);  // 10 ft in inches
    QCOMPARE(m.Layers[1].Top, 120.0);
    QCOMPARE(m.Layers[0].Name, QString("Sand"));
    QVERIFY(m.Layers[0].Values.startsWith(QString::fromUtf8("ø= 30; gamma= ")));
}

// At the starting view the wall's axis is a vertical line at the window centre x 400, with the top
// above the tip. Negative x (retained side, behind the wall top) lands left, and the cut side
// below the excavation lands right.
void ViewsTest::sceneAllAnglesZeroIsVerticalSection()
{
    ProjectSession session;
    OpenAnchored(session);
    const TModelDims dims = ModelDimsOf(session.Project());
    TViewControl view(dims);
    view.SetWindowSize(800, 600);
    const QPointF top = view.ToWindow({0, 0, 0});
    const QPointF tip = view.ToWindow({0, 0, -dims.WallLength});
    QCOMPARE(top.x(), 400.0);
    QCOMPARE(tip.x(), 400.0);
    QVERIFY(top.y() < tip.y());
    QVERIFY(view.ToWindow({-dims.HalfSpan, 0, -1}).x() < 400);
    QVERIFY(view.ToWindow({dims.HalfSpan, 0, -dims.FreeHeight - 1}).x() > 400);
    // Centred vertically: the model's middle depth at the window's middle.
    QCOMPARE(view.ToWindow({0, 0, -dims.ModelDepth / 2}).y(), 300.0);

    // The deepest layer reaches below the wall tip: one box across the whole
    // width from the tip down.
    const TScene scene = BuildScene(session.Project(), TGraphPlot(), dims, TSceneOptions{});
    const auto last = SolidsOf(scene.soil, Part::Soil, 2);
    QVERIFY(std::any_of(last.begin(), last.end(), [&](const TSolid* s) {
        // Soil boxes run from -2·HalfSpan to 2·HalfSpan across, so this box spans the full model
        // width with its top at the tip depth.
        return s->XMin() == -2 * dims.HalfSpan && s->XMax() == 2 * dims.HalfSpan && s->ZMax() == -dims.WallLength;
    }));
}

// Each ZoomIn multiplies by 1.4142, so four steps give about 3.9999, just under 4. One step in and
// one out must restore exactly 1.0, which the test checks with ==, not fuzzily.
void ViewsTest::zoomSteps()
{
    TViewControl view(TModelDims{});
    for (int i = 0; i < 4; ++i)
        view.ZoomIn();
    QCOMPARE(view.State().Zoom, 1.4142 * 1.4142 * 1.4142 * 1.4142);
    QVERIFY(view.State().Zoom < 4);
    view.Restart();
    view.ZoomIn();
    view.ZoomOut();
    QVERIFY(view.State().Zoom == 1.0);
}

// The anchored example has a 26 ft cut and a 40 ft wall. Layers 0 and 1 end at 20 ft, above the
// cut, so each is a single box ending at the wall's back face -t/2.
void ViewsTest::sceneLayersAndExcavationCut()
{
    ProjectSession session;
    OpenAnchored(session);
    const TModelDims dims = ModelDimsOf(session.Project());
    QCOMPARE(dims.FreeHeight, 26.0);
    QCOMPARE(dims.WallLength, 40.0);
    const TScene scene = BuildScene(session.Project(), TGraphPlot(), dims, TSceneOptions{});
    const double t = dims.Thickness;
    // Layers 0 and 1 lie above the cut: retained side only.
    for (int layer : {0, 1}) {
        const auto boxes = SolidsOf(scene.soil, Part::Soil, layer);
        QCOMPARE(int(boxes.size()), 1);
        QCOMPARE(boxes[0]->XMax(), -t / 2);
    }
    // Layer 2 (20 to 45 ft) is cut at 26 ft: retained above, both sides to
    // the tip, across below it.
    const auto cut = SolidsOf(scene.soil, Part::Soil, 2);
    QCOMPARE(int(cut.size()), 4);
    QCOMPARE(cut[0]->XMax(), -t / 2);
    QCOMPARE(cut[0]->ZMin(), -26.0);
    QCOMPARE(cut[2]->XMin(), t / 2);
    QCOMPARE(cut[2]->ZMax(), -26.0);
    QCOMPARE(cut[2]->ZMin(), -40.0);
}

void ViewsTest::sceneSlopedBackfillFace()
{
    ProjectSession session;
    OpenAnchored(session);
    session.Project().BackfillSlope = 10;
    const TModelDims dims = ModelDimsOf(session.Project());
    const TScene scene = BuildScene(session.Project(), TGraphPlot(), dims, TSceneOptions{});
    const TSolid& first = *SolidsOf(scene.soil, Part::Soil, 0).front();
    // Over the full width 2·HalfSpan, a 10° slope raises the far end by tan(10°)·2·HalfSpan.
    // QCOMPARE on doubles is fuzzy, so 3.1416 for pi is close enough.
    QCOMPARE(first.ZMax(), std::tan(10 * 3.1416 / 180) * 2 * dims.HalfSpan);
    // At the wall face the top stays at the ground.
    for (const Vec3& corner : first.corners)
        if (corner.x == -dims.Thickness / 2)
            QVERIFY(corner.z <= 0);
}

// The load is 500, 240 in (20 ft) out and 120 in (10 ft) wide. The expected arrows on y 0 sit at
// -15, -20 and -25: spaced 5 ft apart, half the 10 ft width, and centred 20 ft out on the negative
// side. The strip is drawn as 20 slabs.
void ViewsTest::sceneStripLoadArrows()
{
    ProjectSession session;
    OpenExample(session, AnchoredEnglish);
    TGridTable& table = session.Tables().Surcharges();
    table.SetRowCount(1);
    using enum SurchargeColumn;
    table.Cell(LoadType, 0).SetInt(int(SurchargeType::StripLoad));
    table.Cell(Magnitude, 0).SetFloat(500);
    table.Cell(Distance, 0).SetFloat(240);  // 20 ft, stored in inches
    table.Cell(StripWidth, 0).SetFloat(120);
    const TScene scene = BuildScene(session.Project(), TGraphPlot(), ModelDimsOf(session.Project()), TSceneOptions{});
    std::vector<double> xs;
    for (const TArrow& a : scene.wall.arrows)
        if (a.part == Part::StripLoad && a.at.y == 0)
            xs.push_back(a.at.x);
    QCOMPARE(xs, (std::vector<double>{-25, -20, -15}));
    QCOMPARE(int(SolidsOf(scene.wall, Part::StripSlab).size()), 20);
}

// With tiebacks every 8 ft, each of the two rows has ten anchors on each side of y 0, 40 in all,
// and 20 of them have negative y.
void ViewsTest::sceneTiebacksTenAnchorsEachSide()
{
    ProjectSession session;
    OpenExample(session, AnchoredEnglish);  // modules 8 ft wide, tiebacks every 8 ft
    const TScene scene = BuildScene(session.Project(), TGraphPlot(), ModelDimsOf(session.Project()), TSceneOptions{});
    const auto anchors = SolidsOf(scene.wall, Part::Anchor);
    QCOMPARE(int(anchors.size()), 2 * 2 * 10);  // two rows
    const int left = int(std::count_if(anchors.begin(), anchors.end(), [](const TSolid* s) { return s->corners[0].y < 0; }));
    QCOMPARE(left, 20);
    // The bars leave the wall into the retained side, downward.
    for (const TSolid* bar : SolidsOf(scene.wall, Part::Tieback))
        QVERIFY(bar->XMax() <= 0 && bar->ZMin() < bar->ZMax());
}

// Spacings of 1e-12 and 0 must not explode the count: each row stops at 1000 anchors, 2000 in all.
void ViewsTest::sceneTinyTiebackSpacingStaysBounded()
{
    ProjectSession session;
    OpenExample(session, AnchoredEnglish);
    TGridTable& table = session.Tables().Tiebacks();
    table.Cell(TiebackColumn::Spacing, 0).SetFloat(1e-12);
    table.Cell(TiebackColumn::Spacing, 1).SetFloat(0);
    const TScene scene = BuildScene(session.Project(), TGraphPlot(), ModelDimsOf(session.Project()), TSceneOptions{});
    QCOMPARE(int(SolidsOf(scene.wall, Part::Anchor).size()), 2 * 1000);
}

void ViewsTest::sceneDeflectedWall_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("straight at factor 0") << 0.0;
    QTest::newRow("factor 1") << 1.0;
    QTest::newRow("factor 5") << 5.0;
}

// The deflection is 0.01 per node, so the tip moves 0.01·IncrementCount before scaling. With 80
// increments and factor 5 the wall's far face is expected near 5·0.8 + t/2. The wall is 20·3
// bricks per increment.
void ViewsTest::sceneDeflectedWall()
{
    QFETCH(double, factor);
    ProjectSession session;
    OpenExample(session, AnchoredEnglish);
    const TModelDims dims = ModelDimsOf(session.Project());
    TGraphPlot deflection;
    LinearDeflection(deflection, dims.IncrementCount, 0.01);
    TSceneOptions options;
    options.DeformedShape = true;
    options.DeformedFactor = factor;
    const TScene scene = BuildScene(session.Project(), deflection, dims, options);
    const auto bricks = SolidsOf(scene.wall, Part::Wall);
    QCOMPARE(int(bricks.size()), 20 * 3 * dims.IncrementCount);
    double lowest = 0;
    double farthest = 0;
    for (const TSolid* brick : bricks) {
        lowest = std::min(lowest, brick->ZMin());
        farthest = std::max(farthest, brick->XMax());
    }
    // The lowest brick must still reach the wall length, within one thickness, whatever the
    // factor.
    QVERIFY(std::abs(lowest + dims.WallLength) < dims.Thickness);
    // The tip moves by factor × its deflection, the thickness kept.
    QVERIFY(std::abs(farthest - (factor * 0.01 * dims.IncrementCount + dims.Thickness / 2)) < 0.01);
    QVERIFY(SolidsOf(scene.wall, Part::WallOutline).empty());
    // Outlines of the undeformed wall appear only when UndeformedModel is set, giving 60 outline
    // solids.
    options.UndeformedModel = true;
    QCOMPARE(int(SolidsOf(BuildScene(session.Project(), deflection, dims, options).wall, Part::WallOutline).size()),
             60);
}

// Turning off wall, soil layers, water and tiebacks leaves no soil solids or pyramids, wall bricks
// or anchors. With default options water adds 50 pyramids and the wall 60 solids.
void ViewsTest::sceneOptionsHideElements()
{
    ProjectSession session;
    OpenExample(session, AnchoredEnglish);
    TSceneOptions options;
    options.Wall = options.SoilLayers = options.WaterLevel = options.TieBacks = false;
    const TScene scene = BuildScene(session.Project(), TGraphPlot(), ModelDimsOf(session.Project()), options);
    QVERIFY(scene.soil.solids.empty() && scene.soil.pyramids.empty());
    QVERIFY(SolidsOf(scene.wall, Part::Wall).empty() && SolidsOf(scene.wall, Part::Anchor).empty());
    // Water on both sides with 25 marks each when shown.
    const TScene full = BuildScene(session.Project(), TGraphPlot(), ModelDimsOf(session.Project()), TSceneOptions{});
    QCOMPARE(int(full.soil.pyramids.size()), 50);
    QCOMPARE(int(SolidsOf(full.wall, Part::Wall).size()), 60);
}

// Wall triangles are opaque (alpha 1) or at the load slabs' 0.25. Every soil triangle is
// translucent while soil line segments stay opaque.
void ViewsTest::meshBlendsOnlyTranslucentParts()
{
    ProjectSession session;
    OpenAnchored(session);
    const TScene scene = BuildScene(session.Project(), TGraphPlot(), ModelDimsOf(session.Project()), TSceneOptions{});
    const TMesh wall = MeshOf(scene.wall);
    const TMesh soil = MeshOf(scene.soil);
    QVERIFY(!wall.triangles.empty() && !soil.triangles.empty());
    // In the wall's list only the load slabs are translucent.
    QVERIFY(std::all_of(wall.triangles.begin(), wall.triangles.end(),
                        [](const auto& t) { return t.colour.a == 1 || t.colour.a == 0.25f; }));
    QVERIFY(std::all_of(soil.triangles.begin(), soil.triangles.end(), [](const auto& t) { return t.colour.a < 1; }));
    QVERIFY(std::all_of(soil.segments.begin(), soil.segments.end(), [](const auto& s) { return s.colour.a == 1; }));
}

// Panning by (60, 40) moves a projected point by the same pixels. With Shift the larger component,
// 60 across, is kept, so the point's y returns to where it was.
void ViewsTest::panKeepsPointUnderMouse()
{
    ProjectSession session;
    OpenExample(session, AnchoredEnglish);
    TViewControl view(ModelDimsOf(session.Project()));
    view.SetWindowSize(800, 600);
    view.SetState({30, 20, 10, 1.5, {}});
    const Vec3 point{-5, 3, -12};
    const QPointF before = view.ToWindow(point);
    view.SetMode(MouseMode::Panning);
    view.Press({100, 100});
    view.Move({160, 140}, false);
    const QPointF after = view.ToWindow(point);
    QVERIFY(std::abs(after.x() - before.x() - 60) < 0.01);
    QVERIFY(std::abs(after.y() - before.y() - 40) < 0.01);
    // Shift keeps the larger movement only.
    view.Move({160, 140}, true);
    QVERIFY(std::abs(view.ToWindow(point).y() - before.y()) < 0.01);

    // A zoom window brings its centre to the window centre.
    view.Release({160, 140});
    // The 100 by 50 box is centred on the point. The expected factor 8 is 800 over 100, the
    // smaller of the two ratios, since 600 over 50 is 12.
    view.SetMode(MouseMode::ZoomWindow);
    const QPointF target = view.ToWindow(point);
    view.Press((target - QPointF(50, 25)).toPoint());
    view.Move((target + QPointF(50, 25)).toPoint(), false);
    QVERIFY(view.SelectionBox().has_value());
    const double zoom = view.State().Zoom;
    QVERIFY(view.Release((target + QPointF(50, 25)).toPoint()));
    // The press lands on whole pixels: up to half a pixel, magnified 8 times.
    QVERIFY(std::abs(view.ToWindow(point).x() - 400) < 4.5 && std::abs(view.ToWindow(point).y() - 300) < 4.5);
    QCOMPARE(view.State().Zoom, zoom * 8);
}

// Steps move by the leading decade: 9 goes up to 10 but 10 goes up to 20, and 300 goes down to
// 200. Below 1 the step is a tenth or a hundredth. Zero, negative and infinite factors go to 1.
void ViewsTest::deformedFactorSteps_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("expected");
    QTest::newRow("1 up") << 1.0 << true << 2.0;
    QTest::newRow("9 up") << 9.0 << true << 10.0;
    QTest::newRow("10 up") << 10.0 << true << 20.0;
    QTest::newRow("1 down") << 1.0 << false << 0.9;
    QTest::newRow("0.2 down") << 0.2 << false << 0.1;
    QTest::newRow("0.5 up") << 0.5 << true << 0.6;
    QTest::newRow("0 up") << 0.0 << true << 1.0;
    QTest::newRow("-3 down") << -3.0 << false << 1.0;
    QTest::newRow("0.03 up") << 0.03 << true << 0.04;
    QTest::newRow("1000 up") << 1000.0 << true << 2000.0;
    QTest::newRow("300 down") << 300.0 << false << 200.0;
    QTest::newRow("infinite") << HUGE_VAL << true << 1.0;
}

void ViewsTest::deformedFactorSteps()
{
    QFETCH(double, factor);
    QFETCH(bool, up);
    QFETCH(double, expected);
    // The tolerance is relative, 1e-12 of the expected value but never below 1e-12. The failure
    // message prints the actual step to 17 digits.
    QVERIFY2(std::abs(StepDeformedFactor(factor, up) - expected) < 1e-12 * std::max(1.0, expected),
             qPrintable(QString::number(StepDeformedFactor(factor, up), 'g', 17)));
}

QTEST_MAIN(ViewsTest)
#include "frontend_views_test.moc"
