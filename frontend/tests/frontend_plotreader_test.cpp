// The plot-data reader: single, long-term and staged files, English units,
// padding of shorter curves, the soil column, read errors, and the files
// the engine writes for every bundled example.
#include "results/PlotReader.h"
#include "results/PltData.h"
#include "results_test_support.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace truvex;

namespace {

// Builds plot-data text in memory from case descriptions, writes it to one temporary file and
// checks what ReadPlotData leaves in the graph set and the per-case results. CaseSections holds
// one case's three sections; PlotText writes them in order: pressure rows, then units with the p-y
// curves, then the block line with the station rows. SiCase and Stations make metric cases whose
// values all scale with one factor, so every expected number can be worked out by hand. Qt runs
// every test on one PlotReaderTest object and init only checks the directory, so graphs_ and
// results_ carry over between reads, and each read must replace what the one before left. Read
// errors arrive as EInOutError and are kept as text in messages_, to be matched word for word.
struct PyCurve {
    // Written first on the curve's header line; the p-y graph names the curve after it, so 1.25
    // reads as "Depth 1.25".
    double label;
    // Pairs of (y, p), one per line; the p-y graph plots y as X and p as Y, so in SiCase point 2
    // has Y 9.
    std::vector<std::pair<double, double>> points;
};

// The three sections of one case as the engine writes them.
struct CaseSections {
    std::vector<std::array<double, 4>> pressures;  // depth, total, soil, surcharge
    // Written twice: after the pressure rows, ahead of the curve count, and again at the end of
    // the block line. 2 gives metric captions and 1 gives English ones.
    int units = 2;
    std::vector<PyCurve> curves;
    // The reader takes the first case's value as the number of cases in the file, as the "cases
    // beyond the file" and trailing-data checks show, so each call here passes the case count in
    // every case.
    int blockCode = 1;
    std::vector<std::array<double, 5>> stations;  // depth, deflection, moment, shear, reaction
};

// Stations 0 .. count-1 at 0.25 apart; the values grow with `scale`.
std::vector<std::array<double, 5>> Stations(int count, double scale)
{
    // Example: count 5 and scale 1 make station 1 depth 0.25, deflection 4, moment 10, shear 1 and
    // reaction -1. Deflection falls toward the last station while the other three grow.
    std::vector<std::array<double, 5>> rows;
    for (int j = 0; j < count; ++j)
        rows.push_back({0.25 * j, scale * (count - j), scale * 10 * j, scale * j, -scale * j});
    return rows;
}

std::string PlotText(const std::vector<CaseSections>& cases)
{
    // Each count line opens with a space. Numbers use the stream's default format, so 1e-7 is
    // written in exponent form and 0.25 * 43 as 10.75.
    std::ostringstream out;
    for (const CaseSections& c : cases) {
        out << ' ' << c.pressures.size() << '\n';
        for (const auto& row : c.pressures)
            out << "  " << row[0] << "  " << row[1] << "  " << row[2] << "  " << row[3] << '\n';
        out << ' ' << c.units << ' ' << c.curves.size() << '\n';
        for (const PyCurve& curve : c.curves) {
            out << ' ' << curve.label << ' ' << curve.points.size() << '\n';
            for (const auto& [y, p] : curve.points)
                out << ' ' << y << ' ' << p << '\n';
        }
        // The block line holds block code, station count and units; the error tests find it as " 1
        // 6 2" for SiCase(1, 6, 1).
        out << ' ' << c.blockCode << ' ' << c.stations.size() << ' ' << c.units << '\n';
        for (const auto& row : c.stations)
            out << ' ' << row[0] << ' ' << row[1] << ' ' << row[2] << ' ' << row[3] << ' ' << row[4] << '\n';
    }
    return out.str();
}

CaseSections SiCase(int blockCode, int stations, double scale)
{
    CaseSections c;
    // With scale 2, row 2 has total 40 and row 1 has total 24, as the long-term checks expect.
    c.pressures = {{0, 0, 1e-7, 0}, {1.5, 12 * scale, 10 * scale, 2 * scale}, {3, 20 * scale, 18 * scale, 2 * scale}};
    c.curves = {{1.25, {{0, 0}, {0.01, 5 * scale}, {0.05, 9 * scale}}}};
    c.blockCode = blockCode;
    c.stations = Stations(stations, scale);
    return c;
}

// Casts the point's coordinate to double so QCOMPARE can match it against plain double literals.
double X(const TLineList& lines, int line, int point) { return static_cast<double>(lines.Point(line, point).X); }
double Y(const TLineList& lines, int line, int point) { return static_cast<double>(lines.Point(line, point).Y); }

}  // namespace

