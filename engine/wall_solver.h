// Beam-column solution of one case by iteration on the p-y curves:
// five-diagonal finite-difference equations, forward recursion with the
// special conditions of specified deflections and slopes, back substitution,
// soil springs linearised on the curves, and moment-EI re-evaluation.
#pragma once

#include "truvex/engine.h"

#include "model.h"

#include <array>
#include <vector>

namespace truvex {

// The solution's rows are the results handed to the caller.
using StationResult = StationResults;
using TiebackResult = TiebackResults;

// What one iteration leaves for the iteration monitor: whether a deflection
// fell off its curve, how many stations have not closed, and the
// deflections of stations 1 to 5.
struct IterationRecord {
    int iteration = 0;
    bool offCurve = false;
    int stationsNotClosed = 0;
    std::array<double, 5> deflections{};
};

struct Solution {
    int iterations = 0;
    // Set when an iteration gave deflections that are not finite numbers:
    // the iterations stop there, and there are no station results.
    bool notFinite = false;
    bool offCurve = false;
    int stationsBeyondMaxDeflection = 0;
    int stationsNotClosed = 0;
    std::vector<StationResult> stations;   // stations 0 .. n+1
    std::vector<TiebackResult> tiebacks;
    std::vector<IterationRecord> iterationRecords;   // every iteration with finite deflections
};

// True when the iterations ended on finite deflections and every result of
// the solution is a finite number.
bool isFinite(const Solution& solution);

// Deflections carried from one case to the next: the moment-EI evaluation
// of a case starts from the deflections its predecessor left.
struct SolverState {
    StationTable deflections;
};

// Solves the case in `model` (whose EI table the moment-EI ranges update)
// and leaves the final deflections in `state`. Throws RunStop when a p-y
// range runs upwards.
Solution solveWall(CaseModel& model, SolverState& state);

}  // namespace truvex
