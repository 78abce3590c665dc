// Generation of p-y curves from the soil layers (p-y option 2): the
// generated curves that the case takes into its model (case_tables, through
// the curve file "SOILDATA" of scratch_files when the run has a working
// folder), with the values the report prints about them (py_report).
//
// Each soil layer that reaches below the excavation level becomes a p-y
// layer with five curve depths (py_soil_profile); the generator of its soil
// type (py_clay, py_sand_silt, py_rock) builds a 17-point curve for the
// excavation side and one for the backfill side at every depth, through the
// curve loop they share (py_curve).
#pragma once

#include "model.h"
#include "py_curve.h"
#include "py_soil_profile.h"
#include "run_stop.h"

#include <optional>
#include <vector>

namespace truvex {

// A user curve handed on through the curve file: its station and its points
// with the curve's own multipliers applied (p per unit length of wall).
struct UserPyCurve {
    int station = 0;
    std::vector<CurvePoint> points;
};

// The generation of a case: the curves for the curve table and what the
// report prints about them. A stop ends it with the curves built so far.
struct GeneratedPyCurves {
    std::optional<PyProfile> profile;      // once the soil can give curves at all
    std::vector<GeneratedPyCurve> curves;
    std::vector<PrintedPyCurve> printed;   // the same curves with their report values
    std::optional<RunStop> stop;
};

// Runs the whole generation for the case. `userCurves` only tell whether
// there is anything to hand on at all. A stop code or soil data no curve
// can be built from end it with its stop (py_report prints what was built,
// then the stop ends the run).
GeneratedPyCurves generatePyCurves(const CaseModel& model, const std::vector<UserPyCurve>& userCurves);

}  // namespace truvex