// Each slot reads a file through ReadText and checks the shared graphs_ and results_ afterwards.
class PlotReaderTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. Nothing is reset here, so a test that reads passes only if the reader
    // clears what the last read left.
    void init() { QVERIFY(dir_.isValid()); }

    void singleCase();
    void longTermRun();
    void threeStagesPaddedToTheLongest();
    void shorterLaterStageKeepsEarlierPoints();
    void englishUnits();
    void pyCurvesPaddedToTheLongest();
    void pressureCurvesPaddedAndZeroPointsFilled();
    void soilColumn();
    void rereadingReplacesNamesAndCurves();
    void fileEndingInsideSectionC();
    void missingFile();
    void refusedCountsAndValues_data();
    void refusedCountsAndValues();
    void memoryFollowsTheFile_data();
    void memoryFollowsTheFile();
    void engineExamples();

private:
    // Reads `cases` as a plot-data file; true when it was read to the end.
    bool Read(const std::vector<CaseSections>& cases, const TPlotProject& project = {})
    {
        // Rebuilds the whole file text, so a changed case always shows up in the next read.
        return ReadText(PlotText(cases), project);
    }
    // The same name every time, so each read overwrites the last file; error messages quote this
    // path.
    std::string Path() const { return dir_.filePath("wall.tx5p").toStdString(); }
    bool ReadText(const std::string& text, const TPlotProject& project = {})
    {
        const std::string path = Path();
        // The temporary stream is flushed and closed at the end of this statement, before
        // ReadPlotData opens the file. Binary mode keeps each "\n" as written, so the line numbers
        // in messages match the text.
        std::ofstream(path, std::ios::binary) << text;
        // Cleared so a test sees only this read's message.
        messages_.clear();
        try {
            ReadPlotData(path, project, graphs_, results_);
            return true;
        } catch (const EInOutError& error) {
            messages_.push_back(error.what());
            return false;
        }
    }

    QTemporaryDir dir_;
    // Filled by every ReadText and never cleared by the test, so stale curves from the last read
    // would show up in the counts.
    TResultGraphs graphs_;
    TProjectResults results_;
    std::vector<std::string> messages_;
};

void PlotReaderTest::singleCase()
{
    TPlotProject project;
    project.Units = 2;
    QVERIFY(Read({SiCase(1, 5, 1)}, project));
    QVERIFY(messages_.empty());

    // One curve per graph, one point per station: five stations give five points.
    for (TGraphPlot* graph : {&graphs_.pltDef, &graphs_.pltMom, &graphs_.pltShear, &graphs_.pltSoil}) {
        QCOMPARE(graph->Curves.Count(), 1);
        QCOMPARE(graph->Curves.PointCount(), 5);
    }
    QCOMPARE(graphs_.pltDef.Curves.Line(0).GetLineName(), std::string("Load #1"));
    // Station 1 of 5 at scale 1: deflection 5 - 1 = 4, plotted as X against depth 0.25 as Y.
    QCOMPARE(X(graphs_.pltDef.Curves, 0, 1), 4.0);
    QCOMPARE(Y(graphs_.pltDef.Curves, 0, 1), 0.25);
    QCOMPARE(X(graphs_.pltMom.Curves, 0, 2), 20.0);
    // The soil graph plots the reaction, which is -1 * 3 at station 3.
    QCOMPARE(X(graphs_.pltSoil.Curves, 0, 3), -3.0);

    // The three-panel graph puts deflection in Curves, moment in Curves2 and shear in Curves3;
    // station 4 has shear 4.
    TGraphPlot& dms = graphs_.pltDMS;
    QVERIFY(dms.ShowThree);
    QCOMPARE(dms.Curves.Count(), 1);
    QCOMPARE(X(dms.Curves2, 0, 2), 20.0);
    QCOMPARE(X(dms.Curves3, 0, 4), 4.0);
    QCOMPARE(dms.Curves.Line(0).GetLineName(), std::string("Curve #1"));

    // The pressure graph comes from the pressure rows: row 2 has total 20 at depth 3.
    QCOMPARE(graphs_.pltLD.Curves.Count(), 1);
    QCOMPARE(X(graphs_.pltLD.Curves, 0, 2), 20.0);
    QCOMPARE(Y(graphs_.pltLD.Curves, 0, 2), 3.0);
    // Row 1 is split by column: total 12, soil 10 and surcharge 2, each at depth 1.5.
    const TLineList& combined = graphs_.PltCombine.Curves;
    QCOMPARE(combined.Count(), 3);
    QCOMPARE(combined.Line(0).GetLineName(), std::string("Total Earth Pressure"));
    QCOMPARE(combined.Line(1).GetLineName(), std::string("from Soils "));
    QCOMPARE(combined.Line(2).GetLineName(), std::string("from Surcharge Loads"));
    QCOMPARE(X(combined, 1, 1), 10.0);
    QCOMPARE(X(combined, 2, 1), 2.0);
    QCOMPARE(Y(combined, 2, 1), 1.5);

    QCOMPARE(graphs_.pltPY.Curves.Count(), 1);
    QCOMPARE(graphs_.pltPY.Curves.Line(0).GetLineName(), std::string("Depth 1.25"));
    QCOMPARE(Y(graphs_.pltPY.Curves, 0, 2), 9.0);
    // With no such data in the file, the graph keeps one curve with no points.
    QCOMPARE(graphs_.pltInter.Curves.Count(), 1);
    QCOMPARE(graphs_.pltInter.Curves.PointCount(), 0);

    QCOMPARE(graphs_.pltDef.YCaption, std::string("Depth (m)"));
    QCOMPARE(graphs_.pltMom.XCaption, std::string("Bending Moment (m-kN)"));
    QCOMPARE(graphs_.pltShear.XCaption, std::string("Shear (kN)"));
    QCOMPARE(graphs_.pltMomEi.YCaption, std::string("EI (kN-m^2)"));
    QCOMPARE(graphs_.pltInter.YCaption, std::string("Axial Load (kN)"));
    QCOMPARE(graphs_.pltLM.XCaption, std::string("Maximum Moment (m-kN)"));
    QCOMPARE(dms.XCaption2, std::string("Bending Moment (m-kN)"));
    QCOMPARE(dms.YCaption3, std::string("Depth (m)"));
    QCOMPARE(dms.XUnits, std::string("L"));
    for (TGraphPlot* graph : graphs_.All())
        QCOMPARE(graph->Units(), 2);

    // The per-case results keep the file's values, such as moment 10 * 2 at station 2.
    QCOMPARE(results_.Cases.size(), std::size_t(1));
    QCOMPARE(results_.Cases[0].Moment.size(), std::size_t(5));
    QCOMPARE(static_cast<double>(results_.Cases[0].Moment[2]), 20.0);
    QCOMPARE(static_cast<double>(results_.Cases[0].PressureTotal[1]), 12.0);
    QCOMPARE(results_.LargestPressureCount, 3);
}

