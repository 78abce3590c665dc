// The report sections of the p-y curve generation, printed from its
// values: the soil layers and strength data, the reduction factors, and
// every curve with its parameters and points.
#pragma once

#include "py_profile.h"
#include "text_output.h"

namespace truvex {

// Prints what the generation built; then ends the run with its stop, if it
// has one.
void writePyCurveSections(TextOutput& report, const GeneratedPyCurves& generated);

}  // namespace truvex
