// The generation driver: p-y layers and curve depths, the unit-weight and
// strength profiles with their lookups, the multipliers, the curve file and
// the curve table the model reading builds from it, and the soil data that
// cannot give curves.
#include "case_input.h"
#include "model_input.h"
#include "py_test_support.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace truvex {
namespace {

using test::generate;
using test::layerLines;
using test::LayerRow;
using test::PyProject;
using test::soilLayer;
using test::stopMessage;
using test::wallModel;
using test::englishTenFootCut;
using test::WallSetup;

// Fields in the order the cut-profile test below bears out: unit weight, undrained strength,
// friction angle in degrees, e50, then two further soil parameters; soil type 1 with these values
// is the clay used throughout.
const LayerRow kSoftClay = {8, 20, 0, 0.02, 0, 0};

// ---------------------------------------------------------------------------
// Layers and curve depths

TEST(PyLayers, OnlyLayersReachingBelowTheExcavationLevel)
{
    // H = 2 m: the first layer lies above it, the second contains it.
    const auto model = wallModel({}, {soilLayer(1, 1, kSoftClay), soilLayer(1, 5, kSoftClay), soilLayer(3, 9, kSoftClay)});
    const PyProfile profile(*model);
    // X is measured down from the excavation level H = 2 m. Layer 1 (bottom at 1 m) is skipped,
    // layer 2 is clipped to start at X = 0 and ends at 5 − 2 = 3, and layer 3 gives X = 3..7.
    ASSERT_EQ(profile.layers().size(), 2u);
    // inputLayer keeps the 1-based index of the layer in the input, so it is 2 here even though it
    // is the first p-y layer.
    EXPECT_EQ(profile.layers()[0].inputLayer, 2);
    EXPECT_DOUBLE_EQ(profile.layers()[0].xTop, 0);
    EXPECT_DOUBLE_EQ(profile.layers()[0].xBottom, 3);
    EXPECT_DOUBLE_EQ(profile.layers()[1].xTop, 3);
    EXPECT_DOUBLE_EQ(profile.layers()[1].xBottom, 7);
    // A bottom exactly at H gives no p-y layer.
    const auto atH = wallModel({}, {soilLayer(1, 2, kSoftClay), soilLayer(1, 5, kSoftClay)});
    // The layer ending at 2 m would have zero thickness below H, so only the layer ending at 5 m
    // yields a p-y layer.
    EXPECT_EQ(PyProfile(*atH).layers().size(), 1u);
}

TEST(PyLayers, CurveDepthsOfATenFootLayer)
{
    // In the English setup H is 120, so the first layer, with its bottom at 240, spans X = 0..120.
    const WallSetup setup = englishTenFootCut();
    const auto model = wallModel(setup, {soilLayer(1, 240, {0.07, 3, 0, 0.02, 0, 0}), soilLayer(1, 480, {0.07, 3, 0, 0.02, 0, 0})});
    const PyProfile profile(*model);
    // The five curve depths are the quarter points 0, 30, 60, 90 and 120 of the 120-thick layer,
    // with the two end points pulled 0.1 inward so that no curve sits on a boundary.
    const std::array<double, 5> expected = {0.1, 30, 60, 90, 119.9};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(profile.layers()[0].curveDepths[k], expected[k], 1e-12) << k;
    // SI layers keep 0.01 m from their boundaries.
    const auto si = wallModel({}, {soilLayer(1, 6, kSoftClay)});
    // The SI layer with its bottom at 6 spans X = 0..4, so the end depths move 0.01 inward, to
    // 0.01 and 3.99.
    EXPECT_NEAR(PyProfile(*si).layers()[0].curveDepths[0], 0.01, 1e-12);
    EXPECT_NEAR(PyProfile(*si).layers()[0].curveDepths[4], 3.99, 1e-12);
}

TEST(PyLayers, ProfileIsCutTwoIncrementsBelowTheTip)
{
    // Wall 12 m, h = 0.5 m, H = 2 m: the profile ends at X = 11 m. The layer
    // from X = 0 to 18 m is cut there with values interpolated at 11 m; the
    // layer below it is dropped.
    const auto model = wallModel({}, {soilLayer(1, 20, {8, 10, 20, 0.01, 100, 1}, {8, 46, 38, 0.028, 100, 19}),
                                      soilLayer(1, 30, kSoftClay)});
    const PyProfile profile(*model);
    ASSERT_EQ(profile.layers().size(), 1u);
    const PyLayer& layer = profile.layers()[0];
    EXPECT_DOUBLE_EQ(layer.xBottom, 11);
    // Values are interpolated linearly over the layer's own X range 0..18: strength 10 + (46 −
    // 10)·11/18 = 32.
    EXPECT_NEAR(layer.bottom.strength, 10 + 36 * 11 / 18.0, 1e-12);
    // Friction is stored in radians. It is converted back here with 3.1416 rather than π, and the
    // 1e-12 tolerance only holds if the profile uses that same constant: 20 + 18·11/18 = 31
    // degrees.
    EXPECT_NEAR(layer.bottom.friction * 180 / 3.1416, 20 + 18 * 11 / 18.0, 1e-12);
    EXPECT_NEAR(layer.bottom.e50, 0.01 + 0.018 * 11 / 18.0, 1e-12);
    EXPECT_NEAR(layer.bottom.sixth, 1 + 18 * 11 / 18.0, 1e-12);
    // The last curve depth is kept 0.01 above the new bottom at 11.
    EXPECT_NEAR(layer.curveDepths[4], 10.99, 1e-12);

    // A layer starting exactly at the end of the profile adds nothing.
    const auto atEnd = wallModel({}, {soilLayer(1, 13, kSoftClay), soilLayer(1, 30, kSoftClay)});
    // The first layer ends at X = 13 − 2 = 11, exactly the profile end, so the second layer would
    // have zero thickness and is not added.
    EXPECT_EQ(PyProfile(*atEnd).layers().size(), 1u);
}

// ---------------------------------------------------------------------------
// Profiles and lookups

struct UnitWeightCase {
    // Used both for failure output through PrintTo and, after sanitising, as the test-name suffix.
    const char* name;
    // Measured from the same origin as the layer bottoms, so X of the water table is waterDepth −
    // 2.
    double waterDepth;
    std::vector<std::pair<double, double>> expected;   // X, effective unit weight
};

// Without this overload gtest would print the parameter as raw bytes; it shows the case name
// instead.
void PrintTo(const UnitWeightCase& c, std::ostream* out) { *out << c.name; }

class UnitWeightTest : public testing::TestWithParam<UnitWeightCase> {};

TEST_P(UnitWeightTest, BuoyantBelowTheBackfillWaterTable)
{
    // H = 2 m; layers X = 0..3 (gamma 18) and 3..7 (gamma 20).
    WallSetup setup;
    setup.waterDepth = GetParam().waterDepth;
    const auto model = wallModel(setup, {soilLayer(1, 5, {18, 20, 0, 0.02, 0, 0}), soilLayer(1, 9, {20, 20, 0, 0.02, 0, 0})});
    const PyProfile profile(*model);
    // The profile is a step function held as point pairs: each layer adds a point at its top and
    // at its bottom, and a water table inside a layer adds a second pair at the same X.
    const auto& points = profile.unitWeightPoints();
    ASSERT_EQ(points.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, GetParam().expected[i].first, 1e-12) << i;
        EXPECT_NEAR(points[i].unitWeight, GetParam().expected[i].second, 1e-12) << i;
    }
}

