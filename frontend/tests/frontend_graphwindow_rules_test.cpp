// The rules of a graph window without its widgets: curves taking part on
// opening, legend rows and colour slots, the legend box, zooming, the menu's
// marker choice, the Legend and Active Curves dialogs' rules, page setup,
// the printed and saved layouts and the picture files.
#include "results/GraphDraw.h"
#include "results/GraphLayout.h"
#include "results/GraphOutput.h"
#include "results/GraphPicture.h"
#include "results/GraphWindowRules.h"
#include "results/PltData.h"
#include "graph_test_support.h"
#include "output_file_support.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace truvex;

using test::FillDeflections;

namespace {

// The layout and extents a default-sized picture of the graph is drawn
// with.
TGraphView PictureView(const TGraphPlot& graph)
{
    // Open runs first so the view has its extents; the layout is then replaced by the bitmap
    // layout of a default-sized picture, so ToPixel lands on the pixels RenderGraphPicture draws.
    TGraphView view;
    view.Open(graph);
    view.Layout = ComputeBitmapLayout(graph, SavedPictureSurface({}));
    return view;
}

// Gives one string per legend row, in row order, as LegendRowText formats it; the tests expect
// rows of shown curves to end in " *" and rows of hidden curves not to.
std::vector<std::string> RowTexts(const TGraphPlot& graph)
{
    std::vector<std::string> texts;
    for (const TLegendRow& row : LegendRows(graph))
        texts.push_back(LegendRowText(graph, row));
    return texts;
}

}  // namespace

// QTest runs each private slot as a test, and each slot ending in _data fills the table its
// same-named test reads row by row with QFETCH.
class GraphWindowRulesTest : public QObject {
    Q_OBJECT

private slots:
    void twentyFiveCurvesOpenWithTwentyActive();
    void hidingKeepsRowAndColourSlot();
    void deactivatingShiftsFollowingColours();
    void renamingWithAnInactiveCurveBefore();
    void activeCurveMarks_data();
    void activeCurveMarks();
    void legendBoxSizeAndPlace();
    void rubberBand_data();
    void rubberBand();
    void rightClicksEndAtFullExtents();
    void threePanelZoomRules();
    void markerIntervalOutsideTheMenu();
    void pageSetupValues();
    void printMargins_data();
    void printMargins();
    void titleSpaceOnPaperAndInBitmaps();
    void printedLegendLeavesOutHiddenCurves();
    void saveAttributesDefaults();
    void pictureFiles();
    void picturesCompleteOrAbsent_data();
    void picturesCompleteOrAbsent();
    void picturesLeaveSpecialFilesAlone();
};

void GraphWindowRulesTest::twentyFiveCurvesOpenWithTwentyActive()
{
    TGraphPlot graph;
    // The filled curves are named "Load #1", "Load #2" and so on, one per curve.
    FillDeflections(graph, 25);
    // Only the first twenty curves stay active after this call, so the legend has twenty rows and
    // ends at "Load #20".
    ActivateCurvesOnOpening(graph);
    const std::vector<TLegendRow> rows = LegendRows(graph);
    QCOMPARE(rows.size(), std::size_t(20));
    QCOMPARE(rows.back().Text, std::string("Load #20"));
    QCOMPARE(RowTexts(graph).front(), std::string("Load #1 *"));
    // Lines are indexed from zero, so Line(20) is "Load #21", the first one left inactive, and
    // Line(24) is the last.
    QVERIFY(!graph.Curves.Line(20).Active && !graph.Curves.Line(24).Active);
    // Colour slots are the rows' positions: the palette wraps at 17.
    QCOMPARE(CurveColor(17), CurveColor(0));
    // Slot 19 wraps to 19 - 17 = 2.
    QCOMPARE(CurveColor(19), CurveColor(2));
    QVERIFY(CurveColor(16) != CurveColor(0));

    // With one mark per curve and every mark set, all 25 curves become active again, so the
    // twenty-curve cap applies only on opening.
    ApplyActiveMarks(graph, std::vector<bool>(25, true));
    QCOMPARE(LegendRows(graph).size(), std::size_t(25));
    QCOMPARE(LegendRows(graph).back().Text, std::string("Load #25"));
}

