// Embedment of a sheet-pile wall by limit equilibrium, solved numerically on
// the layered pressure diagram (USS Steel Sheet Piling Design Manual, 1984;
// Das, Principles of Foundation Engineering, sheet-pile walls).
//
// Cantilever: the net-pressure method. Down to the reversal depth R the wall
// takes the net pressure of the active retained side against the passive
// excavation side; below R it rotates into the retained soil, and the net
// pressure turns linearly from its value at R to the reversed net pressure
// at the toe (retained side passive, excavation side active). The toe
// depth and R follow from horizontal force and moment equilibrium
// together; for a uniform sand this is the textbook's quartic, for a clay
// below the excavation its quadratic.
//
// Anchored: free earth support. The toe depth follows from the moment
// about the anchor, the anchor force from the horizontal force. With
// several anchor levels the upper levels take the net pressure above the
// lowest level by tributary width (half-way to the neighbouring levels),
// and the lowest level with the embedment follow from free earth support
// about it: a statically determinate simplification of the continuous
// wall.
//
// Both searches bracket the toe depth by stepping down from the excavation
// level and close the bracket by bisection; the reversal depth of a trial
// toe is bracketed between the excavation level and the toe. No result is
// ever NaN: a profile without equilibrium within the search depth is a
// result with a plain message.
#pragma once

#include "truvex/design/coefficients.h"
#include "truvex/design/pressure_diagram.h"
#include "truvex/design/safety_format.h"

#include <string>
#include <vector>

namespace truvex::design {

struct WallDesignRequest {
    DesignProfile profile;
    std::vector<double> anchorDepths;   // none: a cantilever; depths from the top, above the excavation level
    CoefficientChoice coefficients;
    SafetyFormat safety = passiveFactorFormat();
    double searchDepth = 0;             // deepest embedment looked at below the excavation level; 0: ten times H
};

enum class DesignStatus {
    Found,           // equilibrium found; the values hold
    NoEquilibrium,   // no equilibrium; the message says why
    InvalidInput,    // the request cannot be designed with; the message says why
};

struct EmbedmentResult {
    DesignStatus status = DesignStatus::InvalidInput;
    std::string message;                // empty when found
    std::string safetyFormat;           // the format's name
    bool cantilever = true;
    double theoreticalEmbedment = 0;    // below the excavation level, in equilibrium with the format's factors
    double designEmbedment = 0;         // with the format's increase of embedment
    double reversalDepth = 0;           // cantilever: from the top, where the pressure starts to turn
    double zeroShearDepth = 0;          // from the top, where the bending moment is largest
    double maximumMoment = 0;           // its magnitude, per unit length of wall
    std::vector<double> anchorForces;   // horizontal, per unit length of wall, top level first
    double forceResidual = 0;           // horizontal force left at the solution
    double momentResidual = 0;          // moment left (about the toe, or the lowest anchor)
    std::vector<std::string> notes;
};

// The embedment a wall needs in the request's safety format.
EmbedmentResult requiredEmbedment(const WallDesignRequest& request);

struct SafetyResult {
    DesignStatus status = DesignStatus::InvalidInput;
    std::string message;
    std::string safetyFormat;
    std::string factorName;   // the format's governing factor
    double factor = 0;        // its value that just gives equilibrium at the given embedment
};

// The factor of safety of a given embedment below the excavation level, in
// the request's format: the value of the format's governing factor at
// which the wall of that length is just in equilibrium. Searched between
// kLowestFactor and kHighestFactor; a wall in equilibrium even at the
// highest gives that value with a message saying it is at least so much.
inline constexpr double kLowestFactor = 0.1;
inline constexpr double kHighestFactor = 20.0;
SafetyResult safetyOfEmbedment(const WallDesignRequest& request, double embedment);

// The factor found is the highest searched, so only a lower bound: the
// wall stays in equilibrium beyond it.
inline bool factorIsLowerBound(const SafetyResult& result)
{
    return result.status == DesignStatus::Found && result.factor >= kHighestFactor * (1 - 1e-9);
}

}  // namespace truvex::design
