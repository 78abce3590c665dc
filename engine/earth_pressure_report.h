// The report sections of the earth-pressure generation, printed from its
// values: the wall, surcharge and soil information, the effective
// overburden, the coefficients, the layer resultants of earth and water
// pressure, and the warnings.
#pragma once

#include "earth_pressure.h"
#include "model.h"
#include "text_output.h"

namespace truvex {

// Prints the sections the generation reached; the backfill-slope warning
// also goes to `notes` when given, and the negative net active pressure to
// standard error when `console` is set. Then ends the run with the
// generation's stop, if it has one.
void writeEarthPressureSections(TextOutput& report, TextOutput* notes, bool console, const CaseModel& model,
                                const GeneratedEarthPressure& generated);

}  // namespace truvex
