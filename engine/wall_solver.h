// Beam-column solution of one case by iteration on the p-y curves:
// five-diagonal finite-difference equations, forward recursion with the
// special conditions of specified deflections and slopes, back substitution,
// soil springs linearised on the curves, and moment-EI re-evaluation.
#pragma once

#include "truvex/engine.h"

#include "model.h"
#include "text_output.h"

#include <vector>

namespace truvex {

// The solution's rows are the results handed to the caller.
using StationResult = StationResults;
using TiebackResult = TiebackResults;

struct Solution {
    int iterations = 0;
    bool offCurve = false;
    int stationsBeyondMaxDeflection = 0;
    int stationsNotClosed = 0;
    std::vector<StationResult> stations;   // stations 0 .. n+1
    std::vector<TiebackResult> tiebacks;
};

// True when every result of the solution is a finite number.
bool isFinite(const Solution& solution);

// Deflections carried from one case to the next: the moment-EI evaluation
// of a case starts from the deflections its predecessor left.
struct SolverState {
    StationTable deflections;
};

// Solves the case in `model` (whose EI table the moment-EI ranges update),
// writes the iteration monitor to `notes`, and leaves the final deflections
// in `state`. Throws RunStop when a p-y range runs upwards.
Solution solveWall(CaseModel& model, SolverState& state, TextOutput& notes);

}  // namespace truvex
