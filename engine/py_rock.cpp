// p-y curves of rock for static loading.
//
// Strong rock: a bilinear curve on the rock's shear strength su = qu/2,
// with the initial modulus 2000·su up to 0.0004·b and a slope of 100·su up
// to the ultimate su·b at 0.0024·b; beyond it the rock is taken as broken
// and only the overburden 0.5·γ'·b·z resists, without the p-multiplier.
//
// Weak rock: Reese, L.C. (1997), "Analysis of laterally loaded piles in
// weak rock", Journal of Geotechnical and Geoenvironmental Engineering
// 123(11), 1010-1017: the strength reduction αr from RQD, the ultimate
// resistance pur and the initial modulus Kir growing to three widths into
// the rock, and p = 0.5·pur·(y/yrm)^0.25 beyond the initial line.
//
// Departures, for walls: the depth into rock on the backfill side counts
// from the excavation level on the retained side (H deeper); the average
// strength of a layer below another one is the mean of its top value and
// the value at the curve; p- and y-multipliers scale every point. Neither
// type uses an offset for the earth pressure at the excavation level.
#include "py_rock.h"

#include "run_stop.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace truvex {
namespace {

constexpr std::array<double, kPointsPerSide> kWeakRockFractions = {
    0.0005, 0.001, 0.003, 0.006, 0.009, 0.02, 0.04, 0.06, 0.08, 0.1, 0.25, 0.5, 0.75, 1, 4, 8, 12};

// What both rock types keep for the curve loop. Rock builds up no
// resistance for the layers below it.
class RockCurves : public LayerCurves {
public:
    RockCurves(PyGeneration& generation, int layerIndex) : LayerCurves(generation, layerIndex) {}

    double resistanceGrowth(int, double) override { return 0.0; }

protected:
    // The average unit weight down to X and the multipliers at H + X.
    void setDepthValues(double x)
    {
        gamma_ = profile_.averageUnitWeight(x);
        setMultipliers(x);
    }

    double gamma_ = 0;
};

class StrongRockCurves : public RockCurves {
public:
    using RockCurves::RockCurves;

    void prepareDepth(int, double x) override
    {
        su_ = profile_.strength(x) / 2;
        if (!(su_ > 0))
            stopForLayer(layer_, "THE COMPRESSIVE STRENGTH OF A STRONG ROCK MUST BE GREATER THAN ZERO");
        setDepthValues(x);
    }

    SideCurve side(CurveSide side, double z) override
    {
        const double es = 2000 * su_;
        const double y1 = 0.0004 * b_;
        const double p1 = es * y1;
        const double pu = su_ * b_;
        const double yu = (pu - p1) / (100 * su_) + y1;

        SideCurve curve = sideWith(
            {{side == CurveSide::Excavation ? "DEPTH-EXCAVATION SIDE" : "DEPTH-BACKFILL SIDE  ", ParameterUnit::Length, z},
             {"DIAM", ParameterUnit::Length, b_},
             {"C", ParameterUnit::Stress, su_}});
        // Deflections by successive additions of yu/15: the 16th lies at yu
        // up to rounding, on either side of the drop.
        double u = 0;
        for (int i = 0; i < kPointsPerSide; ++i) {
            if (i > 0)
                u += yu / 15;
            double p = 0.5 * gamma_ * b_ * z;
            if (u < y1)
                p = pMultiplier_ * es * u;
            else if (u < yu)
                p = pMultiplier_ * (p1 + 100 * su_ * (u - y1));
            curve.points[i] = {yMultiplier_ * u, p};
        }
        return curve;
    }

private:
    double su_ = 0;
};

class WeakRockCurves : public RockCurves {
public:
    using RockCurves::RockCurves;

    void prepareDepth(int curve, double x) override
    {
        qu_ = profile_.strength(x);
        if (curve > 0 && qu_ < 1.0E-10)
            throw RunStop("     --------------------WARNING----------------------\n"
                          "     THE COHESIVE STRENGTH IS 0 FOR ROCK ACCORING TO THE INPUT\n"
                          "     DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.",
                          true);
        krm_ = profile_.e50(x);
        if (!(krm_ > 0))
            stopForLayer(layer_, "THE STRAIN FACTOR KRM OF A WEAK ROCK MUST BE GREATER THAN ZERO");
        const double rqd = profile_.sixth(x);
        if (rqd > 100)
            stopForLayer(layer_, "THE RQD OF A WEAK ROCK IS A PERCENTAGE AND MUST NOT EXCEED 100");
        setDepthValues(x);
        alpha_ = 1 - rqd * 2 / 300;
        qa_ = layerIndex_ == 0 ? profile_.averageStrength(x) : 0.5 * (layer_.top.strength + qu_);
    }

    SideCurve side(CurveSide, double z) override
    {
        const double modulus = layer_.modulus;   // the rock mass modulus Em
        const double yrm = krm_ * b_;
        const double xr = z - layer_.xTop + 1.0E-8;
        const bool nearSurface = xr <= 3 * b_;
        const double pur = nearSurface ? alpha_ * qa_ * b_ * (1 + 1.4 * xr / b_) : 5.2 * alpha_ * qa_ * b_;
        const double kir = nearSurface ? modulus * (100 + 400 * xr / (3 * b_)) : 500 * modulus;
        const double ya = std::pow(pur / (2 * std::pow(yrm, 0.25) * kir), 4.0 / 3.0);

        SideCurve curve = sideWith({{"DEPTH", ParameterUnit::Length, z},
                                    {"DIAM", ParameterUnit::Length, b_},
                                    {"Qu", ParameterUnit::Stress, qu_},
                                    {" Eu ", ParameterUnit::Stress, modulus},
                                    {"GAMMA AVG", ParameterUnit::UnitWeight, gamma_},
                                    {"E50", ParameterUnit::None, krm_}});
        for (int i = 0; i < kPointsPerSide; ++i) {
            const double y = yrm * kWeakRockFractions[static_cast<std::size_t>(i)];
            const double p = y < ya ? kir * y : std::min(0.5 * pur * std::pow(y / yrm, 0.25), pur);
            curve.points[i] = {yMultiplier_ * y, pMultiplier_ * p};
        }
        return curve;
    }

private:
    double qu_ = 0;
    double krm_ = 0;
    double alpha_ = 0;
    double qa_ = 0;
};

}  // namespace

void generateStrongRock(PyGeneration& generation, int layerIndex)
{
    StrongRockCurves curves(generation, layerIndex);
    generation.generateLayer(layerIndex, curves);
}

void generateWeakRock(PyGeneration& generation, int layerIndex)
{
    const PyLayer& layer = generation.profile().layers()[static_cast<std::size_t>(layerIndex)];
    if (!(layer.modulus > 0))
        stopForLayer(layer, "THE ROCK MASS MODULUS OF A WEAK ROCK MUST BE GREATER THAN ZERO");
    WeakRockCurves curves(generation, layerIndex);
    generation.generateLayer(layerIndex, curves);
}

}  // namespace truvex
