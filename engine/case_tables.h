// The earth pressure and p-y curve tables taken into the model of a case,
// between the generation and the solution: the generated tables through
// their scratch files, the user's pressure table with its surcharges, and
// the pressure as loads on the stations.
//
// A run with a working folder writes the scratch files there and reads them
// back, as the desktop program's runs always have; with no working folder
// no file is written and the tables are taken as they are, or through the
// same text in memory where a value would not come back from the text
// unchanged.
#pragma once

#include "earth_pressure.h"
#include "model.h"
#include "py_profile.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace truvex {

// The generated earth pressure (options 2 and 3) as loads per unit length
// of wall in model.pressure: the width for earth pressure down to the
// excavation level, the width for soil resistance below it.
void takeGeneratedPressure(CaseModel& model, const GeneratedEarthPressure& generated,
                           const std::optional<std::filesystem::path>& scratchFolder);

// The surcharge part of the user's pressure table (option 1) from the
// surcharge rows of the soil data, when there are any.
void addUserPressureSurcharges(CaseModel& model);

// Turns the pressure table into loads on the stations down to
// `deepestDepth`, by linear interpolation between the points.
void addPressureLoads(CaseModel& model, double deepestDepth);

// Stops the run when the tables hold anything beyond station n.
void checkNoDataBeyondEnd(const CaseModel& model);

// The generated p-y curves (option 2) with the user's, through the curve
// file: the user curves' stations as read back, and every generated curve
// appended to model.curves and to `plotCurves` (which holds the user
// curves, in the order of `userCurves`).
void takeGeneratedPyCurves(CaseModel& model, const std::vector<UserPyCurve>& userCurves,
                           const std::vector<GeneratedPyCurve>& generated,
                           const std::optional<std::filesystem::path>& scratchFolder,
                           std::vector<PlotCurve>& plotCurves);

}  // namespace truvex
