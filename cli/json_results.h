// --json: every case's results of a run as a JSON document beside the
// report, and the one-line summary of the project.
#pragma once

#include "truvex/engine.h"

#include <filesystem>
#include <string>

namespace truvex {

// The JSON file of a project: its name with the extension ".json".
std::filesystem::path jsonFileFor(const std::filesystem::path& projectFile);

// The whole document, indented, ending in a newline.
std::string resultsJson(const std::filesystem::path& projectFile, const RunSummary& summary);

// Writes the document through a temporary file renamed into place, so that
// the file is whole or as it was before; a link or a special file in its
// place is left alone and refused. Temporary files of killed runs beside it
// go first. Throws std::runtime_error saying why the file could not be
// written.
void writeResultsJson(const std::filesystem::path& projectFile, const RunSummary& summary);

// "3 cases, 41 iterations, closed; deflection ... at ...; moment ...";
// a run that did not complete starts with "stopped: MESSAGE; " and reports
// closure only when it solved a case.
std::string summaryText(const RunSummary& summary);

}  // namespace truvex