void PlotReaderTest::longTermRun()
{
    TPlotProject project;
    project.Units = 2;
    project.CaseCode = 9;
    CaseSections longTerm = SiCase(2, 6, 2);
    longTerm.curves = {{2.5, {{0, 0}, {0.02, 3}}}, {3.5, {{0, 0}, {0.02, 4}}}};
    // Case code 9 with two cases names them Short-Term and Long-Term instead of stages.
    QVERIFY(Read({SiCase(2, 6, 1), longTerm}, project));

    for (TGraphPlot* graph : {&graphs_.pltDef, &graphs_.pltMom, &graphs_.pltShear, &graphs_.pltSoil, &graphs_.pltDMS}) {
        QCOMPARE(graph->Curves.Count(), 2);
        QCOMPARE(graph->Curves.Line(0).GetLineName(), std::string("Short-Term"));
        QCOMPARE(graph->Curves.Line(1).GetLineName(), std::string("Long-Term"));
    }
    // Long-term case at scale 2: moment 2 * 10 * 2 = 40 at station 2.
    QCOMPARE(X(graphs_.pltMom.Curves, 1, 2), 40.0);
    // The combined graph shows the short-term case, the p-y graph the
    // long-term curves.
    QCOMPARE(X(graphs_.PltCombine.Curves, 0, 1), 12.0);
    // These are the long-term case's two curves, not the short-term case's single one.
    QCOMPARE(graphs_.pltPY.Curves.Count(), 2);
    QCOMPARE(graphs_.pltPY.Curves.Line(1).GetLineName(), std::string("Depth 3.5"));
    QCOMPARE(graphs_.pltLD.Curves.Count(), 2);
    // Long-term total at row 1 is 12 * 2 = 24.
    QCOMPARE(X(graphs_.pltLD.Curves, 1, 1), 24.0);
    QCOMPARE(results_.Cases.size(), std::size_t(2));
    // Row 2 total 20 at scale 2 is 40.
    QCOMPARE(static_cast<double>(results_.Cases[1].PressureTotal[2]), 40.0);

    // Without the long-term case code, two cases are stages.
    project.CaseCode = 0;
    QVERIFY(Read({SiCase(2, 6, 1), SiCase(2, 6, 2)}, project));
    QCOMPARE(graphs_.pltDef.Curves.Line(0).GetLineName(), std::string("Stage: 1"));
    QCOMPARE(graphs_.pltDef.Curves.Line(1).GetLineName(), std::string("Stage: 2"));
}

