// What the p-y generators of every soil type share: the curve of a side
// with the values its report prints, the loop over the curve depths of a
// layer, and the common transformation of the points. z is the depth
// coordinate of a side: X on the excavation side, H + X on the backfill
// side, H the free height of the soil block.
#pragma once

#include "model.h"
#include "py_soil_profile.h"
#include "units.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace truvex {

enum class CurveSide { Excavation, Backfill };

// One generated curve as written to the curve file: the points of the two
// sides after the multipliers and the offset.
struct GeneratedPyCurve {
    double depth = 0;   // H + X, below the top of the wall
    std::array<CurvePoint, kPointsPerSide> excavation{};
    std::array<CurvePoint, kPointsPerSide> backfill{};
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

// What every soil type keeps for the curve loop: the generation, its layer
// and the p and y multipliers of the current curve depth.
class LayerCurves : public SoilCurveType {
protected:
    LayerCurves(PyGeneration& generation, int layerIndex);

    // The multipliers at H + X, X the curve's depth below the excavation.
    void setMultipliers(double x);

    // A side with the depth's multipliers and the parameter heading.
    SideCurve sideWith(std::vector<ParameterColumn> parameters) const;

    PyGeneration& generation_;
    const PyProfile& profile_;
    const int layerIndex_;
    const PyLayer& layer_;
    const double b_;
    double pMultiplier_ = 1;
    double yMultiplier_ = 1;
};

// The common transformation of a point: the y-multiplier on y, the
// p-multiplier on p, and the offset p0 taken off on the excavation side and
// added on the backfill side.
CurvePoint transformedPoint(CurveSide side, double y, double p, double pMultiplier, double yMultiplier, double p0);

}  // namespace truvex