void GraphWindowRulesTest::hidingKeepsRowAndColourSlot()
{
    TGraphPlot graph;
    FillDeflections(graph, 4);
    // Line(1) is the second curve. Hiding it keeps its legend row but drops the row's " *".
    graph.Curves.Line(1).Shown = false;
    const std::vector<std::string> expected = {"Load #1 *", "Load #2", "Load #3 *", "Load #4 *"};
    QCOMPARE(RowTexts(graph), expected);
    // Curve 3 keeps colour 2: its row is still the third.
    QCOMPARE(LegendRows(graph)[2].Curve, 2);
}

void GraphWindowRulesTest::deactivatingShiftsFollowingColours()
{
    TGraphPlot graph;
    FillDeflections(graph, 4);
    // Deactivating removes the curve's row, so every later row moves up one place and takes that
    // row's colour.
    graph.Curves.Line(1).Active = false;
    const std::vector<TLegendRow> rows = LegendRows(graph);
    QCOMPARE(rows.size(), std::size_t(3));
    QCOMPARE(rows[1].Curve, 2);  // curve 3 now in row (and colour) 1
    QCOMPARE(rows[1].Text, std::string("Load #3"));

    // The plot draws curve 3 in colour 1 (blue), and nothing in colour 3.
    const QImage image = RenderGraphPicture(graph);
    const TGraphView view = PictureView(graph);
    // Point 20 of curve index 2 goes through the same layout as the picture. The pixel under it
    // must carry the colour of its row, 1, not of its curve index, 2.
    const TFloatPoint p = graph.Curves.Point(2, 20);
    const TPixelPoint at = view.ToPixel(graph, 0, p.X, p.Y);
    QCOMPARE(image.pixelColor(at.X, at.Y), CurveColor(1));
}

void GraphWindowRulesTest::renamingWithAnInactiveCurveBefore()
{
    TGraphPlot graph;
    FillDeflections(graph, 4);
    graph.Curves.Line(1).Active = false;
    // An empty name is refused, and kEmptyLineNameMessage is the text shown for it.
    QVERIFY(!AcceptableLineName(""));
    QCOMPARE(std::string(kEmptyLineNameMessage), std::string("The line must have a name!"));
    // The list has one name per curve, including the inactive "Load #2". The third entry therefore
    // reaches curve index 2, which is only the second legend row.
    ApplyLineNames(graph, {"Load #1", "Load #2", "Stage 3 excavated", "Load #4"});
    QCOMPARE(LegendRows(graph)[1].Text, std::string("Stage 3 excavated"));
    QCOMPARE(graph.Curves.Line(2).Name, std::string("Stage 3 excavated"));
}

void GraphWindowRulesTest::activeCurveMarks_data()
{
    // The indices of the selected rows, the focused row, and the marks expected after flipping.
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<int>("focused");
    QTest::addColumn<std::vector<bool>>("expected");
    // Marks start as yes, no, yes, yes.
    QTest::newRow("one selected flips the focused row") << std::vector<int>{0} << 1
                                                        << std::vector<bool>{true, true, true, true};
    // Rows 1 and 3 both flip: no becomes yes and yes becomes no. Row 3 also has the focus but is
    // flipped only once.
    QTest::newRow("several flip each") << std::vector<int>{1, 3} << 3 << std::vector<bool>{true, true, true, false};
    // With nothing selected no mark changes, not even the focused one.
    QTest::newRow("none selected") << std::vector<int>{} << 2 << std::vector<bool>{true, false, true, true};
}

void GraphWindowRulesTest::activeCurveMarks()
{
    QFETCH(std::vector<int>, selected);
    QFETCH(int, focused);
    QFETCH(std::vector<bool>, expected);
    std::vector<bool> marks = {true, false, true, true};
    FlipActiveMarks(marks, selected, focused);
    QCOMPARE(marks, expected);
    // "no" is padded to the width of "yes", so the names in both rows start in the same column.
    QCOMPARE(ActiveCurveRowText(true, "Load #1"), std::string(" yes :    Load #1"));
    QCOMPARE(ActiveCurveRowText(false, "Load #2"), std::string(" no  :    Load #2"));
}

