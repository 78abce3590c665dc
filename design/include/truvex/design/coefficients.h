// Earth-pressure coefficients for wall design: the ratio of the horizontal
// to the vertical effective stress on a vertical wall with a level ground
// surface. Angles in degrees.
#pragma once

namespace truvex::design {

// Rankine (1857), smooth wall: Ka = tan²(45° − φ/2), Kp = tan²(45° + φ/2).
double rankineActive(double phiDegrees);
double rankinePassive(double phiDegrees);

// Coulomb (1776) with wall friction δ, planar wedge, as tabulated in Das,
// Principles of Foundation Engineering:
//   K = cos²φ / (cos δ · (1 ± √(sin(φ + δ)·sin φ / cos δ))²),
// + for the active, − for the passive coefficient. The passive value
// overestimates the resistance as δ grows (a planar wedge is not the
// critical mechanism); it is offered for comparison with older designs.
double coulombActive(double phiDegrees, double deltaDegrees);
double coulombPassive(double phiDegrees, double deltaDegrees);

// Lower-bound passive coefficient with wall friction, Lancellotta (2002),
// Géotechnique 52(8):
//   Kp = [cos δ / (1 − sin φ)]·[cos δ + √(sin²φ − sin²δ)]·exp(2θ tan φ),
//   2θ = arcsin(sin δ / sin φ) + δ.
// δ = 0 gives the Rankine value. δ is held to at most φ.
double lowerBoundPassive(double phiDegrees, double deltaDegrees);

// How the passive coefficient is worked out when the wall has friction.
enum class PassiveMethod { Rankine, Coulomb, LowerBound };

// How the active coefficient of the retained side is worked out: Rankine
// for level ground, or as the engine generates its active pressure
// (Rankine for a backfill sloping at β when 0 < |β| < φ, the level-ground
// value otherwise; a coefficient given for a layer in place of it, without
// the cohesion term; the whole active earth pressure times the
// modification factor).
enum class ActiveMethod { Rankine, Generated };

// The coefficients a design uses for a soil of friction angle φ (already
// factored where the safety format factors strength), with the wall
// friction given as the ratio δ/φ.
struct CoefficientChoice {
    ActiveMethod active = ActiveMethod::Rankine;
    PassiveMethod passive = PassiveMethod::Rankine;
    double wallFrictionRatio = 0;     // δ/φ on the passive side, 0 to 1
    double backfillSlope = 0;         // β in degrees, Generated only
    double modificationFactor = 1;    // times the active earth pressure, Generated only
};

// The retained side's active coefficient. The excavation side, whose
// ground is level, takes rankineActive.
double activeCoefficient(const CoefficientChoice& choice, double phiDegrees);
double passiveCoefficient(const CoefficientChoice& choice, double phiDegrees);

}  // namespace truvex::design
