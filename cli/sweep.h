// truvex-run --sweep: one project analysed for every combination of swept
// values, each variant made by editing the project's text in memory and
// analysed in a scratch folder, with one CSV row per run.
#pragma once

#include "project_text.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace truvex {

extern const char* const kSweepUsage;

// What a sweep name changes.
enum class SweepTarget {
    Increments,         // the increment count, the increment length kept
    IncrementLength,
    FreeHeight,
    Surcharge,          // the uniform surcharge
    LayerFriction,      // layerK.phi
    LayerStrength,      // layerK.c
    TiebackPrestress,
    TiebackDepth,
    StiffnessEi,        // stiffnessK.ei
};

struct SweepAxis {
    std::string name;
    SweepTarget target = SweepTarget::Increments;
    std::size_t index = 0;   // K - 1 for the numbered names
    bool top = true;         // layer values: the top row, the bottom row or both
    bool bottom = true;
    std::vector<double> values;
};

// "NAME=START:STOP:STEP"; throws std::invalid_argument with the message.
SweepAxis parseSweep(const std::string& text);

// The project text with the axes' values of one run applied to every case
// that has the value; throws std::invalid_argument when the variant is
// outside a limit that depends on the model (a free height or a tieback
// below the tip of the wall) or the project lacks the named value.
ProjectText sweepVariant(const ProjectText& project, const std::vector<SweepAxis>& axes,
                         const std::vector<double>& values);

// Arguments after the program name, "--sweep" first. Exit status 0 when
// every run completed, 1 when some did not (their rows say why), 2 for a
// usage error or a bad sweep, with nothing written.
int sweepMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace truvex