void GraphWindowRulesTest::legendBoxSizeAndPlace()
{
    TLegendBox box;
    // Three rows with a widest text of 60 give a box 3 * 16 + 3 = 51 high and 60 + 24 = 84 wide.
    FitLegendBox(box, 3, 60, 96);
    QCOMPARE(box.Height, 3 * 16 + 3);
    QCOMPARE(box.Width, 60 + 24);
    // A text of 20 would give 44, but the width stays at 84.
    FitLegendBox(box, 3, 20, 96);  // never narrower
    QCOMPARE(box.Width, 84);

    // The font becomes 2 * 11 = 22, and the row height is 22 * 3 / 2 = 33.
    RescaleLegendBox(box, 20, 11);  // "2 * Default" with an 11 pixel legend font
    QCOMPARE(box.FontSize, 22);
    QCOMPARE(box.RowHeight, 33);
    QCOMPARE(box.Width, 21);

    box = {};
    box.Width = 100;
    box.Height = 51;
    // The box sits at the plot's bottom right corner: Left is 700 - 100 = 600 and Top is 500 - 51
    // = 449.
    PlaceLegendAtPlotCorner(box, {50, 40, 700, 500}, 760, 560);
    QCOMPARE(box.Left, 600);
    QCOMPARE(box.Top, 449);
    // Dragging keeps it inside the client area.
    const TPixelPoint dragged = DraggedLegendPosition(box, {755, -30}, {10, 10}, 760, 560);
    QCOMPARE(dragged.X, 660);
    QCOMPARE(dragged.Y, 0);
    // In a 300 by 200 client area the box moves back to 300 - 100 = 200 and 200 - 51 = 149.
    KeepLegendInside(box, 300, 200);  // the window shrank
    QCOMPARE(box.Left, 200);
    QCOMPARE(box.Top, 149);
    box.RowHeight = 16;
    // With 16-pixel rows, 17 falls in the second row. 50 lies past the three rows' 48 pixels and
    // gives -1, even though the box is 51 high.
    QCOMPARE(LegendRowAt(box, 17, 3), 1);
    QCOMPARE(LegendRowAt(box, 50, 3), -1);

    // The expected text shows X rounded to six decimals and Y without trailing zeros, both after
    // the title.
    QCOMPARE(MouseReadoutTitle("Deflection vs Depth", {0.0123456L, 7.25L}),
             std::string("Deflection vs Depth X: 0.012346 Y: 7.25"));
}

void GraphWindowRulesTest::rubberBand_data()
{
    // Panel: x -0.01 .. 0.03 over pixels 100 .. 500, depth 0 .. 12 over
    // pixels 50 .. 650 (depth grows downward).
    QTest::addColumn<TPixelPoint>("press");
    QTest::addColumn<TPixelPoint>("release");
    QTest::addColumn<bool>("zooms");
    // In rows that don't zoom the zero extents are only placeholders; they are never fetched,
    // because the test returns first.
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    // A drag with no height or no width gives no zoom.
    QTest::newRow("horizontal line") << TPixelPoint{200, 300} << TPixelPoint{400, 300} << false << 0. << 0. << 0. << 0.;
    QTest::newRow("vertical line") << TPixelPoint{200, 300} << TPixelPoint{200, 500} << false << 0. << 0. << 0. << 0.;
    // x 200 and 300 map to -0.01 + 100/400 * 0.04 = 0.0 and 0.01; y 150 and 350 map to 100/600 *
    // 12 = 2 and 6.
    QTest::newRow("plain box") << TPixelPoint{200, 150} << TPixelPoint{300, 350} << true << 0.0 << 0.01 << 2.0
                               << 6.0;
    // The release at 900, 900 is clamped to the panel's corner at 500, 650, so the extents reach
    // 0.03 and 12.
    QTest::newRow("released outside is clamped")
        << TPixelPoint{300, 350} << TPixelPoint{900, 900} << true << 0.01 << 0.03 << 6.0 << 12.0;
    // 4 pixels wide (0.0004) and 6 high (0.12): widened to 0.002 and 0.6,
    // centred on the selection.
    QTest::newRow("narrow, centred") << TPixelPoint{300, 350} << TPixelPoint{304, 356} << true << 0.0092 << 0.0112
                                     << 5.76 << 6.36;
    // At the top left corner: shifted to start at the full minimum.
    QTest::newRow("narrow at the lower edges")
        << TPixelPoint{101, 51} << TPixelPoint{103, 53} << true << -0.01 << -0.008 << 0.0 << 0.6;
    // This drag runs up and left, and still zooms. The widened ranges, 0.002 and 0.6, are shifted
    // down to end at the full maxima 0.03 and 12.
    QTest::newRow("narrow at the upper edges")
        << TPixelPoint{499, 649} << TPixelPoint{497, 647} << true << 0.028 << 0.03 << 11.4 << 12.0;
}

