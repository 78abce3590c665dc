// The results of a solved case handed to the caller in memory, the same
// values the report and the plot-data file print.
#pragma once

#include "truvex/engine.h"

#include "model.h"
#include "report.h"
#include "wall_solver.h"

namespace truvex {

// A title case is taken as a single case; the run marks it short-term when
// its long-term case follows.
CaseResults caseResults(const CaseLine& caseLine, const CaseModel& model, const Solution& solution);

}  // namespace truvex
