/*
 * Computes lateral earth-pressure coefficients from friction angles in degrees: Rankine, Coulomb
 * and a lower-bound passive value. Two entry points pick one of these by the method named in a
 * CoefficientChoice, and the passive one derives the wall friction angle from the choice's ratio.
 */
#include "truvex/design/coefficients.h"

#include "earth_pressure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace truvex::design {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// One formula serves both sides, with only the sign before the root changing. For phi 30 and delta
// 0 the root is 0.5, so active gives 0.75/1.5² = 1/3 and passive gives 0.75/0.5² = 3, the Rankine
// values.
double coulomb(double phiDegrees, double deltaDegrees, double sign)
{
    const double phi = radians(phiDegrees);
    const double delta = radians(deltaDegrees);
    const double root = std::sqrt(std::max(0.0, std::sin(phi + delta) * std::sin(phi) / std::cos(delta)));
    const double cosPhi = std::cos(phi);
    return cosPhi * cosPhi / (std::cos(delta) * std::pow(1.0 + sign * root, 2));
}

}  // namespace

double rankineActive(double phiDegrees)
{
    return std::pow(std::tan(radians(45.0 - phiDegrees / 2.0)), 2);
}

double rankinePassive(double phiDegrees)
{
    return std::pow(std::tan(radians(45.0 + phiDegrees / 2.0)), 2);
}

double coulombActive(double phiDegrees, double deltaDegrees) { return coulomb(phiDegrees, deltaDegrees, +1.0); }

double coulombPassive(double phiDegrees, double deltaDegrees) { return coulomb(phiDegrees, deltaDegrees, -1.0); }

double lowerBoundPassive(double phiDegrees, double deltaDegrees)
{
    // Zero or negative friction returns 1, which also keeps sinPhi from being a zero divisor
    // below.
    if (phiDegrees <= 0)
        return 1.0;
    const double phi = radians(phiDegrees);
    // Wall friction is held between 0 and phi, so sinDelta/sinPhi stays at most 1. With phi 30 and
    // delta 0 the result is 1/0.5 × 1.5 × 1 = 3.
    const double delta = radians(std::clamp(deltaDegrees, 0.0, phiDegrees));
    const double sinPhi = std::sin(phi);
    const double sinDelta = std::sin(delta);
    const double twoTheta = std::asin(std::min(1.0, sinDelta / sinPhi)) + delta;
    const double root = std::sqrt(std::max(0.0, sinPhi * sinPhi - sinDelta * sinDelta));
    return std::cos(delta) / (1.0 - sinPhi) * (std::cos(delta) + root) * std::exp(twoTheta * std::tan(phi));
}

double activeCoefficient(const CoefficientChoice& choice, double phiDegrees)
{
    if (choice.active == ActiveMethod::Generated)
        return truvex::activeCoefficient(phiDegrees, choice.backfillSlope);
    return rankineActive(phiDegrees);
}

double passiveCoefficient(const CoefficientChoice& choice, double phiDegrees)
{
    // A ratio of 0.5 with phi 30 gives delta 15 degrees; the Rankine branch ignores delta.
    const double delta = std::clamp(choice.wallFrictionRatio, 0.0, 1.0) * phiDegrees;
    switch (choice.passive) {
    case PassiveMethod::Coulomb:
        return coulombPassive(phiDegrees, delta);
    case PassiveMethod::LowerBound:
        return lowerBoundPassive(phiDegrees, delta);
    case PassiveMethod::Rankine:
        break;
    }
    return rankinePassive(phiDegrees);
}

}  // namespace truvex::design