void PlotReaderTest::threeStagesPaddedToTheLongest()
{
    // Stations 40, 40 and 44: the last stage is the longest, so every curve must end at 44 points.
    QVERIFY(Read({SiCase(3, 40, 1), SiCase(3, 40, 2), SiCase(3, 44, 3)}));
    for (TGraphPlot* graph : {&graphs_.pltDef, &graphs_.pltMom, &graphs_.pltShear, &graphs_.pltSoil}) {
        QCOMPARE(graph->Curves.Count(), 3);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(graph->Curves.Line(c).PointCount(), 44);
    }
    // Each panel pads the second stage as well.
    for (const TLineList* panel : {&graphs_.pltDMS.Curves, &graphs_.pltDMS.Curves2, &graphs_.pltDMS.Curves3})
        QCOMPARE(panel->Line(1).PointCount(), 44);
    QCOMPARE(graphs_.pltDMS.Curves.Line(2).GetLineName(), std::string("Stage: 3"));
    // The first two stages repeat their last point for the last 4 points.
    for (int j = 40; j < 44; ++j) {
        QCOMPARE(X(graphs_.pltDef.Curves, 0, j), X(graphs_.pltDef.Curves, 0, 39));
        QCOMPARE(Y(graphs_.pltMom.Curves, 1, j), Y(graphs_.pltMom.Curves, 1, 39));
        QCOMPARE(X(graphs_.pltDMS.Curves3, 1, j), X(graphs_.pltDMS.Curves3, 1, 39));
        // The per-case results are padded the same way as the graphs.
        QCOMPARE(results_.Cases[0].Shear[static_cast<std::size_t>(j)], results_.Cases[0].Shear[39]);
    }
    // The longest stage keeps its own last depth, 0.25 * 43 = 10.75.
    QCOMPARE(Y(graphs_.pltDef.Curves, 2, 43), 0.25 * 43);
    QCOMPARE(results_.Cases[2].Depth.size(), std::size_t(44));
    QCOMPARE(graphs_.pltDef.Curves.Line(1).GetLineName(), std::string("Stage: 2"));
}

void PlotReaderTest::shorterLaterStageKeepsEarlierPoints()
{
    // A later stage with fewer stations does not cut the earlier ones.
    QVERIFY(Read({SiCase(2, 44, 1), SiCase(2, 40, 2)}));
    // Point 43 is the first stage's own depth, 10.75, not a repeated point.
    QCOMPARE(graphs_.pltDef.Curves.Line(0).PointCount(), 44);
    QCOMPARE(Y(graphs_.pltDef.Curves, 0, 43), 0.25 * 43);
    // The second stage stops at station 39 and repeats it out to 44 points.
    QCOMPARE(X(graphs_.pltDef.Curves, 1, 43), X(graphs_.pltDef.Curves, 1, 39));
    QCOMPARE(static_cast<double>(results_.Cases[0].Depth[43]), 0.25 * 43);
}

void PlotReaderTest::englishUnits()
{
    TPlotProject project;
    project.Units = 1;
    // 40 increments of 6 give a wall of 240 in; the free height is 120 in.
    project.IncrementCount = 40;
    project.IncrementLength = 6;
    project.FreeHeight = 120;
    project.SoilLayers = {{4, 25}};
    CaseSections c;
    c.units = 1;
    c.pressures = {{0, 0, 1e-7, 0}, {240, 30, 25, 5}};
    c.stations = {{0, 1.5, 0, 0, 0}, {240, 0.5, 150000, 2500, -40}};
    QVERIFY(Read({c}, project));

    // A depth of 240 plots at 20 ft; a moment of 150 thousand at 150 in-kips.
    QCOMPARE(Y(graphs_.pltDef.Curves, 0, 1), 20.0);
    // The moment is divided by 1000: 150000 becomes 150. The shear goes the same way, 2500 to 2.5.
    QCOMPARE(X(graphs_.pltMom.Curves, 0, 1), 150.0);
    QCOMPARE(X(graphs_.pltShear.Curves, 0, 1), 2.5);
    // Reaction and deflection are plotted as written, with no unit change.
    QCOMPARE(X(graphs_.pltSoil.Curves, 0, 1), -40.0);
    QCOMPARE(X(graphs_.pltDef.Curves, 0, 1), 0.5);
    QCOMPARE(X(graphs_.pltDMS.Curves2, 0, 1), 150.0);
    QCOMPARE(Y(graphs_.pltLD.Curves, 0, 1), 20.0);
    // Combined-graph depths are divided by 12 as well, while the results keep the pressure depth
    // as written.
    QCOMPARE(Y(graphs_.PltCombine.Curves, 1, 1), 20.0);
    QCOMPARE(static_cast<double>(results_.Cases[0].PressureDepth[1]), 240.0);  // as written
    // Station depths in the results are stored in feet, unlike the pressure depths just above.
    QCOMPARE(static_cast<double>(results_.Cases[0].Depth[1]), 20.0);

    QCOMPARE(graphs_.pltDef.YCaption, std::string("Depth (ft)"));
    QCOMPARE(graphs_.pltMom.XCaption, std::string("Bending Moment (in-kips)"));
    QCOMPARE(graphs_.pltShear.XCaption, std::string("Shear (kips)"));
    QCOMPARE(graphs_.pltMomEi.XCaption, std::string("Moment (in-kips)"));
    QCOMPARE(graphs_.pltMomEi.YCaption, std::string("EI (kips-in^2)"));
    QCOMPARE(graphs_.pltMomCurv.YCaption, std::string("Moment (in-kips)"));
    QCOMPARE(graphs_.pltInter.XCaption, std::string("Bending Moment (in-kips)"));
    QCOMPARE(graphs_.pltLM.YCaption, std::string("Lateral Load (kips)"));
    QCOMPARE(graphs_.pltLD.YCaption, std::string("Depth (ft)"));
    QCOMPARE(graphs_.PltCombine.Units(), 1);

    // The wall lines in feet: 40 increments of 6 in, 120 in free height.
    const TLineList& layers = graphs_.pltDMS.LayerLines;
    QCOMPARE(Y(layers, 1, 0), 20.0);
    QCOMPARE(Y(layers, 2, 0), 10.0);
    QCOMPARE(Y(layers, 0, 0), 25.0);  // layer depths are already in feet
}

