// truvex-run --sweep: one project analysed for every combination of swept
// values, each variant made by setting the values by name through the
// project library and analysed in memory, with one CSV row per run.
#pragma once

#include "project/ProjectCases.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace truvex {

extern const char* const kSweepUsage;

struct SweepAxis {
    TParameterRef parameter;   // its Name is the name given
    std::vector<double> values;
};

// "NAME=START:STOP:STEP"; throws CliError with the message.
SweepAxis parseSweep(const std::string& text);

// Sets the axes' values of one run in every case of `project` that has
// them; throws CliError when a value is beyond its limit, also one that
// depends on the model (a free height or a tieback below the tip of the
// wall), or when the project lacks the named value.
void setVariant(TProjectCases& project, const std::vector<SweepAxis>& axes, const std::vector<double>& values);

// Arguments after the program name, "--sweep" first. Exit status 0 when
// every run completed, 1 when some did not (their rows say why), 2 for a
// usage error or a bad sweep, with nothing written.
int sweepMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace truvex
