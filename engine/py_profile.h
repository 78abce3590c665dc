// Generation of p-y curves from the soil layers (p-y option 2): the soil
// profile below the excavation level, its lookups, the p- and y-multipliers,
// the report sections of the profile, and the generated curves that the
// model reading takes (through the curve file "SOILDATA" of scratch_files
// when the run has a working folder).
//
// Each soil layer that reaches below the excavation level becomes a p-y
// layer with five curve depths; the generator of its soil type (py_clay,
// py_sand_silt, py_rock) builds a 17-point curve for the excavation side and
// one for the backfill side at every depth. X is the depth below the
// excavation level; z the depth coordinate of a side: X on the excavation
// side, H + X on the backfill side, H the free height of the soil block.
#pragma once

#include "layout_format.h"
#include "model.h"
#include "run_stop.h"
#include "units.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace truvex {

inline constexpr int kMaxPyLayers = 10;
inline constexpr int kCurvesPerLayer = 5;
inline constexpr int kPointsPerSide = 17;

// A user curve handed on through the curve file: its station and its points
// with the curve's own multipliers applied (p per unit length of wall).
struct UserPyCurve {
    int station = 0;
    std::vector<CurvePoint> points;
};

// One generated curve as written to the curve file: the points of the two
// sides after the multipliers and the offset.
struct GeneratedPyCurve {
    double depth = 0;   // H + X, below the top of the wall
    std::array<CurvePoint, kPointsPerSide> excavation{};
    std::array<CurvePoint, kPointsPerSide> backfill{};
};

// ---------------------------------------------------------------------------
// The parts shared with the generators.

enum class CurveSide { Excavation, Backfill };

// A point of the strength profile; the friction angle in radians.
struct StrengthPoint {
    double x = 0;
    double strength = 0;
    double friction = 0;
    double e50 = 0;
    double sixth = 0;
};

struct UnitWeightPoint {
    double x = 0;
    double unitWeight = 0;   // effective
};

struct PyLayer {
    int soilType = 0;
    int inputLayer = 0;       // 1-based number in the soil table, for messages
    double xTop = 0;
    double xBottom = 0;
    double depthTop = 0;      // H + xTop, below the top of the wall
    double depthBottom = 0;
    double modulus = 0;       // k, the layer's top value
    StrengthPoint top;
    StrengthPoint bottom;
    std::array<double, kCurvesPerLayer> curveDepths{};
};

// The profile of unit weight and strength below the excavation level with
// the lookups of the generators, and the multipliers. Every lookup beyond
// the profile ends the run with the stop code of its profile.
class PyProfile {
public:
    // Throws RunStop for soil data that leaves no profile to generate from.
    explicit PyProfile(const CaseModel& model);

    const std::vector<PyLayer>& layers() const { return layers_; }
    const std::vector<UnitWeightPoint>& unitWeightPoints() const { return unitWeights_; }
    const std::vector<StrengthPoint>& strengthPoints() const { return strengths_; }
    const std::vector<PyModification>& modifications() const { return modifications_; }

    double freeHeight() const { return freeHeight_; }
    double width() const { return width_; }             // b, the width for soil resistance
    double widthRatio() const { return widthRatio_; }   // r = WA/WP, at least 1
    bool continuousWall() const;                        // r below the single-precision 1.1
    UnitSystem units() const { return units_; }

    double strength(double x) const;
    double friction(double x) const;
    double e50(double x) const;
    double sixth(double x) const;
    double averageUnitWeight(double x) const;
    double averageStrength(double x) const;

    // At a depth below the top of the wall.
    double pMultiplier(double depth) const;
    double yMultiplier(double depth) const;

private:
    void buildLayers(const CaseModel& model);
    void buildUnitWeights(const SoilData& soil);
    double property(double x, double StrengthPoint::*field, const char* curveName) const;

    std::vector<PyLayer> layers_;
    std::vector<StrengthPoint> strengths_;   // top and bottom of every layer
    std::vector<UnitWeightPoint> unitWeights_;
    std::vector<PyModification> modifications_;
    double freeHeight_ = 0;
    double width_ = 0;
    double widthRatio_ = 1;
    double waterUnitWeight_ = 0;
    UnitSystem units_ = UnitSystem::English;
    UnitLabels labels_;
};

// The unit of a column of a curve's parameter heading, named in the
// report by the case's unit labels.
enum class ParameterUnit { None, Length, Stress, UnitWeight, ForcePerLength, Degrees };

// A column of a curve's parameter heading: its title (a literal), its unit
// and the value.
struct ParameterColumn {
    std::string_view title;
    ParameterUnit unit = ParameterUnit::None;
    double value = 0;
};

