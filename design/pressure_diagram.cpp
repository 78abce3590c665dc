#include "truvex/design/pressure_diagram.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace truvex::design {

namespace {

// Depths closer than this (relative to the wall's scale) are one break.
constexpr double kBreakTolerance = 1e-9;

bool finiteAndNotNegative(double value) { return std::isfinite(value) && value >= 0; }

// The layer's bottom as the weight integration sees it: the last layer
// goes on below its own bottom.
double effectiveBottom(const std::vector<DesignLayer>& layers, std::size_t i)
{
    return i + 1 == layers.size() ? std::numeric_limits<double>::infinity() : layers[i].bottom;
}

// Effective weight of the soil from depth a to b with the water table at
// `water`: γ above it, γ′ below.
double effectiveWeight(const std::vector<DesignLayer>& layers, double a, double b, double water)
{
    double total = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const double top = std::max(a, layers[i].top);
        const double bottom = std::min(b, effectiveBottom(layers, i));
        if (bottom <= top)
            continue;
        const double dry = std::clamp(water, top, bottom) - top;
        total += layers[i].unitWeight * dry + layers[i].submergedUnitWeight * (bottom - top - dry);
    }
    return total;
}

double linearIntegral(double pa, double pb, double length) { return 0.5 * (pa + pb) * length; }

// ∫ p·z dz of a linear p from (za, pa) to (zb, pb); z measured from the pivot.
double linearFirstMoment(double za, double pa, double zb, double pb)
{
    return (zb - za) * (pa * (2 * za + zb) + pb * (za + 2 * zb)) / 6.0;
}

}  // namespace

std::string profileProblem(const DesignProfile& profile)
{
    if (profile.layers.empty())
        return "The soil profile has no layers.";
    double expectedTop = 0;
    for (std::size_t i = 0; i < profile.layers.size(); ++i) {
        const DesignLayer& layer = profile.layers[i];
        const std::string which = "Layer " + std::to_string(i + 1);
        if (!std::isfinite(layer.top) || std::abs(layer.top - expectedTop) > kBreakTolerance * std::max(1.0, expectedTop))
            return which + " does not start where the layer above it ends (the first at depth 0).";
        if (!std::isfinite(layer.bottom) || layer.bottom <= layer.top)
            return which + " has its bottom not below its top.";
        if (!finiteAndNotNegative(layer.unitWeight) || !finiteAndNotNegative(layer.submergedUnitWeight))
            return which + " has a unit weight that is negative or not a number.";
        if (!finiteAndNotNegative(layer.cohesion))
            return which + " has a cohesion that is negative or not a number.";
        if (!finiteAndNotNegative(layer.givenActiveCoefficient))
            return which + " has an earth pressure coefficient that is negative or not a number.";
        if (!layer.undrained && !(layer.frictionAngle >= 0 && layer.frictionAngle < 90))
            return which + " has a friction angle outside 0 to 90 degrees.";
        expectedTop = layer.bottom;
    }
    if (!std::isfinite(profile.excavationDepth) || profile.excavationDepth <= 0)
        return "The excavation depth must be greater than zero.";
    if (!(profile.waterDepthBehind >= 0) || !(profile.waterDepthFront >= 0))
        return "A water depth is negative or not a number.";
    if (!finiteAndNotNegative(profile.waterUnitWeight))
        return "The unit weight of water is negative or not a number.";
    if (!finiteAndNotNegative(profile.surcharge))
        return "The surcharge is negative or not a number.";
    return {};
}

PressureDiagram::PressureDiagram(const DesignProfile& profile, const CoefficientChoice& coefficients,
                                 const SafetyFactors& factors, double depthLimit,
                                 const std::vector<double>& extraBreaks)
    : profile_(profile), coefficients_(coefficients), factors_(factors), depthLimit_(depthLimit)
{
    if (!profileProblem(profile).empty() || !std::isfinite(depthLimit) || depthLimit <= 0)
        return;   // nothing to draw: an empty diagram
    std::vector<double> breaks{0.0, depthLimit, profile.excavationDepth, profile.waterDepthBehind, profile.waterDepthFront};
    for (const DesignLayer& layer : profile.layers)
        breaks.push_back(layer.bottom);
    breaks.insert(breaks.end(), extraBreaks.begin(), extraBreaks.end());
    std::erase_if(breaks, [&](double z) { return !(z >= 0 && z <= depthLimit); });
    std::sort(breaks.begin(), breaks.end());
    const double tolerance = kBreakTolerance * std::max(1.0, depthLimit);
    breaks.erase(std::unique(breaks.begin(), breaks.end(),
                             [&](double a, double b) { return b - a <= tolerance; }),
                 breaks.end());

    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double top = breaks[i];
        const double bottom = breaks[i + 1];
        const DesignLayer& layer = layerAbove(bottom);
        // The active pressure is cut off at zero: split where it crosses.
        const double at = unclippedActive(layer, top);
        const double ab = unclippedActive(layer, bottom);
        if ((at < 0) != (ab < 0) && at != ab) {
            const double crossing = top + (bottom - top) * at / (at - ab);
            if (crossing - top > tolerance && bottom - crossing > tolerance) {
                addSegment(layer, top, crossing);
                addSegment(layer, crossing, bottom);
                continue;
            }
        }
        addSegment(layer, top, bottom);
    }
}

const DesignLayer& PressureDiagram::layerAbove(double z) const
{
    for (const DesignLayer& layer : profile_.layers)
        if (z <= layer.bottom)
            return layer;
    return profile_.layers.back();
}

