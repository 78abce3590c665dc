// p-y curves of sand and silt for static loading.
//
// Sand: Reese, L.C., Cox, W.R. and Koop, F.D. (1974), "Analysis of laterally
// loaded piles in sand", Proc. 6th Offshore Technology Conference, OTC 2080:
// the ultimate resistance of the wedge near the surface and of the flow
// around the element at depth, the empirical factors A and B, and the curve
// of an initial line, a parabola, a straight line and the ultimate
// resistance. Silt treats a soil with cohesion and friction by adding a clay
// term of Matlock's form to the friction terms of the sand criterion.
//
// Departures from the published criterion, all for walls:
// - a continuous wall (WA/WP below 1.1) resists with the Coulomb passive
//   pressure of a plane wall, wall friction φ/2 in sand and 10° in silt,
//   instead of the wedge and flow resistance;
// - every curve is shifted by p0, the active earth pressure at the
//   excavation level (σvE·Ka·b, less 2c·√Ka·b in silt): taken off on the
//   excavation side, added on the backfill side;
// - a layer below another one uses the equivalent depth of layered soil,
//   found by integrating the layer's own resistance from its surface;
// - when the initial line meets the curve beyond yu, ym and yu are scaled to
//   the initial modulus (the parabola's m, n and C are kept);
// - silt uses 1.5·ps + pc at ym and chooses among three shapes according to
//   where the initial line meets the curve;
// - p- and y-multipliers scale every point.
#include "py_sand_silt.h"