void PlotReaderTest::pyCurvesPaddedToTheLongest()
{
    CaseSections c = SiCase(1, 3, 1);
    c.curves = {{4, {{0, 0}, {0.1, 2}, {0.2, 3}}}, {6, {{0, 0}, {0.1, 4}, {0.2, 6}, {0.3, 7}, {0.4, 8}}}};
    QVERIFY(Read({c}));
    const TLineList& curves = graphs_.pltPY.Curves;
    QCOMPARE(curves.Count(), 2);
    QCOMPARE(curves.Line(0).PointCount(), 5);
    // The shorter curve keeps its points and repeats its last one.
    QCOMPARE(Y(curves, 0, 1), 2.0);
    QCOMPARE(Y(curves, 0, 2), 3.0);
    QCOMPARE(X(curves, 0, 4), 0.2);
    QCOMPARE(Y(curves, 0, 4), 3.0);
    QCOMPARE(Y(curves, 1, 4), 8.0);
    QCOMPARE(curves.Line(1).GetLineName(), std::string("Depth 6"));
}

void PlotReaderTest::pressureCurvesPaddedAndZeroPointsFilled()
{
    CaseSections first = SiCase(2, 4, 1);
    first.pressures = {{0, 0, 1e-7, 0}, {1, 5, 5, 0}, {0, 0, 0, 0}, {3, 9, 9, 0}};
    CaseSections second = SiCase(2, 4, 1);
    second.pressures = {{0, 0, 1e-7, 0}, {2, 7, 7, 0}};
    QVERIFY(Read({first, second}));
    const TLineList& pressures = graphs_.pltLD.Curves;
    QCOMPARE(pressures.Count(), 2);
    QCOMPARE(pressures.Line(1).PointCount(), 4);
    QCOMPARE(results_.LargestPressureCount, 4);
    // A zero point after the first takes the point before it.
    QCOMPARE(X(pressures, 0, 2), 5.0);
    QCOMPARE(Y(pressures, 0, 2), 1.0);
    QCOMPARE(X(pressures, 0, 0), 0.0);
    QCOMPARE(X(pressures, 1, 3), 7.0);
    QCOMPARE(Y(pressures, 1, 3), 2.0);
}

void PlotReaderTest::soilColumn()
{
    TPlotProject project;
    project.Units = 2;
    project.IncrementCount = 50;
    project.IncrementLength = 0.2L;
    project.FreeHeight = 4;
    // Each layer is a pair. The first number picks the name and X value listed below, and the
    // second is kept as the depth Y. For example {4, 3} gives " SAND " at X 7 and Y 3.
    project.SoilLayers = {{1, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {9, 7}};
    QVERIFY(Read({SiCase(1, 5, 1)}, project));
    const TGraphPlot& dms = graphs_.pltDMS;
    // One wall line per soil layer, then two more lines named PILE, which give 9 lines in all.
    QCOMPARE(dms.WallLineCount, 7);
    QCOMPARE(dms.LayerLines.Count(), 9);
    struct Expected {
        const char* name;
        double code;
    };
    // A first number of 3 also reads as " CLAY " at X 1. The layer whose first number is 9 gets
    // the generic name "LAYER 7" and X 0.
    const Expected expected[] = {{" CLAY ", 1}, {" CLAY ", 1},      {" SAND ", 7},    {" SILT ", 8},
                                 {"STRONG ROCK", 9}, {"WEAK ROCK", 10}, {"LAYER 7", 0}, {"PILE", 0}, {"PILE", 0}};
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(dms.LayerLines.Line(i).GetLineName(), std::string(expected[i].name));
        QCOMPARE(dms.LayerLines.Line(i).PointCount(), 1);
        QCOMPARE(X(dms.LayerLines, i, 0), expected[i].code);
    }
    QCOMPARE(Y(dms.LayerLines, 2, 0), 3.0);
    // The wall length 50 * 0.2 is compared with a tolerance, since 0.2 has no exact binary value.
    QVERIFY(std::fabs(Y(dms.LayerLines, 7, 0) - 10.0) < 1e-12);
    // The last PILE line sits at the free height, 4.
    QCOMPARE(Y(dms.LayerLines, 8, 0), 4.0);

    // Without stations there is no soil column.
    QVERIFY(Read({SiCase(1, 0, 1)}, project));
    QCOMPARE(graphs_.pltDMS.LayerLines.Count(), 0);
    QCOMPARE(graphs_.pltDMS.WallLineCount, 0);
}

