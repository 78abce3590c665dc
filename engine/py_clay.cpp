// p-y curves of clays for static loading.
//
// Soft clay: Matlock, H. (1970), "Correlations for design of laterally
// loaded piles in soft clay", Proc. 2nd Offshore Technology Conference,
// OTC 1204. Stiff clay with free water: Reese, L.C., Cox, W.R. and Koop,
// F.D. (1975), "Field testing and analysis of laterally loaded piles in
// stiff clay", OTC 2312. Stiff clay without free water: Welch, R.C. and
// Reese, L.C. (1972), "Laterally loaded behavior of drilled shafts",
// Research Report 3-5-65-89, Center for Highway Research, University of
// Texas at Austin.
//
// Departures from the published criteria, all for walls:
// - the ultimate resistance of a continuous wall (WA/WP below 1.1) is the
//   Rankine passive resistance of a plane wall, (2c + γ'z)·b, whatever the
//   criterion gives;
// - every curve is shifted by p0 = b·(σvE − 2c), the earth pressure already
//   acting at the excavation level: taken off on the excavation side, added
//   on the backfill side;
// - soft clay below another layer uses the equivalent depth of layered
//   soil (the depth at which its own accumulated resistance equals that of
//   the layers above);
// - stiff clay with free water below the first layer averages its strength
//   over its own curve depths only;
// - p- and y-multipliers scale every point.
#include "py_clay.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace truvex {
namespace {

// Deflections below this are treated as zero by the soft-clay curve, which
// has an infinite slope at the origin.
constexpr double kSmallestDeflection = 1.0E-14;

// The earth pressure at the excavation level that the curves start from.
double clayOffset(double width, double excavationStress, double cohesion)
{
    const double p0 = width * (excavationStress - 2 * cohesion);
    return p0 > 1.0E-10 ? p0 : 0.0;
}

// Rankine passive resistance of a plane wall in clay.
double continuousWallResistance(double cohesion, double unitWeight, double z, double width)
{
    return (2 * cohesion + unitWeight * z) * width;
}

// What every clay curve needs at its depth X: the properties at X, used for
// both sides.
struct ClayCurveData {
    double x = 0;
    double cohesion = 0;
    double unitWeight = 0;   // average effective unit weight down to X
    double e50 = 0;
    double p0 = 0;
};

ClayCurveData clayCurveData(const PyGeneration& generation, const PyLayer& layer, double x)
{
    const PyProfile& profile = generation.profile();
    ClayCurveData data;
    data.x = x;
    data.cohesion = profile.strength(x);
    data.unitWeight = profile.averageUnitWeight(x);
    data.e50 = profile.e50(x);
    if (!(data.e50 > 0))
        stopForLayer(layer, "E50 MUST BE GREATER THAN ZERO TO GENERATE THE P-Y CURVES OF A CLAY");
    data.p0 = clayOffset(profile.width(), generation.excavationStress(), data.cohesion);
    return data;
}

// ---------------------------------------------------------------------------
// Soft clay

constexpr std::array<double, kPointsPerSide> kSoftClayFractions = {
    0, 0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.1, 0.15, 0.225, 0.3, 0.4, 0.5, 0.65, 0.8, 1.0, 1.2};

double softClayUltimate(double cohesion, double unitWeight, double x, double width)
{
    const double n = cohesion > 0 ? 3 + unitWeight * x / cohesion + 0.5 * x / width : 0.0;
    return n <= 9 ? n * cohesion * width : 9 * cohesion * width;
}

// The depth below its own surface at which a soft clay layer has built up
// the resistance `above` of the layers over it: Matlock's resistance grows
// as 3cb + γ'bx + cx/2 down to xr, where it reaches 9cb.
double softClayEquivalentDepth(double above, double cohesion, double unitWeight, double width)
{
    if (!(cohesion > 0))
        return 0.0;   // the layer has no resistance to build up
    const double cb = cohesion * width;
    const double xr = 6 * cb / (unitWeight * width + 0.5 * cohesion);
    const double fr = 3 * cb * xr + unitWeight * width * xr * xr / 2 + cohesion * xr * xr / 4;
    if (above > fr)
        return xr + (above - fr) / (9 * cb);
    const double a = unitWeight * width / 2 + cohesion / 4;
    return (-3 * cb + std::sqrt(9 * cb * cb + 4 * a * above)) / (2 * a);
}

}  // namespace

namespace {

// What every clay type keeps for the curve loop: the generation, the layer
// and the data of the current curve depth.
class ClayCurves : public LayerCurves {
public:
    ClayCurves(PyGeneration& generation, int layerIndex) : LayerCurves(generation, layerIndex) {}

protected:
    // The values of the curve at depth X below the excavation.
    void setDepth(double x)
    {
        d_ = clayCurveData(generation_, layer_, x);
        setMultipliers(x);
    }

    ClayCurveData d_;
};

class SoftClayCurves : public ClayCurves {
public:
    using ClayCurves::ClayCurves;

