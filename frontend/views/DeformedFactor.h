// The deformed-shape factor's up-down steps, without the dialog.
#pragma once

namespace truvex {

// The factor one step up or down along 1-2-3-...-9 per decade (9 up gives
// 10, 1 down gives 0.9); a factor that is not positive, or not a number,
// becomes 1.
double StepDeformedFactor(double factor, bool up);

}  // namespace truvex