void PlotReaderTest::rereadingReplacesNamesAndCurves()
{
    QVERIFY(Read({SiCase(3, 5, 1), SiCase(3, 5, 2), SiCase(3, 5, 3)}));
    // Hiding a curve and then rereading checks that the reader rebuilds lines rather than keeping
    // their old state.
    graphs_.pltDef.Curves.Line(0).Shown = false;
    QVERIFY(Read({SiCase(1, 4, 1)}));
    QCOMPARE(graphs_.pltDef.Curves.Count(), 1);
    QCOMPARE(graphs_.pltDef.Curves.Line(0).GetLineName(), std::string("Load #1"));
    QVERIFY(graphs_.pltDef.Curves.Line(0).Shown);
    QCOMPARE(graphs_.pltDef.Curves.PointCount(), 4);
    // The three stages' curves are gone from every panel, not just from the deflection graph.
    QCOMPARE(graphs_.pltDMS.Curves3.Count(), 1);
    QCOMPARE(results_.Cases.size(), std::size_t(1));
}

void PlotReaderTest::fileEndingInsideSectionC()
{
    const std::string text = PlotText({SiCase(1, 6, 1)});
    // Finds the block line by its text; SiCase(1, 6, 1) writes block code 1, six stations and
    // units 2.
    const std::size_t sectionC = text.find(" 1 6 2\n");
    QVERIFY(sectionC != std::string::npos);
    // Counts the complete lines before offset end, which is the number the reader reports as the
    // last line read.
    const auto linesBefore = [&](std::size_t end) {
        return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    };
    // Cut before its first line: the system's sentence, then the file and
    // its last line.
    QVERIFY(!ReadText(text.substr(0, sectionC)));
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0], std::string("An error occured in running the main program.\r\"") + Path() +
                               "\": Error after Line " + std::to_string(linesBefore(sectionC)) +
                               "\rThis file either invalid or incomplete.");
    // The pressure section was read before the cut, so its three points remain.
    QCOMPARE(graphs_.pltLD.Curves.PointCount(), 3);

    // Cut after the third station line: the station count is more than the
    // rest of the file holds. The graphs keep what was read before it.
    std::size_t cut = sectionC;
    // The first find ends the block line, and the next three end three station rows. That leaves
    // three of the six stations the block line promises.
    for (int line = 0; line < 4; ++line)
        cut = text.find('\n', cut) + 1;
    QVERIFY(!ReadText(text.substr(0, cut)));
    // The error points at the block line itself, item 2, which is the station count.
    QCOMPARE(messages_[0], std::string(PlotReadErrorMessage) + "\r\"" + Path() + "\": " +
                               TWordReader::LocatedMessage(linesBefore(sectionC) + 1, 2,
                                                           "The count is larger than the rest of the file can hold."));
    QCOMPARE(graphs_.pltLD.Curves.PointCount(), 3);
    // No station rows reach the graphs when the count cannot be met.
    QCOMPARE(graphs_.pltDef.Curves.PointCount(), 0);

    // A malformed value is a read error as well.
    const std::string path = dir_.filePath("bad.tx5p").toStdString();
    std::ofstream(path, std::ios::binary) << " 1\n 0 0 x 0\n";
    try {
        ReadPlotData(path, {}, graphs_, results_);
        QFAIL("no error");
    } catch (const EInOutError& error) {
        QCOMPARE(std::string(error.what()), std::string(PlotReadErrorMessage) + "\r\"" + path +
                                                "\": Error on Line 2 Item 3\rA floating point number was "
                                                "expected but not found.");
    }
}

void PlotReaderTest::missingFile()
{
    // A missing file and a folder given as the file: the reader's message,
    // then the file and why it cannot be read.
    for (const QString& name : {dir_.filePath("none.tx5p"), dir_.path()}) {
        try {
            ReadPlotData(name.toStdString(), {}, graphs_, results_);
            QFAIL("no error");
        } catch (const EInOutError& error) {
            const std::string expected =
                std::string(PlotReadErrorMessage) + "\rCannot open file \"" + name.toStdString() + "\". ";
            // Only the start is compared; the reason after it comes from the system and varies.
            QVERIFY2(std::string(error.what()).starts_with(expected), error.what());
        }
    }
}