// One side of a generated curve: its points and the values the report
// prints about it.
struct SideCurve {
    std::vector<ParameterColumn> parameters;   // the parameter heading
    bool pointHeadsWithCommas = false;         // "Y," and "P," over the points, else "Y" and "P"
    // Stiff clay with free water prints its coefficients As and Ac under
    // the heading.
    std::optional<std::array<double, 2>> asAndAc;
    std::array<CurvePoint, kPointsPerSide> points{};
    // Points whose deflection the soft-clay curve cannot resolve, warned
    // about with the modulus used there.
    std::array<bool, kPointsPerSide> unresolved{};
    double unresolvedModulus = 0;
    double pMultiplier = 1;
    double yMultiplier = 1;
};

// A soil type's part of the curve loop that all types share
// (PyGeneration::generateLayer): the formulas of its curves. The loop walks
// the layer's five curve depths, builds both sides at each, adds the
// layer's growing resistance, and prints and keeps the curve.
class SoilCurveType {
public:
    virtual ~SoilCurveType() = default;

    // The values both sides of the `curve`-th curve (at depth X below the
    // excavation level) share. Throws RunStop for data that cannot give it.
    virtual void prepareDepth(int curve, double x) = 0;

    // One side of that curve; z is the side's depth coordinate.
    virtual SideCurve side(CurveSide side, double z) = 0;

    // How much the layer's accumulated resistance grows with that curve.
    virtual double resistanceGrowth(int curve, double x) = 0;
};

// A generated curve as the report shows it: its depth X below the
// excavation level and both sides.
struct PrintedPyCurve {
    double x = 0;
    SideCurve excavation;
    SideCurve backfill;
};

// What the generators share during one generation: the profile, the offset
// stress, the accumulated resistance of the layers and the curves built so
// far.
class PyGeneration {
public:
    PyGeneration(const PyProfile& profile, double excavationStress);

    const PyProfile& profile() const { return profile_; }
    double excavationStress() const { return excavationStress_; }
    const UnitLabels& labels() const { return labels_; }

    // z of a side at the curve depth X.
    double sideDepth(CurveSide side, double x) const;

    // The accumulated ultimate resistance of the layers above `layer`.
    double resistanceAbove(int layer) const;

    // The five curves of p-y layer `layer` (0-based) by the formulas of
    // `type`.
    void generateLayer(int layer, SoilCurveType& type);

    std::vector<GeneratedPyCurve>& curves() { return curves_; }
    std::vector<PrintedPyCurve>& printed() { return printed_; }


private:
    void accumulate(int layer, double amount);

    // Keeps the curve at X (both sides) for the curve table and the report.
    // Throws RunStop when a point is not a finite number.
    void addCurve(int layer, double x, SideCurve excavation, SideCurve backfill);

    const PyProfile& profile_;
    double excavationStress_;
    UnitLabels labels_;
    std::array<double, kMaxPyLayers> accumulated_{};
    std::vector<GeneratedPyCurve> curves_;
    std::vector<PrintedPyCurve> printed_;
};

// The common transformation of a point: the y-multiplier on y, the
// p-multiplier on p, and the offset p0 taken off on the excavation side and
// added on the backfill side.
CurvePoint transformedPoint(CurveSide side, double y, double p, double pMultiplier, double yMultiplier, double p0);

// Linear interpolation in a table of values at ascending abscissae,
// constant beyond either end.
double tableValue(std::span<const double> at, std::span<const double> values, double x);

// Formatted text without its final line end and trailing blanks.
std::string trimmedLine(std::string text);

// One report line through the layout notation, without its line end: with
// the report's parsed layouts for lines of every curve, without for the
// lines of a warning.
template <class... Args>
std::string formatLine(LayoutCache& layouts, std::string_view layout, const Args&... values)
{
    return trimmedLine(layouts.format(layout, values...));
}

template <class... Args>
std::string formatLine(std::string_view layout, const Args&... values)
{
    return trimmedLine(format(layout, values...));
}

// Ends the run for a curve whose soil data cannot give one.
[[noreturn]] void stopForLayer(const PyLayer& layer, const std::string& what);

// The generation of a case: the curves for the curve table and what the
// report prints about them. A stop ends it with the curves built so far.
struct GeneratedPyCurves {
    std::optional<PyProfile> profile;      // once the soil can give curves at all
    std::vector<GeneratedPyCurve> curves;
    std::vector<PrintedPyCurve> printed;   // the same curves with their report values
    std::optional<RunStop> stop;
};

// Runs the whole generation for the case. `userCurves` only tell whether
// there is anything to hand on at all. A stop code or soil data no curve
// can be built from end it with its stop (py_report prints what was built,
// then the stop ends the run).
GeneratedPyCurves generatePyCurves(const CaseModel& model, const std::vector<UserPyCurve>& userCurves);

}  // namespace truvex