    void prepareDepth(int curve, double x) override
    {
        setDepth(x);
        if (curve == 0 && layerIndex_ > 0)
            equivalentDepth_ = softClayEquivalentDepth(generation_.resistanceAbove(layerIndex_), d_.cohesion,
                                                       d_.unitWeight, b_);
    }

    SideCurve side(CurveSide side, double z) override
    {
        const double y50 = 2.5 * d_.e50 * b_;
        const double x = layerIndex_ == 0 ? z : (z - layer_.xTop) + equivalentDepth_;
        double pu = softClayUltimate(d_.cohesion, d_.unitWeight, x, b_);
        if (profile_.continuousWall())
            pu = continuousWallResistance(d_.cohesion, d_.unitWeight, z, b_);
        if (side == CurveSide::Excavation)
            ultimateAtExcavation_ = pu;

        SideCurve curve = sideWith({{"DEPTH BELOW GS", ParameterUnit::Length, z},
                                    {"DIAM", ParameterUnit::Length, b_},
                                    {"C", ParameterUnit::Stress, d_.cohesion},
                                    {"GAMMA AVG", ParameterUnit::UnitWeight, d_.unitWeight},
                                    {"E50", ParameterUnit::None, d_.e50}});
        curve.pointHeadsWithCommas = true;

        // The secant of the curve at the smallest deflection it resolves.
        const double initialModulus = 0.5 * pu * std::pow(y50 / kSmallestDeflection, 2.0 / 3.0) / y50;
        curve.unresolvedModulus = initialModulus;
        for (int i = 0; i < kPointsPerSide; ++i) {
            const double y = 8 * y50 * kSoftClayFractions[i];
            double p = pu;
            if (y < kSmallestDeflection)
                p = initialModulus * y;
            else if (y <= 8 * y50)
                p = 0.5 * pu * std::cbrt(y / y50);
            curve.points[i] = transformedPoint(side, y, p, pMultiplier_, yMultiplier_, d_.p0);
            curve.unresolved[i] = i > 0 && curve.points[i].y < kSmallestDeflection;
        }
        return curve;
    }

    double resistanceGrowth(int curve, double x) override
    {
        const double growth = curve > 0 ? ultimateAtExcavation_ * (x - previousX_) : 0.0;
        previousX_ = x;
        return growth;
    }

private:
    double equivalentDepth_ = 0;
    double previousX_ = 0;
    double ultimateAtExcavation_ = 0;
};

}  // namespace

void generateSoftClay(PyGeneration& generation, int layerIndex)
{
    SoftClayCurves curves(generation, layerIndex);
    generation.generateLayer(layerIndex, curves);
}

// ---------------------------------------------------------------------------
// Stiff clay with free water

double stiffClayAs(double depthOverWidth)
{
    static constexpr double kAt[] = {0, 1, 2, 3, 4, 5};
    static constexpr double kAs[] = {0.223, 0.46, 0.55, 0.59, 0.60, 0.60};
    return tableValue(kAt, kAs, depthOverWidth);
}

double stiffClayAc(double depthOverWidth)
{
    static constexpr double kAt[] = {0, 1, 2, 3};
    static constexpr double kAc[] = {0.20, 0.29, 0.30, 0.30};
    return tableValue(kAt, kAc, depthOverWidth);
}

namespace {

class StiffClayWithFreeWaterCurves : public ClayCurves {
public:
    using ClayCurves::ClayCurves;

    void prepareDepth(int curve, double x) override
    {
        setDepth(x);
        averageCohesion_ = d_.cohesion;
        if (layerIndex_ == 0) {
            averageCohesion_ = profile_.averageStrength(x);
        } else if (curve > 0) {
            cohesionIntegral_ += 0.5 * (d_.cohesion + previousCohesion_) * (x - previousX_);
            averageCohesion_ = cohesionIntegral_ / (x - layer_.curveDepths[0]);
        }
    }

    SideCurve side(CurveSide side, double z) override
    {
        const double y50 = d_.e50 * b_;
        const double x = z;
        const double pct = 2 * averageCohesion_ * b_ + d_.unitWeight * b_ * x + 2.83 * averageCohesion_ * x;
        const double pcd = 11 * d_.cohesion * b_;
        double pc = std::min(pct, pcd);
        if (profile_.continuousWall())
            pc = continuousWallResistance(d_.cohesion, d_.unitWeight, z, b_);
        const double as = stiffClayAs(z / b_);
        const double ac = stiffClayAc(z / b_);
        if (side == CurveSide::Excavation) {
            ultimateAtExcavation_ = pc;
            asAtExcavation_ = as;
        }
        const double es = layer_.modulus * x;

        SideCurve curve = sideWith({{"DEPTH BELOW GS", ParameterUnit::Length, z},
                                    {"DIAM", ParameterUnit::Length, b_},
                                    {"C", ParameterUnit::Stress, d_.cohesion},
                                    {"CAVG", ParameterUnit::Stress, averageCohesion_},
                                    {"GAMMA AVG", ParameterUnit::UnitWeight, d_.unitWeight},
                                    {"E50", ParameterUnit::None, d_.e50}});
        curve.asAndAc = {as, ac};
        curve.pointHeadsWithCommas = true;

        const double asY50 = as * y50;
        const double peak = 0.5 * pc * std::sqrt(6 * as) - 0.411 * pc;
        for (int i = 0; i < kPointsPerSide; ++i) {
            double y = 0;
            if (i <= 12)
                y = i * 0.5 * as * y50;
            else if (i <= 15)
                y = (10 + 4 * (i - 13)) * as * y50;
            else
                y = 200 * as * y50;
            double p = 0;
            if (y <= asY50)
                p = 0.5 * pc * std::sqrt(y / y50);
            else if (y <= 6 * as * y50)
                p = 0.5 * pc * std::sqrt(y / y50) - 0.055 * pc * std::pow((y - asY50) / asY50, 1.25);
            else if (y <= 18 * as * y50)
                p = peak - (0.0625 * pc / y50) * (y - 6 * as * y50);
            else
                p = peak - 0.75 * pc * as;
            p = std::min(p, es * y);
            curve.points[i] = transformedPoint(side, y, p, pMultiplier_, yMultiplier_, d_.p0);
        }
        return curve;
    }