void PlotReaderTest::refusedCountsAndValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("sentence");
    // Each row gives the file text, then the line and item the message must name, then its
    // sentence.
    const QString negative = "A count cannot be negative.";
    const QString beyond = "The count is larger than the rest of the file can hold.";
    const QString range = "The number is beyond the range the results can hold.";
    const QString after = "The file goes on after its last case.";
    QTest::newRow("negative pressure count") << " -1\n 2 0\n 1 0 2\n" << 1 << 1 << negative;
    QTest::newRow("negative curve count") << " 0\n 2 -3\n 1 0 2\n" << 2 << 2 << negative;
    QTest::newRow("negative point count") << " 0\n 2 1\n 1.5 -2\n 1 0 2\n" << 3 << 2 << negative;
    QTest::newRow("negative block code") << " 0\n 2 0\n -1 0 2\n" << 3 << 1 << negative;
    QTest::newRow("negative station count") << " 0\n 2 0\n 1 -5 2\n" << 3 << 2 << negative;
    // Two billion pressure rows cannot fit in a file of four lines, so the count itself is refused
    // before any row is read.
    QTest::newRow("pressure points beyond the file") << " 2000000000\n 0 0 0 0\n 2 0\n 1 0 2\n" << 1 << 1 << beyond;
    QTest::newRow("curves beyond the file") << " 0\n 2 2147483647\n 1 0\n 1 0 2\n" << 2 << 2 << beyond;
    QTest::newRow("curve points beyond the file") << " 0\n 2 1\n 1.5 1000000\n 0 0\n 1 0 2\n" << 3 << 2 << beyond;
    QTest::newRow("cases beyond the file") << " 0\n 2 0\n 1000 1 2\n 0 0 0 0 0\n" << 3 << 1 << beyond;
    QTest::newRow("stations beyond the file") << " 0\n 2 0\n 1 100 2\n 0 0 0 0 0\n" << 3 << 2 << beyond;
    // The block line promises 2 stations, but the last line has a single number, too few for a
    // second station row.
    QTest::newRow("one station too many") << " 0\n 2 0\n 1 2 2\n 0 0 0 0 0\n 1\n" << 3 << 2 << beyond;
    // 1E400 is above the largest double, so the value is refused instead of turning into infinity.
    QTest::newRow("deflection beyond double") << " 0\n 2 0\n 1 1 2\n 0 1E400 0 0 0\n" << 4 << 2 << range;
    QTest::newRow("pressure beyond double") << " 1\n 0 -2E308 0 0\n 2 0\n 1 0 2\n" << 2 << 2 << range;
    QTest::newRow("curve label beyond double") << " 0\n 2 1\n 1e309 1\n 0 0\n 1 0 2\n" << 3 << 1 << range;
}

void PlotReaderTest::refusedCountsAndValues()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, item);
    QFETCH(QString, sentence);
    // Runs once per data row, followed by the fixed checks below, which are the same for every
    // row.
    QVERIFY(!ReadText(text.toStdString()));
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0], std::string(PlotReadErrorMessage) + "\r\"" + Path() + "\": " +
                               TWordReader::LocatedMessage(line, item, sentence.toStdString()));
    // The largest double is a value like any other; blank lines after the
    // last case are no data.
    QVERIFY(ReadText(" 0\n 2 0\n 1 2 2\n 0 1.7E308 0 0 0\n 1 -1.7E308 0 0 0\n\n\n"));

    // Data after the last case: the message names the line the case ends on.
    for (const auto& [trailing, lastLine] : {std::pair{" 0\n 2 0\n 1 1 2\n 0 0 0 0 0\n\n 7\n", 4},
                                             {" 0\n 2 0\n 2 1 2\n 0 0 0 0 0\n 0\n 2 0\n 2 1 2\n 0 0 0 0 0 8\n", 8}}) {
        // The first text has one case then 7 after a blank line. The second case of the other text
        // carries an extra 8 on its last station line.
        QVERIFY(!ReadText(trailing));
        QCOMPARE(messages_.front(), std::string(PlotReadErrorMessage) + "\r\"" + Path() + "\": Error after Line " +
                                        std::to_string(lastLine) + "\rThe file goes on after its last case.");
    }
    // The largest double is a value like any other.
    QVERIFY(ReadText(" 0\n 2 0\n 1 2 2\n 0 1.7E308 0 0 0\n 1 -1.7E308 0 0 0\n"));
}

namespace {

// The process's peak resident memory so far, in megabytes.
long PeakMegabytes()
{
    // ru_maxrss is the peak resident size, which Linux reports in kilobytes, so dividing by 1024
    // gives megabytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The peak only rises, so the difference before and after a read bounds how far the read
    // pushed it above any earlier peak.
    return usage.ru_maxrss / 1024;
}

}  // namespace

void PlotReaderTest::memoryFollowsTheFile_data()
{
    // Shapes whose padding, were it stored, would grow with the square of
    // the file: several gigabytes for files of a quarter megabyte.
    QTest::addColumn<int>("longest");
    // The number of short or empty curves, or cases, next to the one long one.
    QTest::addColumn<int>("others");
    // One curve of 60000 points beside 1500 empty ones would need 90 million stored points if each
    // were padded.
    QTest::newRow("one long p-y curve, many empty") << 60000 << 1500;
    QTest::newRow("one long case, many without stations") << 20000 << 300;
    QTest::newRow("one long p-y curve, very many empty") << 20000 << 30000;
}

