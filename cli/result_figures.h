// The figures that sum up a run: what the one-line summary of --json and a
// row of a --sweep table report.
#pragma once

#include "truvex/engine.h"

#include <string>
#include <vector>

namespace truvex {

// An extreme value on the wall (stations 0 to n), signed, with where it is.
struct Extreme {
    double value = 0;
    double depth = 0;
    int caseNumber = 0;
};

struct ResultFigures {
    int cases = 0;
    int iterations = 0;          // all cases together
    bool closed = false;         // every case closed; false when no case was solved
    double headDeflection = 0;   // at the top of the wall, last case
    Extreme deflection;          // largest in size over all cases
    Extreme moment;
    Extreme shear;
    std::vector<double> tiebackForces;   // per tieback, the largest force per tieback over all cases
    ResultUnits units;           // of the last case
};

ResultFigures resultFigures(const RunSummary& summary);

// How the run ended: "completed", or "stopped: " (input error) or
// "failed: " (file error) with the engine's message.
std::string runOutcomeText(const RunSummary& summary);

// Numbers as the summaries print them: four significant digits, exponent
// form, C locale.
std::string shortNumber(double value);

}  // namespace truvex