    double resistanceGrowth(int curve, double x) override
    {
        double growth = 0;
        if (curve > 0) {
            const double residual = 1.225 * std::sqrt(asAtExcavation_) - 0.75 * asAtExcavation_ - 0.411;
            growth = 0.5 * (ultimateAtExcavation_ + previousUltimate_) * residual * (x - previousX_);
        }
        previousX_ = x;
        previousCohesion_ = d_.cohesion;
        previousUltimate_ = ultimateAtExcavation_;
        return growth;
    }

private:
    double averageCohesion_ = 0;
    double cohesionIntegral_ = 0;   // over the layer's own curve depths
    double previousX_ = 0;
    double previousCohesion_ = 0;
    double previousUltimate_ = 0;
    double ultimateAtExcavation_ = 0;
    double asAtExcavation_ = 0;
};

}  // namespace

void generateStiffClayWithFreeWater(PyGeneration& generation, int layerIndex)
{
    StiffClayWithFreeWaterCurves curves(generation, layerIndex);
    generation.generateLayer(layerIndex, curves);
}

// ---------------------------------------------------------------------------
// Stiff clay without free water

namespace {

constexpr std::array<double, kPointsPerSide - 2> kWelchReeseFractions = {
    0, 0.00001, 0.00005, 0.0001, 0.0005, 0.001, 0.005, 0.01, 0.025, 0.05, 0.075, 0.1, 0.25, 0.5, 1.0};

class StiffClayWithoutFreeWaterCurves : public ClayCurves {
public:
    using ClayCurves::ClayCurves;

    void prepareDepth(int, double x) override
    {
        setDepth(x);
        averageCohesion_ = profile_.averageStrength(x);
    }

    SideCurve side(CurveSide side, double z) override
    {
        const double y50 = 2.5 * d_.e50 * b_;
        const double x = z;
        double pu = std::min(9 * d_.cohesion * b_,
                             3 * averageCohesion_ * b_ + d_.unitWeight * b_ * x + 0.5 * averageCohesion_ * x);
        if (profile_.continuousWall())
            pu = continuousWallResistance(d_.cohesion, d_.unitWeight, z, b_);
        if (side == CurveSide::Excavation)
            ultimateAtExcavation_ = pu;

        SideCurve curve = sideWith({{"DEPTH BELOW GS", ParameterUnit::Length, z},
                                    {"DIAM", ParameterUnit::Length, b_},
                                    {"C", ParameterUnit::Stress, d_.cohesion},
                                    {"CAVG", ParameterUnit::Stress, averageCohesion_},
                                    {"GAMMA AVG", ParameterUnit::UnitWeight, d_.unitWeight},
                                    {"E50", ParameterUnit::None, d_.e50}});
        for (int i = 0; i < kPointsPerSide; ++i) {
            const double y = i < kPointsPerSide - 2 ? 16 * y50 * kWelchReeseFractions[i]
                                                    : (18 + 2 * (i - (kPointsPerSide - 2))) * y50;
            const double p = y <= 16 * y50 ? 0.5 * pu * std::pow(y / y50, 0.25) : pu;
            curve.points[i] = transformedPoint(side, y, p, pMultiplier_, yMultiplier_, d_.p0);
        }
        return curve;
    }

    double resistanceGrowth(int curve, double x) override
    {
        const double growth = curve > 0 ? 0.5 * (ultimateAtExcavation_ + previousUltimate_) * (x - previousX_) : 0.0;
        previousX_ = x;
        previousUltimate_ = ultimateAtExcavation_;
        return growth;
    }

private:
    double averageCohesion_ = 0;
    double previousX_ = 0;
    double previousUltimate_ = 0;
    double ultimateAtExcavation_ = 0;
};

}  // namespace

void generateStiffClayWithoutFreeWater(PyGeneration& generation, int layerIndex)
{
    StiffClayWithoutFreeWaterCurves curves(generation, layerIndex);
    generation.generateLayer(layerIndex, curves);
}

}  // namespace truvex
