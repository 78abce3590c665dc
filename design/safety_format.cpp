#include "truvex/design/safety_format.h"

namespace truvex::design {

namespace {

// EN 1997-1, Annex A, sets M2 and A2.
constexpr double kTanPhiFactor = 1.25;
constexpr double kCohesionFactor = 1.25;
constexpr double kUndrainedFactor = 1.4;
constexpr double kVariableActionFactor = 1.3;

}  // namespace

std::string SafetyFormat::name() const
{
    switch (kind) {
    case Kind::PassiveFactor:
        return "factor on passive resistance";
    case Kind::FactoredStrength:
        return "factored strength (EN 1997-1 DA1 combination 2)";
    case Kind::EmbedmentIncrease:
        return "increased embedment";
    case Kind::UserDefined:
        break;
    }
    return "user-defined factors";
}

std::string SafetyFormat::governingFactorName() const
{
    switch (kind) {
    case Kind::FactoredStrength:
        return "factor on tan phi' and c'";
    case Kind::EmbedmentIncrease:
        return "ratio of embedment to the embedment in equilibrium";
    case Kind::PassiveFactor:
    case Kind::UserDefined:
        break;
    }
    return "factor on passive resistance";
}

double SafetyFormat::governingFactor() const
{
    switch (kind) {
    case Kind::FactoredStrength:
        return factors.tanPhi;
    case Kind::EmbedmentIncrease:
        return 1.0 + factors.embedmentIncrease;
    case Kind::PassiveFactor:
    case Kind::UserDefined:
        break;
    }
    return factors.passive;
}

SafetyFactors SafetyFormat::withGoverningFactor(double value) const
{
    SafetyFactors result = factors;
    switch (kind) {
    case Kind::FactoredStrength:
        // c′ goes with tan φ′, cu keeps its ratio to them.
        result.undrained = factors.undrained * value / factors.tanPhi;
        result.tanPhi = value;
        result.cohesion = value;
        break;
    case Kind::EmbedmentIncrease:
        result.embedmentIncrease = value - 1.0;
        break;
    case Kind::PassiveFactor:
    case Kind::UserDefined:
        result.passive = value;
        break;
    }
    return result;
}

SafetyFormat passiveFactorFormat(double factor)
{
    SafetyFormat format{SafetyFormat::Kind::PassiveFactor, {}};
    format.factors.passive = factor;
    return format;
}

SafetyFormat factoredStrengthFormat()
{
    SafetyFormat format{SafetyFormat::Kind::FactoredStrength, {}};
    format.factors.tanPhi = kTanPhiFactor;
    format.factors.cohesion = kCohesionFactor;
    format.factors.undrained = kUndrainedFactor;
    format.factors.surcharge = kVariableActionFactor;
    return format;
}

SafetyFormat embedmentIncreaseFormat(double increase)
{
    SafetyFormat format{SafetyFormat::Kind::EmbedmentIncrease, {}};
    format.factors.embedmentIncrease = increase;
    return format;
}

SafetyFormat userDefinedFormat(const SafetyFactors& factors)
{
    return SafetyFormat{SafetyFormat::Kind::UserDefined, factors};
}

}  // namespace truvex::design
