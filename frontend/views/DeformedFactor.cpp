#include "DeformedFactor.h"

#include <cmath>

namespace truvex {

double StepDeformedFactor(double factor, bool up)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return 1;
    // Between 0.1 and 1 the steps are taken a decade higher.
    const bool scaled = factor > 0.1 && factor < 1;
    if (scaled)
        factor *= 10;
    const double logarithm = std::log10(factor);
    const double exponent = std::trunc(logarithm) - (logarithm < 0 ? 1 : 0);
    const double decade = std::pow(10.0, exponent);
    // The leading digit; the small allowance keeps 0.03 / 0.01 at 3.
    const double digit = std::floor(factor / decade + 1e-9);
    double result;
    if (up)
        result = (digit == 10 ? 20 : digit + 1) * decade;
    else
        result = (digit == 1 ? 0.9 : digit - 1) * decade;
    return scaled ? result / 10 : result;
}

}  // namespace truvex
