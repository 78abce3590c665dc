// The input of one case: its records read from the project file, and the
// earth pressure and p-y curves generated where the case asks for them, in
// the order of the file, so that the report's echo and the generation's
// sections follow each other as the file has them and an input error stops
// the case where it stands. The reading only reads; the generation runs
// here, between its stages.
#pragma once

#include "free_format.h"
#include "model.h"
#include "text_output.h"

#include <filesystem>
#include <optional>

namespace truvex {

// Everything after record 2, once the case header has been printed.
// `scratchFolder` receives the scratch files of the generated tables
// (none without it); `notes` (the run-notes file) receives the
// generation's warnings when given, and standard error those it shows when
// `console` is set.
void readCase(FreeFormatReader& in, TextOutput& report, TextOutput& plot, CaseModel& model,
              std::optional<std::filesystem::path> scratchFolder = ".", TextOutput* notes = nullptr,
              bool console = true);

}  // namespace truvex
