// The soil below the excavation level as the p-y curves see it: the p-y
// layers with their curve depths, the profiles of unit weight and strength
// with their lookups, and the p- and y-multipliers. X is the depth below
// the excavation level.
#pragma once

#include "model.h"
#include "units.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace truvex {

inline constexpr int kMaxPyLayers = 10;
inline constexpr int kCurvesPerLayer = 5;
inline constexpr int kPointsPerSide = 17;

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

// Linear interpolation in a table of values at ascending abscissae,
// constant beyond either end.
double tableValue(std::span<const double> at, std::span<const double> values, double x);

// Ends the run for a curve whose soil data cannot give one.
[[noreturn]] void stopForLayer(const PyLayer& layer, const std::string& what);

}  // namespace truvex