void GraphWindowRulesTest::rubberBand()
{
    QFETCH(TPixelPoint, press);
    QFETCH(TPixelPoint, release);
    QFETCH(bool, zooms);
    const TExtents full{-0.01L, 0.03L, 0, 12};
    // The panel shows the full extents over the rectangle given in the data comment.
    const TPanelMap shown{full, {100, 50, 500, 650}, true};
    // An empty result means no zoom; otherwise it holds the new extents.
    const std::optional<TExtents> zoom = RubberBandZoom(shown, full, press, release);
    QCOMPARE(zoom.has_value(), zooms);
    if (!zoom)
        return;
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    // Results are long double and the expected values are double literals, so an exact compare
    // would fail on rounding.
    const auto near = [](long double a, double b) { return std::fabs(double(a) - b) < 1e-12; };
    QVERIFY2(near(zoom->XMin, xMin) && near(zoom->XMax, xMax),
             qPrintable(QString("x %1 .. %2").arg(double(zoom->XMin)).arg(double(zoom->XMax))));
    QVERIFY2(near(zoom->YMin, yMin) && near(zoom->YMax, yMax),
             qPrintable(QString("y %1 .. %2").arg(double(zoom->YMin)).arg(double(zoom->YMax))));
    // Never narrower than a twentieth of the full range.
    QVERIFY(zoom->XMax - zoom->XMin >= (full.XMax - full.XMin) / 20 * (1 - 1e-12L));
}

void GraphWindowRulesTest::rightClicksEndAtFullExtents()
{
    const TExtents full{-0.013L, 0.027L, 0, 12.5L};
    TExtents shown{0.0011L, 0.0031L, 3.1L, 3.7L};
    // Each click about the same point doubles the range, so it passes the full range within a few
    // clicks. The remaining clicks must leave the full extents exactly as they are.
    for (int click = 0; click < 40; ++click)
        shown = ZoomOut(shown, full, {0.0021L, 3.4L});
    QCOMPARE(shown.XMin, full.XMin);
    QCOMPARE(shown.XMax, full.XMax);
    QCOMPARE(shown.YMin, full.YMin);
    QCOMPARE(shown.YMax, full.YMax);
    // One click doubles the range around the click, inside the full range.
    const TExtents once = ZoomOut({0.0011L, 0.0031L, 3.1L, 3.7L}, full, {0.026L, 0.1L});
    QVERIFY(std::fabs(double(once.XMax - once.XMin) - 0.004) < 1e-15);
    QCOMPARE(once.XMax, full.XMax);
    QCOMPARE(once.YMin, full.YMin);
}