void PlotReaderTest::memoryFollowsTheFile()
{
    QFETCH(int, longest);
    QFETCH(int, others);
    // The data tag picks the file shape, so tags must keep "p-y" in exactly the p-y rows.
    const bool pyCurves = QByteArray(QTest::currentDataTag()).contains("p-y");
    std::ostringstream text;
    if (pyCurves) {
        // One case with no pressures and others + 1 curves; the first curve has longest points and
        // the rest are written with a count of 0.
        text << " 0\n 2 " << others + 1 << "\n 1 " << longest << '\n';
        for (int j = 0; j < longest; ++j)
            text << ' ' << j << " 1\n";
        for (int i = 0; i < others; ++i)
            text << " 2 0\n";
        text << " 1 0 2\n";
    } else {
        // The first case's block code gives others + 1 cases. This case and the others - 1 from
        // the loop have no stations, and the last case has longest of them.
        text << " 0\n 2 0\n " << others + 1 << " 0 2\n";
        for (int c = 1; c < others; ++c)
            text << " 0\n 2 0\n 1 0 2\n";
        text << " 0\n 2 0\n 1 " << longest << " 2\n";
        for (int j = 0; j < longest; ++j)
            text << ' ' << j << " 1 0 0 0\n";
    }
    const long before = PeakMegabytes();
    QVERIFY(ReadText(text.str()));
    // 128 MB is far above the file's size but far below what stored padding would take.
    QVERIFY2(PeakMegabytes() - before < 128, qPrintable(QString::number(PeakMegabytes() - before) + " MB more"));

    // What was read is stored once; the padding reads as before.
    const TLineList& curves = pyCurves ? graphs_.pltPY.Curves : graphs_.pltDef.Curves;
    QCOMPARE(curves.Count(), others + 1);
    std::size_t stored = 0;
    for (int i = 0; i < curves.Count(); ++i) {
        QCOMPARE(curves.Line(i).PointCount(), longest);
        // Points holds only what the file gave; PointCount reports the padded length.
        stored += curves.Line(i).Points.size();
    }
    // Only the long curve stores points, so the total is exactly longest.
    QCOMPARE(stored, std::size_t(longest));
    const TLine& longCurve = curves.Line(pyCurves ? 0 : others);
    const TLine& emptyCurve = curves.Line(pyCurves ? 1 : 0);
    // A curve with no points of its own reads as (0, 0) at every padded index.
    QCOMPARE(static_cast<double>(emptyCurve.Point(longest - 1).X), 0.0);
    QCOMPARE(static_cast<double>(emptyCurve.Point(longest - 1).Y), 0.0);
    QCOMPARE(static_cast<double>((pyCurves ? longCurve.Point(longest - 1).X : longCurve.Point(longest - 1).Y)),
             double(longest - 1));
    // Past the padded length a read throws instead of padding further.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, emptyCurve.Point(longest));
    if (!pyCurves) {
        QCOMPARE(results_.Cases.size(), std::size_t(others + 1));
        QCOMPARE(results_.Cases[0].Depth.size(), std::size_t(longest));
        // The empty first case is padded to longest depths and reads 0 at its last one.
        QCOMPARE(static_cast<double>(results_.Cases[0].Depth[std::size_t(longest) - 1]), 0.0);
        QCOMPARE(static_cast<double>(results_.Cases[std::size_t(others)].Depth[std::size_t(longest) - 1]),
                 double(longest - 1));
    }
}

void PlotReaderTest::engineExamples()
{
    // Each bundled example is run through the engine into its own temporary folder. The plot file
    // it writes is then read with the settings from its project file.
    const QStringList examples = test::ExampleProjects();
    QVERIFY(!examples.isEmpty());
    for (const QString& example : examples) {
        QTemporaryDir dir;
        const test::ExampleRun run = test::RunExample(example, dir);
        QVERIFY2(run.summary.status == RunSummary::Status::Completed, qPrintable(example));
        const TPlotProject project = test::OpenPlotProject(run.projectFile);
        TResultGraphs graphs;
        TProjectResults results;
        ReadPlotData(run.plotFile.string(), project, graphs, results);
        // One curve per case the engine reports having run.
        QCOMPARE(graphs.pltDef.Curves.Count(), run.summary.casesRun);
        QCOMPARE(static_cast<int>(results.Cases.size()), run.summary.casesRun);
        QVERIFY2(graphs.pltDef.Curves.PointCount() > 1, qPrintable(example));
        QCOMPARE(graphs.pltDMS.Curves2.PointCount(), graphs.pltMom.Curves.PointCount());
        QCOMPARE(graphs.pltDef.YCaption, std::string(project.Units == 1 ? "Depth (ft)" : "Depth (m)"));
        // One wall line per soil layer in the project.
        QCOMPARE(graphs.pltDMS.WallLineCount, static_cast<int>(project.SoilLayers.size()));
        if (project.CaseCode == 9)
            QCOMPARE(graphs.pltDef.Curves.Line(1).GetLineName(), std::string("Long-Term"));
        // The wall ends at the depth of its last station.
        const TLine& deflection = graphs.pltDef.Curves.Line(0);
        // The line right after the layer lines is the wall, whose Y is its length, as in the
        // English-unit test.
        const long double wallLength = graphs.pltDMS.LayerLines.Point(graphs.pltDMS.WallLineCount, 0).Y;
        const long double lastStation = deflection.Point(deflection.PointCount() - 2).Y;
        // Compared as a ratio within 0.1 percent, so that unit scaling and rounding do not matter.
        QVERIFY2(std::fabs(static_cast<double>(lastStation / wallLength - 1)) < 1e-3, qPrintable(example));
    }
}

// Builds a main with no GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(PlotReaderTest)
#include "frontend_plotreader_test.moc"
