// The layered pressure diagram of a wall design: the earth pressure of the
// retained side in the active state, the resistance of the excavation side
// in the passive state and the net water pressure, as piecewise-linear
// functions of depth, with their resultants and moments.
//
// Lateral pressures per unit length of wall, in the caller's consistent
// units (kN and m, or lb and ft ...); depths downward from the top of the
// retained soil, which is the top of the wall.
//
// Drained layers work in effective stress with c′ and φ′:
//   σa = Ka·σ′v − 2c′√Ka, σp = (Kp·σ′v + 2c′√Kp)/F;
// undrained layers with cu (φ = 0):
//   σa = σ′v − 2cu, σp = σ′v + 2cu/F,
// the same as the total-stress form σv − 2cu, σv + 2cu, since the pore
// pressure is added back as water pressure on each side. No side pulls:
// a negative σa is taken as zero, and a tension crack below the water
// table holds water, so the retained side never presses less than its
// water. F is the factor on passive resistance; the overburden term σ′v of
// an undrained layer is not factored, there being nothing to mobilise.
// The cohesion term 2c′√Kp is the Rankine one also when Kp includes wall
// friction.
#pragma once

#include "truvex/design/coefficients.h"
#include "truvex/design/safety_format.h"

#include <limits>
#include <string>
#include <vector>

namespace truvex::design {

inline constexpr double kNoWater = std::numeric_limits<double>::infinity();

// One soil layer. Layers follow each other from depth 0 without gaps; the
// last one continues below its bottom as deep as the design looks.
struct DesignLayer {
    double top = 0;
    double bottom = 0;
    double unitWeight = 0;            // γ, above the water table
    double submergedUnitWeight = 0;   // γ′ = γsat − γw, below it
    double cohesion = 0;              // c′ of a drained layer, cu of an undrained one
    double frictionAngle = 0;         // φ′ in degrees; not used when undrained
    bool undrained = false;           // a clay taken short-term, φ = 0
    double givenActiveCoefficient = 0;   // > 0: the retained side's Ka as given, without the cohesion term (Generated)
};

struct DesignProfile {
    std::vector<DesignLayer> layers;
    double excavationDepth = 0;           // H
    double waterDepthBehind = kNoWater;   // depth of the water table on the retained side
    double waterDepthFront = kNoWater;    // on the excavation side, from the same top; above H floods the excavation
    double waterUnitWeight = 0;           // γw
    double surcharge = 0;                 // uniform, on the retained surface (a variable action)
};

// Why a profile cannot be designed with, in plain words; empty when it can.
std::string profileProblem(const DesignProfile& profile);

// A pressure varying linearly over one interval of depth.
struct LinearPressure {
    double atTop = 0;
    double atBottom = 0;
    double at(double fraction) const { return atTop + (atBottom - atTop) * fraction; }
};

// One interval of depth over which every part of the diagram is linear.
struct PressureSegment {
    double top = 0;
    double bottom = 0;
    LinearPressure active;      // earth pressure of the retained side, ≥ 0
    LinearPressure passive;     // earth resistance of the excavation side, ≥ 0, zero above H
    LinearPressure netWater;    // water pressure of the retained side minus that of the excavation side
    double net(double fraction) const { return active.at(fraction) + netWater.at(fraction) - passive.at(fraction); }
};

// The earth pressures at one depth with both sides in either state, for
// the reversal of pressure near the toe of a cantilever.
struct PressuresAt {
    double retainedActive = 0;
    double retainedPassive = 0;
    double excavationActive = 0;     // zero above H
    double excavationPassive = 0;    // zero above H
    double netWater = 0;
};

class PressureDiagram {
public:
    // The diagram from the top down to `depthLimit`, with extra breaks (the
    // anchor levels) where the wall's shear jumps. A profile that
    // profileProblem refuses, or a limit not above zero, gives an empty
    // diagram: no segments, and zero pressures everywhere.
    PressureDiagram(const DesignProfile& profile, const CoefficientChoice& coefficients,
                    const SafetyFactors& factors, double depthLimit,
                    const std::vector<double>& extraBreaks = {});

    const std::vector<PressureSegment>& segments() const { return segments_; }
    double depthLimit() const { return depthLimit_; }

    // Net pressure (active + net water − passive) at depth z, taken from
    // the interval above z where it jumps.
    double netPressure(double z) const;
    // Both sides in both states at z, from the layer above z at a boundary.
    PressuresAt pressuresAt(double z) const;

    // ∫ p dz and ∫ p·(z − pivot) dz of the net pressure from a to b.
    double force(double a, double b) const;
    double moment(double a, double b, double pivot) const;
    // The net pressure from a to b as linear pieces, top down.
    struct Piece {
        double top = 0, bottom = 0, atTop = 0, atBottom = 0;
    };
    std::vector<Piece> pieces(double a, double b) const;

private:
    struct DesignStrength {
        double cohesion = 0;
        double ka = 0, kp = 0;             // level ground, both sides
        double retainedKa = 0;             // the retained side's active coefficient
        double retainedRootKa = 0;         // √Ka of its cohesion term, 0 for a given coefficient
        double modification = 1;           // times the retained side's active earth pressure
        bool undrained = false;
    };
    const DesignLayer& layerAbove(double z) const;
    DesignStrength strength(const DesignLayer& layer) const;
    double retainedEffectiveStress(double z) const;
    double excavationEffectiveStress(double z) const;
    double retainedWater(double z) const;
    double excavationWater(double z) const;
    double unclippedActive(const DesignLayer& layer, double z) const;
    double passiveAt(const DesignLayer& layer, double z) const;
    void addSegment(const DesignLayer& layer, double top, double bottom);

    DesignProfile profile_;
    CoefficientChoice coefficients_;
    SafetyFactors factors_;
    double depthLimit_ = 0;
    std::vector<PressureSegment> segments_;
};

}  // namespace truvex::design