void GraphWindowRulesTest::threePanelZoomRules()
{
    TGraphPlot graph;
    FillDeflections(graph, 2);
    // Three panels: the second and third curve sets each get two lines.
    graph.ShowThree = true;
    graph.Curves2.SetLineCount(2);
    graph.Curves3.SetLineCount(2);
    TGraphView view;
    QVERIFY(view.Open(graph));
    TDrawSurface surface;
    surface.R = 1000;
    surface.B = 700;
    view.Layout = ComputeLayout(graph, surface);
    // With three panels no rubber band zoom is offered, so only zooming out through ZoomOutMap
    // remains.
    QVERIFY(!RubberBandAvailable(graph));
    // The map spans the whole plot rectangle and uses the first panel's extents.
    const TPanelMap map = ZoomOutMap(graph, view);
    QCOMPARE(map.Rect.Left, view.Layout.Plot.Left);
    QCOMPARE(map.Rect.Right, view.Layout.Plot.Right);
    QCOMPARE(map.Extents.XMax, view.Extents[0].XMax);
    // The readout reads the panel under the mouse; between panels (0, 0).
    const TPixelRect& second = view.Layout.Panels[1];
    // A panel's top left pixel reads back as that panel's minimum x.
    const TFloatPoint inSecond = ReadoutValues(graph, view, {second.Left, second.Top});
    QCOMPARE(inSecond.X, view.Extents[1].XMin);
    // Two pixels left of the second panel lies in no panel, so the readout is zero.
    const TFloatPoint between = ReadoutValues(graph, view, {second.Left - 2, second.Top + 10});
    QCOMPARE(between.X, 0.0L);
}

void GraphWindowRulesTest::markerIntervalOutsideTheMenu()
{
    // 4 matches no menu choice, so no item is checked (-1); 5 is the choice at index 4.
    QCOMPARE(CheckedChoice(kMarkerChoices, 4), -1);
    QCOMPARE(CheckedChoice(kMarkerChoices, 5), 4);
    QCOMPARE(std::string(kMarkerChoices[3].Caption), std::string("Every &3 Incrments"));

    // A stored 4 still draws a marker at every fourth point: around point 8
    // there are marker pixels off the curve, around point 6 none.
    TGraphPlot graph;
    FillDeflections(graph, 1);
    // 4 is not a menu choice, yet it is drawn as an interval.
    graph.Markers = 4;
    const QImage withMarkers = RenderGraphPicture(graph);
    graph.Markers = 0;
    const QImage without = RenderGraphPicture(graph);
    const TGraphView view = PictureView(graph);
    // Counts the pixels in the 9 by 9 square around a point that differ between the pictures with
    // and without markers.
    const auto differing = [&](int point) {
        const TFloatPoint p = graph.Curves.Point(0, point);
        const TPixelPoint at = view.ToPixel(graph, 0, p.X, p.Y);
        int count = 0;
        for (int y = at.Y - 4; y <= at.Y + 4; ++y)
            for (int x = at.X - 4; x <= at.X + 4; ++x)
                count += withMarkers.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        return count;
    };
    // Point 8 is a multiple of 4, so it carries a marker; point 6 is not.
    QVERIFY(differing(8) > 4);
    QCOMPARE(differing(6), 0);
}

