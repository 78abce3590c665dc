// Safety formats of a limit-equilibrium wall design: how the margin against
// failure is put into the calculation, chosen by value and reported by name.
//
// - factor on passive resistance (USS Steel Sheet Piling Design Manual,
//   1984; Das): the passive pressure's coefficient and cohesion term are
//   divided by F (Kp/F, 2c/F);
// - factored strength (EN 1997-1, design approach 1, combination 2):
//   tan φ′ and c′ divided by 1.25, cu by 1.4, variable actions (the
//   surcharge) times 1.3, on both sides of the wall;
// - increased embedment (USS practice): the embedment in equilibrium with
//   no factor, increased by 20 to 40 %;
// - user-defined factors: any combination of the above.
#pragma once

#include <string>

namespace truvex::design {

// The factors that enter the pressure diagram. 1 everywhere is the
// theoretical limit equilibrium.
struct SafetyFactors {
    double passive = 1;        // divides the passive pressure's soil terms
    double tanPhi = 1;         // divides tan φ′ of every drained layer
    double cohesion = 1;       // divides c′ of every drained layer
    double undrained = 1;      // divides cu of every undrained layer
    double surcharge = 1;      // multiplies the uniform surcharge
    double embedmentIncrease = 0;   // fraction added to the embedment in equilibrium
};

struct SafetyFormat {
    enum class Kind { PassiveFactor, FactoredStrength, EmbedmentIncrease, UserDefined };
    Kind kind = Kind::PassiveFactor;
    SafetyFactors factors;

    // The format's name, as a report prints it.
    std::string name() const;
    // The one factor that measures the margin of a given embedment in this
    // format, by name: the factor on passive resistance (also for the
    // user-defined format, its other factors held), the factor on tan φ′
    // and c′ (cu in proportion), or the ratio of the embedment to the one
    // in equilibrium.
    std::string governingFactorName() const;
    double governingFactor() const;
    // The factors with the governing factor set to `value`.
    SafetyFactors withGoverningFactor(double value) const;
};

SafetyFormat passiveFactorFormat(double factor = 1.5);
SafetyFormat factoredStrengthFormat();
SafetyFormat embedmentIncreaseFormat(double increase = 0.3);
SafetyFormat userDefinedFormat(const SafetyFactors& factors);

}  // namespace truvex::design