// Buoyant weight is the unit weight less 9.81, e.g. 18 − 9.81 = 8.19. A water table at or above H
// makes the whole profile buoyant, and a water table at a layer boundary (5 m, X = 3) adds no
// extra points.
INSTANTIATE_TEST_SUITE_P(
    Water, UnitWeightTest,
    testing::Values(UnitWeightCase{"dry", 100, {{0, 18}, {3, 18}, {3, 20}, {7, 20}}},
                    UnitWeightCase{"above the excavation level", 1, {{0, 8.19}, {3, 8.19}, {3, 10.19}, {7, 10.19}}},
                    UnitWeightCase{"at the excavation level", 2, {{0, 8.19}, {3, 8.19}, {3, 10.19}, {7, 10.19}}},
                    UnitWeightCase{"inside the first layer", 3.5, {{0, 18}, {1.5, 18}, {1.5, 10.19}, {7, 10.19}}},
                    UnitWeightCase{"at a layer boundary", 5, {{0, 18}, {3, 18}, {3, 10.19}, {7, 10.19}}},
                    UnitWeightCase{"inside the last layer", 7, {{0, 18}, {3, 18}, {3, 20}, {5, 20}, {5, 10.19}, {7, 10.19}}}),
    [](const testing::TestParamInfo<UnitWeightCase>& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so the spaces in
        // the case names are replaced with '_'.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(PyProfileLookups, InterpolatesAveragesAndIntegrates)
{
    // Strength 10 -> 20 over X = 0..3, then 30 -> 50 over X = 3..7.
    const auto model = wallModel({}, {soilLayer(1, 5, {18, 10, 0, 0.02, 0, 0}, {18, 20, 0, 0.02, 0, 0}),
                                      soilLayer(1, 9, {20, 30, 0, 0.0, 0, 0}, {20, 50, 0, 0.0, 0, 0})});
    const PyProfile profile(*model);
    // X = 1.5 is the middle of the first layer, halfway between 10 and 20.
    EXPECT_NEAR(profile.strength(1.5), 15, 1e-12);
    // In the second layer, 30 + (50 − 30)·(5 − 3)/4 = 40.
    EXPECT_NEAR(profile.strength(5), 40, 1e-12);
    // At X = 3 both layers give a value, 20 and 30, and the lookup returns their mean.
    EXPECT_NEAR(profile.strength(3), 25, 1e-12);     // shared depth: the mean
    // The second layer's e50 is 0, so at the boundary the first layer's 0.02 is returned instead
    // of a mean of 0.01.
    EXPECT_NEAR(profile.e50(3), 0.02, 1e-12);        // a missing value gives way to the other
    EXPECT_NEAR(profile.averageStrength(3), 15, 1e-12);
    // The average is the integral from 0 to X divided by X: 0..3 gives (10 + 20)/2·3 = 45, and
    // 3..5 gives (30 + 40)/2·2 = 70, so the result is 115/5 = 23.
    EXPECT_NEAR(profile.averageStrength(5), (45 + 70) / 5.0, 1e-12);
    EXPECT_NEAR(profile.averageUnitWeight(5), (18 * 3 + 20 * 2) / 5.0, 1e-12);
    // A depth just above zero still returns the first layer's weight, with no breakdown from
    // dividing by a near-zero X.
    EXPECT_NEAR(profile.averageUnitWeight(1e-7), 18, 1e-12);
}

TEST(PyProfileLookups, BeyondTheProfileEndsTheRunWithItsStopCode)
{
    const auto model = wallModel({}, {soilLayer(1, 6, kSoftClay)});
    const PyProfile profile(*model);
    // The profile ends at X = 4, so 4.5 lies outside it. stopMessage returns the text the lookup
    // writes when it stops the run.
    const std::string strength = stopMessage([&] { profile.strength(4.5); });
    EXPECT_EQ(strength, "     **** WARNING ****\n     THE VALUE OF X =  0.4500E+01  M\n     IS BEYOND THE EXTENT OF\n"
                        "     THE INPUT STRENGTH CURVE\n     RUN STOPPED WITH STOP CODE 5");
    // Friction shares stop code 5 with strength; the unit-weight average uses stop code 4 and its
    // own curve name.
    EXPECT_NE(stopMessage([&] { profile.friction(4.5); }).find("THE INPUT PHI CURVE\n     RUN STOPPED WITH STOP CODE 5"),
              std::string::npos);
    EXPECT_NE(stopMessage([&] { profile.averageUnitWeight(4.5); })
                  .find("THE INPUT CURVE FOR UNIT WEIGHT\n     RUN STOPPED WITH STOP CODE 4"),
              std::string::npos);
    // A depth exactly at the profile end is still inside it and produces no message.
    EXPECT_EQ(stopMessage([&] { profile.averageStrength(4); }), "");
}

// ---------------------------------------------------------------------------
// Multipliers

struct MultiplierCase {
    const char* name;
    std::vector<PyModification> table;
    double depth;
    double pMultiplier;
    double yMultiplier;
};

void PrintTo(const MultiplierCase& c, std::ostream* out) { *out << c.name; }

class MultiplierTest : public testing::TestWithParam<MultiplierCase> {};

TEST_P(MultiplierTest, FromTheModificationTable)
{
    // The modification table is the third argument of wallModel; the soil layer itself is
    // irrelevant to these lookups.
    const auto model = wallModel({}, {soilLayer(1, 6, kSoftClay)}, GetParam().table);
    const PyProfile profile(*model);
    EXPECT_NEAR(profile.pMultiplier(GetParam().depth), GetParam().pMultiplier, 1e-12);
    EXPECT_NEAR(profile.yMultiplier(GetParam().depth), GetParam().yMultiplier, 1e-12);
}

// Between depths 60 and 120 both multipliers are interpolated linearly: at 90, p = (0.8 + 0.6)/2 =
// 0.7 and y = (2 + 4)/2 = 3.
const std::vector<PyModification> kTwoRows = {{60, 0.8, 2.0}, {120, 0.6, 4.0}};
// The repeated depth 90 forms a step in p; away from it, interpolation runs within the
// neighbouring pair of rows.
const std::vector<PyModification> kStep = {{60, 0.8, 1}, {90, 0.7, 1}, {90, 0.5, 1}, {120, 0.6, 1}};
// Here the repeated depth is the last one in the table.
const std::vector<PyModification> kStepAtEnd = {{60, 0.8, 1}, {120, 0.6, 1}, {120, 0.4, 1}};

INSTANTIATE_TEST_SUITE_P(
    Table, MultiplierTest,
    testing::Values(MultiplierCase{"between rows", kTwoRows, 90, 0.7, 3.0},
                    MultiplierCase{"above the first row", kTwoRows, 59.9, 1.0, 1.0},
                    MultiplierCase{"below the last row", kTwoRows, 120.1, 1.0, 1.0},
                    MultiplierCase{"at the first row", kTwoRows, 60, 0.8, 2.0},
                    MultiplierCase{"at the last row", kTwoRows, 120, 0.6, 4.0},
                    MultiplierCase{"shared depth takes the second row", kStep, 90, 0.5, 1.0},
                    MultiplierCase{"shared last depth takes the first row", kStepAtEnd, 120, 0.6, 1.0},
                    MultiplierCase{"a single row", {{60, 0.5, 0.5}}, 60, 1.0, 1.0}),
    [](const testing::TestParamInfo<MultiplierCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(Multipliers, GroupFactorOfCloselySpacedElements)
{
    // The ratio is the active width over the resistance width. Up to 1.1 and at 3.1 the factor is
    // 1; in between it is 0.5292·ratio^0.5659, e.g. about 0.783 for a ratio of 2.
    const std::pair<double, double> cases[] = {
        {1.0, 1.0}, {1.1, 1.0}, {1.2, 0.5292 * std::pow(1.2, 0.5659)}, {2.0, 0.5292 * std::pow(2.0, 0.5659)}, {3.1, 1.0}};
    for (const auto& [ratio, expected] : cases) {
        WallSetup setup;
        setup.activeWidth = ratio * setup.resistanceWidth;
        const auto model = wallModel(setup, {soilLayer(1, 6, kSoftClay)});
        const PyProfile profile(*model);
        // Depth 2.5 lies below H = 2 m, where the group factor applies; the y multiplier stays at
        // 1.
        EXPECT_NEAR(profile.pMultiplier(2.5), expected, 1e-12) << ratio;
        EXPECT_EQ(profile.pMultiplier(1.5), 1.0) << "above the excavation level, ratio " << ratio;
        EXPECT_EQ(profile.yMultiplier(2.5), 1.0);
        // 1.1 is below the single-precision bound 1.100000023841858.
        EXPECT_EQ(profile.continuousWall(), ratio <= 1.1) << ratio;
    }
}

// ---------------------------------------------------------------------------
// Curve file and curve table

TEST(CurveFile, UserCurvesFirstThenOneHeaderAnd34PointsPerCurve)
{
    WallSetup setup;
    setup.excavationStress = 100;
    const auto model = wallModel(setup, {soilLayer(1, 6, kSoftClay), soilLayer(3, 9, kSoftClay)});
    const std::vector<UserPyCurve> user = {{7, {{0, 0}, {0.05, -10}, {0.1, -12}}}};
    const auto generated = generate(*model, user);
    // Two p-y layers with five curve depths each give the 10 generated curves; the user curve is
    // not among them.
    ASSERT_EQ(generated.curves.size(), 10u);

    std::istringstream file(generated.curveFile);
    int count = 0, station = 0, points = 0;
    // The count of 11 includes the user curve, whose header of station and point count comes next,
    // followed by its numbered points.
    file >> count >> station >> points;
    EXPECT_EQ(count, 11);
    EXPECT_EQ(station, 7);
    ASSERT_EQ(points, 3);
    for (int i = 1; i <= 3; ++i) {
        int number = 0;
        double p = 0, y = 0;
        file >> number >> p >> y;
        EXPECT_EQ(number, i);
        // Exact equality requires the file to be written with enough digits to read back to the
        // same doubles.
        EXPECT_EQ(p, user[0].points[static_cast<std::size_t>(i - 1)].p);
        EXPECT_EQ(y, user[0].points[static_cast<std::size_t>(i - 1)].y);
    }
    for (const GeneratedPyCurve& curve : generated.curves) {
        double depth = 0;
        int rows = 0;
        file >> depth >> rows;
        EXPECT_DOUBLE_EQ(depth, curve.depth);
        // Each generated curve has a depth and 34 rows: 17 excavation-side points, then 17
        // backfill-side points, each half numbered 1 to 17.
        ASSERT_EQ(rows, 34);
        for (int row = 0; row < 34; ++row) {
            int number = 0;
            double p = 0, y = 0;
            file >> number >> p >> y;
            const CurvePoint& expected = row < 17 ? curve.excavation[row] : curve.backfill[row - 17];
            EXPECT_EQ(number, row % 17 + 1);
            EXPECT_EQ(p, expected.p);
            EXPECT_EQ(y, expected.y);
        }
    }
    std::string rest;
    file >> rest;
    // Nothing may follow the last curve.
    EXPECT_TRUE(rest.empty());
}

// Reads one case given as its records from record 2 on, with its scratch
// files in `folder`.
std::unique_ptr<CaseModel> readCase(const std::string& records, const std::filesystem::path& folder, std::string* plot)
{
    std::istringstream text(records);
    // The name given to the reader is the file name its input messages use.
    FreeFormatReader in(text, "THE PROJECT FILE");
    std::unique_ptr<CaseModel> model;
    {
        TextOutput report(folder / "report.txt");
        TextOutput plotFile(folder / "plot.txt");
        Control control;
        // The control record comes first in the records, ahead of the case data prepareCase reads.
        readControl(in, control);
        model = prepareCase(in, control, {report, plotFile, nullptr, folder});
    }
    *plot = test::readFile(folder / "plot.txt");
    return model;
}

std::string recordsOf(const PyProject& project)
{
    const std::string text = project.text();
    // Drops everything up to the first CRLF, i.e. the first record, so the text begins at record 2
    // as readCase expects.
    return text.substr(text.find("\r\n") + 2);
}

TEST(CurveTable, GeneratedCurvesAreSymmetricAboutTheOrigin)
{
    test::TempDir folder;
    PyProject project;
    project.layers = {layerLines(1, 6, "8 20 0.0  0.02 0 0"), layerLines(3, 9, "8 20 0.0  0.01 0 0")};
    std::string plot;
    const auto model = readCase(recordsOf(project), folder.path(), &plot);
    ASSERT_EQ(model->curves.size(), 10u);

    std::ifstream file(folder / kCurveFileName);
    int count = 0;
    file >> count;
    ASSERT_EQ(count, 10);
    // The increment length h, which scales p to the table's values and converts depth to a
    // station.
    const double h = 0.5;
    for (const PyCurve& curve : model->curves) {
        double depth = 0;
        int rows = 0;
        file >> depth >> rows;
        std::array<CurvePoint, 34> written;
        for (CurvePoint& point : written) {
            int number = 0;
            file >> number >> point.p >> point.y;
        }
        // The file depth is taken from the top of the wall; for the first curve, 2.01/0.5 = 4.02
        // rounds to station 4.
        EXPECT_EQ(curve.startStation, static_cast<int>(std::lround(depth / h)));
        EXPECT_EQ(curve.endStation, curve.startStation);
        EXPECT_EQ(curve.continued, 1);
        // The 34 file rows become 33 points because the excavation side's first row is dropped,
        // leaving only the backfill side's first point as the shared origin.
        ASSERT_EQ(curve.points.size(), 33u);
        // Backfill side mirrored to negative deflections, excavation side
        // with its sign turned; the origin is the backfill side's first point.
        // The table holds exactly the values the file gives back.
        for (int i = 0; i < 17; ++i) {
            // For i = 0..16, rows 33 down to 17 (the backfill side reversed) give the negative
            // deflections; i = 16 maps to row 17, the origin.
            EXPECT_EQ(curve.points[static_cast<std::size_t>(i)].y, -written[33 - i].y);
            EXPECT_EQ(curve.points[static_cast<std::size_t>(i)].p, written[33 - i].p * h);
        }
        for (int i = 17; i < 33; ++i) {
            // For i = 17..32, excavation rows 1..16 (its points 2 to 17) give the positive
            // deflections, with p negated.
            EXPECT_EQ(curve.points[static_cast<std::size_t>(i)].y, written[i - 16].y);
            EXPECT_EQ(curve.points[static_cast<std::size_t>(i)].p, -written[i - 16].p * h);
        }
        // The merged table must have strictly increasing deflection for the whole curve.
        for (std::size_t i = 1; i < 33; ++i)
            EXPECT_GT(curve.points[i].y, curve.points[i - 1].y) << i;
    }
    // Plot data: generated curves only, labelled by their depth, 33 points
    // with p per unit length.
    EXPECT_NE(plot.find("\n 2 10\n       2.01    33\n"), std::string::npos) << plot.substr(0, 200);
}

TEST(CurveTable, UserCurvesComeFirstAndStandAlone)
{
    test::TempDir folder;
    PyProject project;
    project.layers = {layerLines(1, 6, "8 20 0.0  0.02 0 0")};
    project.userCurves = {"3 2 2 1\r\n0 0\r\n0.1 -10\r\n"};
    std::string plot;
    const auto model = readCase(recordsOf(project), folder.path(), &plot);
    // One user curve plus the five curves of the single p-y layer.
    ASSERT_EQ(model->curves.size(), 6u);
    EXPECT_EQ(model->curves[0].startStation, 3);
    // User curves are not flagged as continued, unlike every generated curve checked below.
    EXPECT_EQ(model->curves[0].continued, 0);
    ASSERT_EQ(model->curves[0].points.size(), 2u);
    // The second user point (0.1, −10) ends up with p = −10.
    EXPECT_DOUBLE_EQ(model->curves[0].points[1].p, -20 * 0.5);
    EXPECT_EQ(model->curves[1].continued, 1);
    EXPECT_EQ(model->curves[1].points.size(), 33u);
    // Plot data: the total count, every curve by its station.
    EXPECT_NE(plot.find("\n 2 6\n 3 2\n"), std::string::npos) << plot.substr(0, 200);
    // The first generated curve is labelled by station 4 (2.01/0.5 rounded) rather than by its
    // depth when user curves are present.
    EXPECT_NE(plot.find("\n 4 33\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Soil data that cannot give curves end the run with a message.

struct FaultCase {
    const char* name;
    PyProject project;
    std::string message;
    // Only the stop-code cases and the silt and weak-rock stops set this flag.
    bool console = false;   // shown on standard error as well
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

PyProject withLayers(std::vector<std::string> layers)
{
    PyProject project;
    project.layers = std::move(layers);
    return project;
}

std::vector<FaultCase> faultCases()
{
    const std::string clay = "8 20 0.0  0.02 0 0";
    std::vector<FaultCase> cases;
    // A layer ending exactly at H = 2 m has no thickness below the excavation level.
    cases.push_back({"NoLayerBelowTheExcavation", withLayers({layerLines(1, 2, clay)}),
                     "     ERROR -- NO SOIL LAYER REACHES BELOW THE EXCAVATION LEVEL: NO P-Y CURVES CAN BE GENERATED"});
    PyProject deepCut = withLayers({layerLines(1, 20, clay)});
    // A free height of 13 leaves the wall ending above the excavation level.
    deepCut.freeHeight = 13;
    cases.push_back({"WallEndsAboveTheExcavation", deepCut,
                     "     ERROR -- THE WALL DOES NOT REACH BELOW THE EXCAVATION LEVEL: NO P-Y CURVES CAN BE GENERATED"});
    PyProject noWidth = withLayers({layerLines(1, 6, clay)});
    noWidth.resistanceWidth = 0;
    cases.push_back({"ZeroWidth", noWidth,
                     "     ERROR -- THE WIDTH FOR SOIL RESISTANCE MUST BE GREATER THAN ZERO TO GENERATE P-Y CURVES"});
    cases.push_back({"ZeroE50", withLayers({layerLines(1, 6, "8 20 0.0  0 0 0")}),
                     "     ERROR -- SOIL LAYER 1: E50 MUST BE GREATER THAN ZERO TO GENERATE THE P-Y CURVES OF A CLAY"});
    // Equal bottoms of 6 m break the rule that bottoms must descend.
    cases.push_back({"BottomsNotDescending", withLayers({layerLines(1, 6, clay), layerLines(1, 6, clay)}),
                     "     ERROR -- SOIL LAYER 2: ITS BOTTOM MUST LIE BELOW THE BOTTOM OF THE LAYER ABOVE (OR BELOW THE "
                     "TOP OF THE WALL)"});
    cases.push_back({"NegativeParameter", withLayers({layerLines(1, 6, "8 -20 0.0  0.02 0 0")}),
                     "     ERROR -- SOIL LAYER 1: ITS SOIL PARAMETERS MUST NOT BE NEGATIVE"});
    // Unit weight 9 is below water's 9.81, and a water table at 0 makes every layer buoyant.
    PyProject light = withLayers({layerLines(1, 6, "9 20 0.0  0.02 0 0")});
    light.waterDepth = 0;
    cases.push_back({"LighterThanWater", light,
                     "     ERROR -- SOIL LAYER 1: ITS UNIT WEIGHT IS LESS THAN THAT OF WATER, WHICH LEAVES A NEGATIVE "
                     "EFFECTIVE UNIT WEIGHT"});
    cases.push_back({"UnknownSoilType", withLayers({layerLines(8, 6, clay)}),
                     "     ERROR -- SOIL LAYER 1 HAS THE SOIL TYPE 8; THE SOIL TYPES ARE 1 TO 7"});
    std::vector<std::string> eleven;
    for (int i = 1; i <= 11; ++i)
        eleven.push_back(layerLines(1, 2 + 0.5 * i, clay));
    cases.push_back({"ElevenPyLayers", withLayers(eleven), "     TOO MUCH DATA FOR AVAILABLE STORAGE"});
    PyProject manyCurves = withLayers({layerLines(1, 6, clay)});
    // 396 user curves plus the five generated ones make 401 curves, one more than the limit of
    // 400.
    for (int i = 0; i < 396; ++i)
        manyCurves.userCurves.push_back("10 2 1 1\r\n0 0\r\n0.1 -1\r\n");
    cases.push_back({"MoreThan400Curves", manyCurves, "     TOO MUCH DATA FOR AVAILABLE STORAGE"});
    // The profile is cut 0.005 m into the last layer, too thin for a curve
    // 0.01 m below its top: stop code 5.
    PyProject thin = withLayers({layerLines(1, 12.995, clay), layerLines(1, 20, clay)});
    cases.push_back({"CurveBelowTheProfile", thin,
                     "     **** WARNING ****\n     THE VALUE OF X =  0.1100E+02  M\n     IS BEYOND THE EXTENT OF\n"
                     "     THE INPUT STRENGTH CURVE\n     RUN STOPPED WITH STOP CODE 5",
                     true});
    // Silt is soil type 5; this one has a friction angle of 0.
    cases.push_back({"SiltWithoutFriction", withLayers({layerLines(5, 6, "9 10 0 0.01 1000 0")}),
                     "     WARNING-------The Angle of the slope can not\n     be greater than the internal\n"
                     "     friction angle of the sand.",
                     true});
    cases.push_back({"WeakRockWithoutStrength", withLayers({layerLines(7, 6, "22 0 0.0  0.0005 100000 50")}),
                     "     --------------------WARNING----------------------\n"
                     "     THE COHESIVE STRENGTH IS 0 FOR ROCK ACCORING TO THE INPUT\n"
                     "     DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.",
                     true});
    cases.push_back({"SandWithoutModulus", withLayers({layerLines(4, 6, "18 0.0  30 0.0  0 0")}),
                     "     ERROR -- SOIL LAYER 1: THE MODULUS K MUST BE GREATER THAN ZERO FOR THE P-Y CURVES OF A SAND"});
    cases.push_back({"SandWithoutFriction", withLayers({layerLines(4, 6, "18 0.0  0 0.0  1000 0")}),
                     "     ERROR -- SOIL LAYER 1: THE FRICTION ANGLE OF A SAND MUST BE GREATER THAN ZERO"});
    cases.push_back({"SandWithoutWeight", withLayers({layerLines(4, 6, "0 0.0  30 0.0  1000 0")}),
                     "     ERROR -- SOIL LAYER 1: THE EFFECTIVE UNIT WEIGHT MUST BE GREATER THAN ZERO FOR THE P-Y CURVES "
                     "OF A SAND"});
    cases.push_back({"SiltWithoutModulus", withLayers({layerLines(5, 6, "18 10 30 0.01 0 0")}),
                     "     ERROR -- SOIL LAYER 1: THE MODULUS K MUST BE GREATER THAN ZERO FOR THE P-Y CURVES OF A SILT"});
    // Strong rock is type 6. For weak rock (type 7) the fields are read as strength, (unused),
    // krm, rock mass modulus and RQD.
    cases.push_back({"StrongRockWithoutStrength", withLayers({layerLines(6, 6, "22 0 0.0  0.0  0.0  0.0 ")}),
                     "     ERROR -- SOIL LAYER 1: THE COMPRESSIVE STRENGTH OF A STRONG ROCK MUST BE GREATER THAN ZERO"});
    cases.push_back({"WeakRockWithoutModulus", withLayers({layerLines(7, 6, "22 5000 0.0  0.0005 0 50")}),
                     "     ERROR -- SOIL LAYER 1: THE ROCK MASS MODULUS OF A WEAK ROCK MUST BE GREATER THAN ZERO"});
    cases.push_back({"WeakRockWithoutKrm", withLayers({layerLines(7, 6, "22 5000 0.0  0 100000 50")}),
                     "     ERROR -- SOIL LAYER 1: THE STRAIN FACTOR KRM OF A WEAK ROCK MUST BE GREATER THAN ZERO"});
    cases.push_back({"WeakRockRqdAbove100", withLayers({layerLines(7, 6, "22 5000 0.0  0.0005 100000 150")}),
                     "     ERROR -- SOIL LAYER 1: THE RQD OF A WEAK ROCK IS A PERCENTAGE AND MUST NOT EXCEED 100"});
    // A silt without weight and cohesion has no resistance to shape a
    // curve from.
    cases.push_back({"NoFiniteCurve", withLayers({layerLines(5, 6, "0 0 30 0.01 1000 0")}),
                     "     ERROR -- SOIL LAYER 1: NO P-Y CURVE AT X =  0.1000E-01  M CAN BE BUILT FROM ITS DATA"});
    // Curve values beyond what the reader takes stop the run where the curve
    // file is read back, naming the value and its line.
    cases.push_back({"CurveValueTooLargeToReadBack", withLayers({layerLines(1, 6, "8 1E20 0.0  0.02 0 0")}),
                     "     INPUT ERROR -- '1.0978374602009985E+20' ON LINE 12 OF THE P-Y CURVE FILE SOILDATA IS NOT A "
                     "NUMBER OF A USABLE SIZE"});
    return cases;
}

class GenerationFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(GenerationFaultTest, EndsTheRunWithAMessage)
{
    test::TempDir folder;
    // Standard error is captured so the console output of the stop cases can be checked.
    testing::internal::CaptureStderr();
    const auto out = test::runProjectText(folder.path(), GetParam().project.text());
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.summary.status, RunSummary::Status::InputError);
    // Each fault ends the report with the message, three blank lines and the END OF ANALYSIS line
    // padded with 29 spaces.
    const std::string expected = GetParam().message + "\n\n\n\n     END OF ANALYSIS" + std::string(29, ' ') + "\n";
    // On failure, only the last 900 characters of the report are shown.
    EXPECT_TRUE(out.report.ends_with(expected)) << out.report.substr(out.report.size() > 900 ? out.report.size() - 900 : 0);
    // No computed value may reach the report as NaN before the run stops.
    EXPECT_EQ(out.report.find("NAN"), std::string::npos);
    // The stop codes and the stops of silt and weak rock are also shown on
    // the console.
    if (GetParam().console) {
        EXPECT_NE(console.find(GetParam().message), std::string::npos) << console;
    }
}

// These case names already contain only letters and digits, so they are used unchanged.
INSTANTIATE_TEST_SUITE_P(Faults, GenerationFaultTest, testing::ValuesIn(faultCases()),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace truvex
