// The run-notes file: per case the iteration monitor, one line for each
// iteration of the wall solution.
#pragma once

#include "text_output.h"
#include "wall_solver.h"

#include <vector>

namespace truvex {

void writeIterationMonitor(TextOutput& notes, const std::vector<IterationRecord>& records);

}  // namespace truvex