void GraphWindowRulesTest::pageSetupValues()
{
    TPageSetupValues setup = GraphWindowPageSetup();
    // The default units are thousandths of an inch, so a left margin of 1000 is one inch.
    QVERIFY(setup.Has(TPageSetupFlag::poThousandthsOfInches));
    QVERIFY(!setup.Has(TPageSetupFlag::poHundredthsOfMillimeters));
    QCOMPARE(setup.MarginLeft(), 1000);
    // Each pair of flags excludes itself: adding one member clears the other.
    setup.Add(TPageSetupFlag::poMinMargins);
    QVERIFY(!setup.Has(TPageSetupFlag::poDefaultMinMargins));
    setup.Add(TPageSetupFlag::poHundredthsOfMillimeters);
    QVERIFY(!setup.Has(TPageSetupFlag::poThousandthsOfInches));
    setup.Add(TPageSetupFlag::poThousandthsOfInches);
    QVERIFY(!setup.Has(TPageSetupFlag::poHundredthsOfMillimeters));

    // Both flags of a pair given together: the one newly added wins; when
    // both are new, the default minimum margins and hundredths of a
    // millimetre do.
    const unsigned defaults = unsigned(TPageSetupFlag::poDefaultMinMargins) |
                              unsigned(TPageSetupFlag::poHundredthsOfMillimeters);
    const unsigned others = unsigned(TPageSetupFlag::poMinMargins) | unsigned(TPageSetupFlag::poThousandthsOfInches);
    // Each entry gives the options set first and the two flags expected to remain once both pairs
    // are set together.
    const struct {
        unsigned before;
        unsigned winners;
    } pairs[] = {{0u, defaults}, {defaults, others}, {others, defaults}};
    for (const auto& pair : pairs) {
        TPageSetupValues values;
        values.SetOptions(pair.before);
        // Every flag of both pairs at once; the options set just before decide which member of
        // each pair wins.
        values.SetOptions(defaults | others);
        QCOMPARE(values.Options(), pair.winners);
    }

    setup.SetMinMarginTop(1500);  // never above its margin
    QCOMPARE(setup.MinMarginTop(), 1000);
    setup.SetMinMarginLeft(400);
    // 250 is below the 400 minimum, so the margin is raised to 400.
    setup.SetMarginLeft(250);  // never below its minimum
    QCOMPARE(setup.MarginLeft(), 400);
    // Where the call failed and the reason are joined with a carriage return.
    QCOMPARE(PageSetupError("GetPrinter", "Printer not Assigned"), std::string("Error in GetPrinter\rPrinter not Assigned"));
}

void GraphWindowRulesTest::printMargins_data()
{
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("offX");
    QTest::addColumn<int>("left");   // surface L, relative to the printable area
    QTest::addColumn<int>("right");  // surface R
    // Letter paper at 600 pixels per inch: printable 4900 wide with
    // unprintable strips of offX each side.
    QTest::newRow("one inch") << 1000 << 50 << 550 << 4900 + 50 - 600;
    // The 700-pixel strip is wider than the 600-pixel margin, so the surface uses the whole
    // printable width.
    QTest::newRow("never inside the unprintable strip") << 1000 << 700 << 0 << 4900;
    QTest::newRow("no margin") << 0 << 50 << 0 << 4900;
}

void GraphWindowRulesTest::printMargins()
{
    QFETCH(int, margin);
    QFETCH(int, offX);
    QFETCH(int, left);
    QFETCH(int, right);
    TPageSetupValues setup = GraphWindowPageSetup();
    setup.SetAllMargins(margin);
    TPrinterPage page;
    page.OffX = offX;
    // The top uses the same offset as the sides.
    page.OffY = offX;
    page.Width = 4900;
    page.Height = 6400;
    const TDrawSurface surface = PrintSurface(setup, page);
    QCOMPARE(surface.L, left);
    QCOMPARE(surface.R, right);
    QVERIFY(surface.ForOutput && !surface.IntoBitmap);
    // A 14-point height at 96 per inch is scaled to the page's 600: 8400 / 96 gives 87 in integer
    // division.
    QCOMPARE(surface.FontHeight, 14 * 600 / 96);
}

void GraphWindowRulesTest::titleSpaceOnPaperAndInBitmaps()
{
    TGraphPlot graph;
    FillDeflections(graph, 1);
    TPrinterPage page;
    page.Width = 4800;
    page.Height = 6000;
    const TDrawSurface paper = PrintSurface(GraphWindowPageSetup(), page);
    TDrawSurface bitmap;
    bitmap.R = 432;
    bitmap.B = 288;
    const TGraphLayout printedBare = ComputePrintLayout(graph, paper);
    const TGraphLayout savedBare = ComputeBitmapLayout(graph, bitmap);
    // A title below the plot takes 300 pixels, half an inch at 600, from the printed plot's
    // bottom, but leaves the bitmap layout unchanged.
    graph.GraphTitle = "Wall W-3, design section";
    graph.TitleAtTop = false;
    QCOMPARE(printedBare.Plot.Bottom - ComputePrintLayout(graph, paper).Plot.Bottom, 300);  // half an inch
    QCOMPARE(ComputeBitmapLayout(graph, bitmap).Plot.Bottom, savedBare.Plot.Bottom);
    graph.TitleAtTop = true;
    // At the top, a title moves the printed plot down 150 pixels, half the space it takes below.
    QCOMPARE(ComputePrintLayout(graph, paper).Plot.Top - printedBare.Plot.Top, 150);
}