#include "run_stop.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace truvex {
namespace {

constexpr double kRestCoefficient = 0.4;   // K0
constexpr double kSandPi = 3.1416;
const double kSiltPi = 4 * std::atan(1.0);
constexpr double kSiltWallFriction = 0.17453;   // 10 degrees
constexpr double kEnginePi = 3.1416;            // the degree conversion of the input

// Offsets this small are no offset.
constexpr double kSmallestOffset = 0.00001;

double degrees(double radians) { return radians * 180.0 / kEnginePi; }

bool noFriction(double phi) { return std::sin(phi) * std::sin(phi) < 1.0E-10; }

// The curve of the sand criterion: the initial line Es·y up to yk, the
// parabola C·y^(1/n) up to ym, the straight line to (yu, pu), then pu.
struct ReeseCurve {
    double es = 0;
    double pu = 0;
    double pm = 0;
    double ym = 0;
    double yu = 0;
    double m = 0;
    double n = 1;
    double c = 0;
    double yk = 0;
};

ReeseCurve reeseCurve(double es, double pu, double pm, double width, double x, bool slopeMagnitude)
{
    ReeseCurve curve;
    curve.es = es;
    curve.pu = pu;
    curve.pm = pm;
    curve.ym = width / 60;
    curve.yu = 3 * width / 80;
    curve.m = (pu - pm) / (curve.yu - curve.ym);
    if (x > 0) {
        curve.n = pm / ((slopeMagnitude ? std::abs(curve.m) : curve.m) * curve.ym);
        curve.c = pm / std::pow(curve.ym, 1 / curve.n);
        curve.yk = std::pow(curve.c / es, curve.n / (curve.n - 1));
    } else {
        curve.yk = 2 * width;
    }
    return curve;
}

using SidePoints = std::array<CurvePoint, kPointsPerSide>;

// The 17 points of the curve before the multipliers and the offset.
// `siltSpacing` spreads the points evenly when the initial line reaches far
// towards ym.
SidePoints parabolicPoints(ReeseCurve curve, bool siltSpacing)
{
    if (curve.yk > curve.yu) {
        // The initial line meets the curve beyond yu: ym and yu are scaled to
        // the point where it reaches pu.
        curve.ym = (curve.ym / curve.yu) * (curve.pu / curve.es);
        curve.yu = curve.pu / curve.es;
        curve.yk = curve.ym / 10;
    }
    const double ys = (curve.yk > curve.ym || curve.yk > curve.ym / 5) ? curve.ym / 10 : curve.yk;

    std::array<double, kPointsPerSide> y{};
    if (siltSpacing && ys > 0.75 * curve.ym) {
        for (int k = 1; k <= 5; ++k) {
            y[static_cast<std::size_t>(k)] = ys * k / 6;
            y[static_cast<std::size_t>(k + 6)] = ys + (curve.ym - ys) * k / 6;
        }
        y[6] = ys;
    } else {
        y[1] = ys / 2;
        y[2] = ys;
        for (int k = 1; k <= 9; ++k)
            y[static_cast<std::size_t>(k + 2)] = ys + (curve.ym - ys) * k / 10;
    }
    y[12] = curve.ym;
    y[13] = (2 * curve.ym + curve.yu) / 3;
    y[14] = (curve.ym + 2 * curve.yu) / 3;
    y[15] = curve.yu;
    y[16] = 1.2 * curve.yu;

    SidePoints points;
    for (int i = 0; i < kPointsPerSide; ++i) {
        const double yi = y[static_cast<std::size_t>(i)];
        double p = curve.pu;
        if (yi <= curve.yk && yi < curve.ym)
            p = curve.es * yi;
        else if (yi < curve.ym)
            p = curve.c * std::pow(yi, 1 / curve.n);
        else if (yi < curve.yu)
            p = curve.pm + curve.m * (yi - curve.ym);
        points[static_cast<std::size_t>(i)] = {yi, std::min(p, curve.es * yi)};
    }
    return points;
}

// Silt shape 2: the initial line meets the straight segment at y2.
SidePoints lineToSegmentPoints(const ReeseCurve& curve, double y2)
{
    SidePoints points;
    for (int i = 0; i < kPointsPerSide; ++i) {
        static constexpr double kBeyond[] = {1.0, 1.1, 1.2};
        double y = curve.yu * kBeyond[std::max(i - 14, 0)];
        if (i < 8)
            y = y2 * i / 8;
        else if (i < 14)
            y = y2 + (curve.yu - y2) * (i - 8) / 6;
        double p = curve.pu;
        if (y <= y2)
            p = curve.es * y;
        else if (y <= curve.yu)
            p = curve.es * y2 + curve.m * (y - y2);
        points[static_cast<std::size_t>(i)] = {y, std::min(p, curve.es * y)};
    }
    return points;
}

// Silt shape 3: the initial line reaches pu at y3, at or beyond yu.
SidePoints lineToUltimatePoints(const ReeseCurve& curve, double y3)
{
    SidePoints points;
    for (int i = 0; i < kPointsPerSide; ++i) {
        static constexpr double kBeyond[] = {1.0, 1.05, 1.1, 1.15, 1.2};
        const double y = i < 12 ? y3 * i / 12 : y3 * kBeyond[i - 12];
        const double p = y <= y3 ? curve.es * y : curve.pu;
        points[static_cast<std::size_t>(i)] = {y, std::min(p, curve.es * y)};
    }
    return points;
}

SidePoints siltPoints(const ReeseCurve& curve, double x)
{
    if (x <= 0 || (curve.yk >= 0 && curve.yk < curve.ym))
        return parabolicPoints(curve, true);
    const double y2 = (curve.pm - curve.m * curve.ym) / (curve.es - curve.m);
    if (curve.ym <= y2 && y2 < curve.yu)
        return lineToSegmentPoints(curve, y2);
    const double y3 = curve.pu / curve.es;
    if (y3 >= curve.yu)
        return lineToUltimatePoints(curve, y3);
    return parabolicPoints(curve, true);
}

// The depth below its own surface at which a sand (or silt) layer has built
// up the resistance `above` of the layers over it: its resistance per unit
// depth integrated in equal steps down to the transition depth xt, and at
// the deep rate beyond. Silt adds the clay term 3cb + γ'xb + cx/2.
double frictionEquivalentDepth(double above, const FrictionTerms& t, double unitWeight, double width, double z,
                               int steps, bool withClayTerm, double cohesion)
{
    if (!(above > 0))
        return 0.0;
    const double k0 = kRestCoefficient;
    const double tanPhi = std::tan(t.phi);
    const double tanAlpha = std::tan(t.alpha);
    const double c1 = std::tan(t.beta) * (k0 * (tanPhi * std::sin(t.beta) * (1 / std::cos(t.alpha) + 1) - tanAlpha) +
                                          t.kp * tanAlpha);
    const double c2 = t.kp * t.kp * (t.kp + k0 * tanPhi) - t.ka;
    const double xt = (c2 - (t.kp - t.ka)) * width / c1;
    const double dx = xt / steps;
    double sum = 0;
    for (int i = 1; i <= steps; ++i) {
        const double x = i * dx;
        double rate = sandA(x / width) * unitWeight * width * width *
                      (x * (t.kp - t.ka) / width + (x / width) * (x / width) * c1);
        if (withClayTerm)
            rate += 3 * cohesion * width + unitWeight * x * width + 0.5 * cohesion * x;
        const double increment = dx * rate;
        if (sum + increment > above)
            return (i - 1) * dx + dx * (above - sum) / increment;
        sum += increment;
    }
    double deepRate = 0.88 * unitWeight * width * c2 * z;
    if (withClayTerm)
        deepRate += 9 * cohesion * width;
    return xt + (above - sum) / deepRate;
}

// Growth of the accumulated resistance of a sand or silt layer: the mean
// ultimate resistance between consecutive curves, and for the last curve
// its own down to the layer's bottom.
double frictionLayerGrowth(const PyLayer& layer, int curve, double x, double previousX, double ultimate,
                           double previousUltimate)
{
    double amount = 0;
    if (curve > 0)
        amount += 0.5 * (ultimate + previousUltimate) * (x - previousX);
    if (curve == kCurvesPerLayer - 1)
        amount += ultimate * (layer.xBottom - x);
    return amount;
}

// What sand and silt keep for the curve loop: the generation, the layer,
// the values of the current curve depth and the resistance built up.
class FrictionCurves : public LayerCurves {
public:
    FrictionCurves(PyGeneration& generation, int layerIndex) : LayerCurves(generation, layerIndex) {}

