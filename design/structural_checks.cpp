#include "truvex/design/structural_checks.h"

#include <cmath>

namespace truvex::design {

namespace {

bool usable(double value) { return std::isfinite(value) && value > 0; }

CheckResult cannotCheck(double action, std::string why)
{
    CheckResult result;
    result.action = std::isfinite(action) ? std::abs(action) : 0;
    result.verdict = "cannot be checked: " + std::move(why);
    return result;
}

CheckResult compare(double action, double resistance)
{
    if (!std::isfinite(action))
        return cannotCheck(action, "the action is not a number");
    if (!usable(resistance))
        return cannotCheck(action, "the resistance is not greater than zero");
    CheckResult result;
    result.action = std::abs(action);
    result.resistance = resistance;
    result.utilisation = result.action / resistance;
    result.passes = result.utilisation <= 1.0;
    result.verdict = result.passes ? "passes" : "fails";
    return result;
}

}  // namespace

CheckResult bendingCheck(double moment, const BendingSection& section)
{
    if (section.sectionClass == SectionClass::Four)
        return cannotCheck(moment, "a class 4 section needs its effective modulus");
    if (!usable(section.betaB) || section.betaB > 1.0)
        return cannotCheck(moment, "beta_B must lie above 0 and not above 1");
    if (!usable(section.gammaM0))
        return cannotCheck(moment, "gamma_M0 must be greater than zero");
    const double modulus = section.sectionClass == SectionClass::Three ? section.elasticModulus : section.plasticModulus;
    return compare(moment, section.betaB * modulus * section.yieldStrength / section.gammaM0);
}

CheckResult allowableStressBendingCheck(double moment, double elasticModulus, double yieldStrength, double allowableFactor)
{
    // Stress against allowable stress is moment against allowable stress times modulus.
    if (!usable(allowableFactor))
        return cannotCheck(moment, "the allowable-stress factor must be greater than zero");
    return compare(moment, allowableFactor * yieldStrength * elasticModulus);
}

CheckResult shearCheck(double shear, double shearArea, double yieldStrength, double gammaM0)
{
    if (!usable(gammaM0))
        return cannotCheck(shear, "gamma_M0 must be greater than zero");
    return compare(shear, shearArea * yieldStrength / (std::sqrt(3.0) * gammaM0));
}

double deflectionLimitFromHeight(double freeHeight, double n) { return freeHeight / n; }

CheckResult deflectionCheck(double deflection, double limit) { return compare(deflection, limit); }

double tendonCapacity(int strands, double strandArea, double ultimateStrength, double factor)
{
    return strands * strandArea * ultimateStrength * factor;
}

CheckResult tiebackCheck(double force, double capacity) { return compare(force, capacity); }

}  // namespace truvex::design