void GraphWindowRulesTest::printedLegendLeavesOutHiddenCurves()
{
    TGraphPlot graph;
    FillDeflections(graph, 4);
    // The scratch image only gives a painter to measure legend text with.
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter painter(&scratch);
    TDrawSurface surface;
    const int allRows = PictureLegendSize(painter, graph, surface).Y;
    graph.Curves.Line(1).Shown = false;
    const int threeRows = PictureLegendSize(painter, graph, surface).Y;
    graph.Curves.Line(2).Active = false;
    const int twoRows = PictureLegendSize(painter, graph, surface).Y;
    // Hiding a curve drops its printed row just as deactivating one does, and both drop rows of
    // the same height.
    const int row = allRows - threeRows;
    QVERIFY(row > 0);
    QCOMPARE(threeRows - twoRows, row);
    // Four rows plus an extra Py / 32 of the surface's resolution.
    QCOMPARE(allRows, 4 * row + surface.Py / 32);
}

void GraphWindowRulesTest::saveAttributesDefaults()
{
    // Default attributes give a 432 by 288 bitmap.
    const TPixelPoint size = BitmapSize(TSaveAttributes{});
    QCOMPARE(size.X, 432);
    QCOMPARE(size.Y, 288);
    TSaveAttributes odd;
    odd.Width = 2.5;
    odd.Height = 2.0;
    odd.Ppi = 75;
    // 2.5 * 75 = 187.5 becomes 188, and 2.0 * 75 = 150.
    QCOMPARE(BitmapSize(odd).X, 188);  // 187.5 rounds up
    QCOMPARE(BitmapSize(odd).Y, 150);
}

void GraphWindowRulesTest::pictureFiles()
{
    TGraphPlot graph;
    FillDeflections(graph, 3);
    QTemporaryDir dir;
    const TPictureSize size{432, 288, 96};
    const auto path = [&](const char* name) { return std::filesystem::path(dir.filePath(name).toStdString()); };
    // An empty result means the file was saved. The format follows the extension regardless of
    // case, as "wall.PNG" shows.
    for (const char* name : {"wall.bmp", "wall.PNG", "wall.svg", "wall.pdf"})
        QVERIFY2(!SaveGraphPictureFile(path(name), graph, size), name);
    const QImage bmp(QString::fromStdString(path("wall.bmp").string()), "BMP");
    const QImage png(QString::fromStdString(path("wall.PNG").string()), "PNG");
    QCOMPARE(bmp.size(), QSize(432, 288));
    // BMP and PNG hold the same pixels once both are in one format.
    QCOMPARE(bmp.convertToFormat(QImage::Format_RGB32), png.convertToFormat(QImage::Format_RGB32));
    QFile pdf(QString::fromStdString(path("wall.pdf").string()));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QFile svg(QString::fromStdString(path("wall.svg").string()));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // The SVG keeps the legend as text.
    QVERIFY(svg.readAll().contains("Load #2"));
    // An unknown extension gives a message and leaves no file behind.
    const std::optional<std::string> unknown = SaveGraphPictureFile(path("wall.gif"), graph, size);
    QVERIFY(unknown && unknown->find("Unknown picture format") != std::string::npos);
    QVERIFY(!QFile::exists(dir.filePath("wall.gif")));
    // A folder that does not exist: every format names the file it cannot write.
    for (const char* name : {"missing/wall.bmp", "missing/wall.svg", "missing/wall.pdf"}) {
        // Each format gives the same message: the file's path, then its parent folder.
        const std::optional<std::string> failure = SaveGraphPictureFile(path(name), graph, size);
        QCOMPARE(failure.value_or("saved"), path(name).string() + " cannot be written: the folder " +
                                                path(name).parent_path().string() + " does not exist");
    }
}

