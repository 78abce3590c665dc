// The report's echo of a case's input and the plot-data sections of its
// earth pressure and p-y curves, printed from the values read (model_input)
// and taken (case_tables). A reading that stopped is echoed as far as it
// read.
#pragma once

#include "model.h"
#include "model_input.h"
#include "text_output.h"

#include <vector>

namespace truvex {

// The control parameters, the increments, the restraints, the stiffness
// and load table and the user's earth pressure table.
void writeInputEcho(TextOutput& report, const CaseInput& input);

// The points of the generated earth pressure that the report and the plot
// data show: every point when there are at most 50 (and always in the
// other unit system), otherwise every sixth (English) or fourth (SI) point
// and the last one.
std::vector<PressurePoint> shownGeneratedPressure(const CaseModel& model);

// The generated earth pressure as taken into the model (loads per unit
// length), its shown points in the report and the plot data alike.
void writeGeneratedPressure(TextOutput& report, TextOutput& plot, const CaseModel& model);

// The user's p-y curves with their points times their multipliers.
void writeUserCurveEcho(TextOutput& report, const CaseInput& input);

}  // namespace truvex