PressureDiagram::DesignStrength PressureDiagram::strength(const DesignLayer& layer) const
{
    DesignStrength design;
    design.undrained = layer.undrained;
    const bool generated = coefficients_.active == ActiveMethod::Generated;
    design.modification = generated ? coefficients_.modificationFactor : 1.0;
    if (layer.undrained) {
        design.cohesion = layer.cohesion / factors_.undrained;
        design.ka = 1;
        design.kp = 1;
    } else {
        const double phi = std::atan(std::tan(layer.frictionAngle * std::numbers::pi / 180.0) / factors_.tanPhi)
                           * 180.0 / std::numbers::pi;
        design.cohesion = layer.cohesion / factors_.cohesion;
        design.ka = rankineActive(phi);
        design.kp = passiveCoefficient(coefficients_, phi);
        design.retainedKa = activeCoefficient(coefficients_, phi);
    }
    if (generated && layer.givenActiveCoefficient > 0) {
        design.retainedKa = layer.givenActiveCoefficient;
        design.retainedRootKa = 0;
    } else {
        design.retainedKa = layer.undrained ? 1.0 : design.retainedKa;
        design.retainedRootKa = std::sqrt(design.retainedKa);
    }
    return design;
}

double PressureDiagram::retainedEffectiveStress(double z) const
{
    return profile_.surcharge * factors_.surcharge + effectiveWeight(profile_.layers, 0, z, profile_.waterDepthBehind);
}

double PressureDiagram::excavationEffectiveStress(double z) const
{
    return effectiveWeight(profile_.layers, profile_.excavationDepth, z, profile_.waterDepthFront);
}

double PressureDiagram::retainedWater(double z) const
{
    return profile_.waterUnitWeight * std::max(0.0, z - profile_.waterDepthBehind);
}

double PressureDiagram::excavationWater(double z) const
{
    return profile_.waterUnitWeight * std::max(0.0, z - profile_.waterDepthFront);
}

double PressureDiagram::unclippedActive(const DesignLayer& layer, double z) const
{
    const DesignStrength design = strength(layer);
    return design.modification
           * (design.retainedKa * retainedEffectiveStress(z) - 2 * design.cohesion * design.retainedRootKa);
}

double PressureDiagram::passiveAt(const DesignLayer& layer, double z) const
{
    if (z < profile_.excavationDepth)
        return 0;
    const DesignStrength design = strength(layer);
    const double cohesionTerm = 2 * design.cohesion * std::sqrt(design.kp) / factors_.passive;
    const double stress = excavationEffectiveStress(z);
    return (design.undrained ? stress : design.kp * stress / factors_.passive) + cohesionTerm;
}

void PressureDiagram::addSegment(const DesignLayer& layer, double top, double bottom)
{
    PressureSegment segment;
    segment.top = top;
    segment.bottom = bottom;
    segment.active = {std::max(0.0, unclippedActive(layer, top)), std::max(0.0, unclippedActive(layer, bottom))};
    // The excavation level is a break, so a segment lies wholly above or below it.
    const double middle = 0.5 * (top + bottom);
    if (middle > profile_.excavationDepth)
        segment.passive = {passiveAt(layer, top), passiveAt(layer, bottom)};
    segment.netWater = {retainedWater(top) - excavationWater(top), retainedWater(bottom) - excavationWater(bottom)};
    segments_.push_back(segment);
}

double PressureDiagram::netPressure(double z) const
{
    for (const PressureSegment& segment : segments_)
        if (z <= segment.bottom)
            return segment.net(segment.bottom > segment.top ? (z - segment.top) / (segment.bottom - segment.top) : 0.0);
    return segments_.empty() ? 0.0 : segments_.back().net(1.0);
}

PressuresAt PressureDiagram::pressuresAt(double z) const
{
    if (segments_.empty())
        return {};
    const DesignLayer& layer = layerAbove(z);
    const DesignStrength design = strength(layer);
    PressuresAt result;
    result.retainedActive = std::max(0.0, unclippedActive(layer, z));
    const double retainedStress = retainedEffectiveStress(z);
    result.retainedPassive = (design.undrained ? retainedStress : design.kp * retainedStress / factors_.passive)
                             + 2 * design.cohesion * std::sqrt(design.kp) / factors_.passive;
    if (z >= profile_.excavationDepth) {
        const double stress = excavationEffectiveStress(z);
        result.excavationActive = std::max(0.0, design.ka * stress - 2 * design.cohesion * std::sqrt(design.ka));
        result.excavationPassive = passiveAt(layer, z);
    }
    result.netWater = retainedWater(z) - excavationWater(z);
    return result;
}

double PressureDiagram::force(double a, double b) const
{
    double total = 0;
    for (const Piece& piece : pieces(a, b))
        total += linearIntegral(piece.atTop, piece.atBottom, piece.bottom - piece.top);
    return total;
}

std::vector<PressureDiagram::Piece> PressureDiagram::pieces(double a, double b) const
{
    std::vector<Piece> result;
    for (const PressureSegment& segment : segments_) {
        const double top = std::max(a, segment.top);
        const double bottom = std::min(b, segment.bottom);
        if (bottom <= top)
            continue;
        const double length = segment.bottom - segment.top;
        result.push_back({top, bottom, segment.net((top - segment.top) / length), segment.net((bottom - segment.top) / length)});
    }
    return result;
}

double PressureDiagram::moment(double a, double b, double pivot) const
{
    double total = 0;
    for (const Piece& piece : pieces(a, b))
        total += linearFirstMoment(piece.top - pivot, piece.atTop, piece.bottom - pivot, piece.atBottom);
    return total;
}

}  // namespace truvex::design