void GraphWindowRulesTest::picturesCompleteOrAbsent_data()
{
    QTest::addColumn<QString>("name");
    // One row per format, named after the file it writes.
    for (const char* name : {"wall.bmp", "wall.png", "wall.svg", "wall.pdf"})
        QTest::newRow(name) << name;
}

// A picture cut by a full disk or a file-size limit is never saved: the
// failure names the file and the reason, an earlier picture stays as it
// was, and nothing is left beside it.
void GraphWindowRulesTest::picturesCompleteOrAbsent()
{
    QFETCH(QString, name);
    TGraphPlot graph;
    FillDeflections(graph, 3);
    const TPictureSize size{432, 288, 96};
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path file = folder / name.toStdString();
    // The first save runs without a limit and gives the full size and bytes to compare with.
    QVERIFY(!SaveGraphPictureFile(file, graph, size));
    const auto whole = static_cast<rlim_t>(std::filesystem::file_size(file));
    const auto content = [&] {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string earlier = content();
    // A limit of zero, a third and one byte short cuts the write at the start, in the middle and
    // at the very end.
    for (const rlim_t limit : {rlim_t(0), whole / 3, whole - 1}) {
        {
            // The inner braces end limited's lifetime before the content check below.
            const test::FileSizeLimit limited(limit);
            QCOMPARE(SaveGraphPictureFile(file, graph, size).value_or("saved"),
                     file.string() + " cannot be written: File too large");
        }
        QVERIFY2(content() == earlier, qPrintable(QString::number(limit)));
        // Only the earlier picture is in the folder, so no partial or temporary file is left
        // beside it.
        QCOMPARE(test::FolderNames(folder), std::vector<std::string>{file.filename().string()});
    }
    // Without an earlier picture there is none afterwards.
    std::filesystem::remove(file);
    {
        const test::FileSizeLimit limited(whole / 2);
        // Half the size cannot hold the picture, so the save returns a message.
        QVERIFY(SaveGraphPictureFile(file, graph, size));
    }
    QVERIFY(test::FolderNames(folder).empty());
}

// A folder, pipe or link in a picture's place is named and left alone; a
// pipe is never opened (that would block).
void GraphWindowRulesTest::picturesLeaveSpecialFilesAlone()
{
    TGraphPlot graph;
    FillDeflections(graph, 3);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // "someone else's" is 14 bytes, the size checked at the end.
    std::ofstream(folder / "other.png") << "someone else's";
    std::filesystem::create_directory(folder / "folder.png");
    QCOMPARE(mkfifo((folder / "pipe.svg").c_str(), 0644), 0);
    // The link target is relative, so it names other.png in the same folder.
    std::filesystem::create_symlink("other.png", folder / "link.pdf");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"folder.png", "is a folder; left alone"},
                 {"pipe.svg", "is a pipe, device or socket; left alone"},
                 {"link.pdf", "is a symbolic link; not written through it"}};
    for (const auto& c : cases) {
        const std::filesystem::path file = folder / c.name;
        // Each special file gives its path and reason, and the save does not replace it.
        QCOMPARE(SaveGraphPictureFile(file, graph, {432, 288, 96}).value_or("saved"),
                 file.string() + " " + c.reason);
    }
    QVERIFY(std::filesystem::is_directory(folder / "folder.png"));
    QVERIFY(std::filesystem::is_fifo(folder / "pipe.svg"));
    QVERIFY(std::filesystem::is_symlink(folder / "link.pdf"));
    // other.png still holds its 14 bytes, so nothing was written through the link.
    QCOMPARE(std::filesystem::file_size(folder / "other.png"), std::uintmax_t(14));
    // The folder holds only the four entries made above, so no picture or temporary file was
    // added.
    QCOMPARE(test::FolderNames(folder), (std::vector<std::string>{"folder.png", "link.pdf", "other.png", "pipe.svg"}));
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(GraphWindowRulesTest)
#include "frontend_graphwindow_rules_test.moc"