    double resistanceGrowth(int curve, double x) override
    {
        const double growth = frictionLayerGrowth(layer_, curve, x, previousX_, ultimateAtExcavation_, previousUltimate_);
        previousX_ = x;
        previousUltimate_ = ultimateAtExcavation_;
        return growth;
    }

protected:
    double phi_ = 0;
    double gamma_ = 0;
    FrictionTerms terms_;
    double p0_ = 0;
    double equivalentDepth_ = 0;
    double ultimateAtExcavation_ = 0;

private:
    double previousX_ = 0;
    double previousUltimate_ = 0;
};

}  // namespace

double sandA(double depthOverWidth)
{
    static constexpr double kAt[] = {0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
    static constexpr double kA[] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.9, 0.88, 0.88};
    return tableValue(kAt, kA, depthOverWidth);
}

double sandB(double depthOverWidth)
{
    static constexpr double kAt[] = {0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
    static constexpr double kB[] = {2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.5, 0.5};
    return tableValue(kAt, kB, depthOverWidth);
}

FrictionTerms frictionTerms(double phi, double pi)
{
    FrictionTerms terms;
    terms.phi = phi;
    terms.alpha = phi / 2;
    terms.beta = pi / 4 + phi / 2;
    terms.ka = std::pow(std::tan(pi / 4 - phi / 2), 2);
    terms.kp = std::pow(std::tan(pi / 4 + phi / 2), 2);
    return terms;
}

double wedgeResistance(const FrictionTerms& t, double unitWeight, double x, double width)
{
    const double k0 = kRestCoefficient;
    const double tanPhi = std::tan(t.phi);
    const double tanBeta = std::tan(t.beta);
    const double tanAlpha = std::tan(t.alpha);
    const double tanBetaLessPhi = std::tan(t.beta - t.phi);
    return unitWeight * x *
           (k0 * x * tanPhi * std::sin(t.beta) / (tanBetaLessPhi * std::cos(t.alpha)) +
            tanBeta / tanBetaLessPhi * (width + x * tanBeta * tanAlpha) +
            k0 * x * tanBeta * (tanPhi * std::sin(t.beta) - tanAlpha) - t.ka * width);
}

double flowResistance(const FrictionTerms& t, double unitWeight, double x, double width)
{
    const double tanBeta = std::tan(t.beta);
    return t.ka * width * unitWeight * x * (std::pow(tanBeta, 8) - 1) +
           kRestCoefficient * width * unitWeight * x * std::tan(t.phi) * std::pow(tanBeta, 4);
}

double coulombPassive(double phi, double delta)
{
    const double root = 1 - std::sqrt(std::sin(phi + delta) * std::sin(phi) / std::cos(delta));
    return std::cos(phi) * std::cos(phi) / (std::cos(delta) * root * root);
}

namespace {

class SandCurves : public FrictionCurves {
public:
    using FrictionCurves::FrictionCurves;

    void prepareDepth(int curve, double x) override
    {
        phi_ = profile_.friction(x);
        gamma_ = profile_.averageUnitWeight(x);
        if (noFriction(phi_))
            stopForLayer(layer_, "THE FRICTION ANGLE OF A SAND MUST BE GREATER THAN ZERO");
        if (!(gamma_ > 0))
            stopForLayer(layer_, "THE EFFECTIVE UNIT WEIGHT MUST BE GREATER THAN ZERO FOR THE P-Y CURVES OF A SAND");
        terms_ = frictionTerms(phi_, kSandPi);
        setMultipliers(x);
        p0_ = generation_.excavationStress() * terms_.ka * b_;
        if (p0_ < kSmallestOffset)
            p0_ = 0;
        if (curve == 0 && layerIndex_ > 0)
            equivalentDepth_ =
                frictionEquivalentDepth(generation_.resistanceAbove(layerIndex_), terms_, gamma_, b_, x, 100, false, 0);
    }

    SideCurve side(CurveSide side, double z) override
    {
        const double x = layerIndex_ == 0 ? z : (z - layer_.xTop) + equivalentDepth_;
        const double es = layer_.modulus * x;
        const double pst = wedgeResistance(terms_, gamma_, x, b_);
        const double psd = flowResistance(terms_, gamma_, x, b_);
        double ps = std::min(pst, psd);
        if (profile_.continuousWall())
            ps = b_ * coulombPassive(phi_, phi_ / 2) * gamma_ * z;
        const double a = sandA(z / b_);
        const double bFactor = sandB(z / b_);
        const double pu = a * ps;
        if (side == CurveSide::Excavation)
            ultimateAtExcavation_ = pu;
        const SidePoints points = parabolicPoints(reeseCurve(es, pu, bFactor * ps, b_, x, false), false);

        SideCurve curve = sideWith({{"DEPTH BELOW GS", ParameterUnit::Length, z},
                                    {"DIAM", ParameterUnit::Length, b_},
                                    {"PHI", ParameterUnit::Degrees, degrees(phi_)},
                                    {"GAMMA AVG", ParameterUnit::UnitWeight, gamma_},
                                    {"A", ParameterUnit::None, a},
                                    {"B", ParameterUnit::None, bFactor},
                                    {"PCT", ParameterUnit::ForcePerLength, pst},
                                    {"PCD", ParameterUnit::ForcePerLength, psd}});
        for (int i = 0; i < kPointsPerSide; ++i)
            curve.points[i] = transformedPoint(side, points[i].y, points[i].p, pMultiplier_, yMultiplier_, p0_);
        return curve;
    }
};

class SiltCurves : public FrictionCurves {
public:
    using FrictionCurves::FrictionCurves;

    void prepareDepth(int curve, double x) override
    {
        phi_ = profile_.friction(x);
        if (noFriction(phi_))
            throw RunStop("     WARNING-------The Angle of the slope can not\n"
                          "     be greater than the internal\n"
                          "     friction angle of the sand.",
                          true);
        if (!(layer_.modulus > 0))
            stopForLayer(layer_, "THE MODULUS K MUST BE GREATER THAN ZERO FOR THE P-Y CURVES OF A SILT");
        c_ = profile_.strength(x);
        gamma_ = profile_.averageUnitWeight(x);
        terms_ = frictionTerms(phi_, kSiltPi);
        setMultipliers(x);
        p0_ = generation_.excavationStress() * terms_.ka * b_ - 2 * c_ * std::sqrt(terms_.ka) * b_;
        if (p0_ < kSmallestOffset)
            p0_ = 0;
        if (curve == 0)
            equivalentDepth_ =
                frictionEquivalentDepth(generation_.resistanceAbove(layerIndex_), terms_, gamma_, b_, x, 50, true, c_);
    }

    SideCurve side(CurveSide side, double z) override
    {
        const double x = (z - layer_.xTop) + equivalentDepth_;
        const double es = layer_.modulus * x;
        double ps = std::min(wedgeResistance(terms_, gamma_, x, b_), flowResistance(terms_, gamma_, x, b_));
        const double n = c_ > 0 ? 3 + gamma_ * x / c_ + 0.5 * x / b_ : 0.0;
        double pc = c_ * std::min(n, 9.0) * b_;
        if (profile_.continuousWall()) {
            ps = b_ * coulombPassive(phi_, kSiltWallFriction) * gamma_ * z;
            pc = (2 * c_ + gamma_ * z) * b_;
        }
        const double a = sandA(x / b_);
        const double bFactor = sandB(x / b_);
        const double pu = a * ps;
        if (side == CurveSide::Excavation)
            ultimateAtExcavation_ = pu;
        const SidePoints points = siltPoints(reeseCurve(es, pu, 1.5 * ps + pc, b_, x, true), x);

        SideCurve curve = sideWith({{"DEPTH", ParameterUnit::Length, z},
                                    {"DIAM", ParameterUnit::Length, b_},
                                    {"PHI", ParameterUnit::Degrees, degrees(phi_)},
                                    {"GAMMA AVG", ParameterUnit::UnitWeight, gamma_},
                                    {"A", ParameterUnit::None, a},
                                    {"B", ParameterUnit::None, bFactor},
                                    {"Puc", ParameterUnit::ForcePerLength, pc},
                                    {"Pu\xED", ParameterUnit::ForcePerLength, ps}});
        for (int i = 0; i < kPointsPerSide; ++i)
            curve.points[i] = transformedPoint(side, points[i].y, points[i].p, pMultiplier_, yMultiplier_, p0_);
        return curve;
    }

private:
    double c_ = 0;
};

}  // namespace

void generateSand(PyGeneration& generation, int layerIndex)
{
    const PyLayer& layer = generation.profile().layers()[static_cast<std::size_t>(layerIndex)];
    if (!(layer.modulus > 0))
        stopForLayer(layer, "THE MODULUS K MUST BE GREATER THAN ZERO FOR THE P-Y CURVES OF A SAND");
    SandCurves curves(generation, layerIndex);
    generation.generateLayer(layerIndex, curves);
}

void generateSilt(PyGeneration& generation, int layerIndex)
{
    SiltCurves curves(generation, layerIndex);
    generation.generateLayer(layerIndex, curves);
}

}  // namespace truvex
