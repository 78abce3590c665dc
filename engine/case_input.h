// The input of one case, phase by phase: its records read, echoed in the
// report, the earth pressure and p-y curves generated where the case asks
// for them and their tables taken into the model, each phase's sections
// written in the order of the file. A stop in the reading ends the case
// where the file has it: after the echo of what was read before it, and
// after any generation whose records come before it.
#pragma once

#include "free_format.h"
#include "model.h"
#include "text_output.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace truvex {

// Where the phases of a case write, and what they may write.
struct CaseOutputs {
    TextOutput& report;
    TextOutput& plot;
    TextOutput* notes = nullptr;                          // the generation's warnings, when given
    std::optional<std::filesystem::path> scratchFolder = std::nullopt;   // none: no scratch file is written
    bool console = false;                                 // warnings also to standard error
};

// Everything after record 2 (read into `control`), once the case header
// has been printed: the model the solution takes.
std::unique_ptr<CaseModel> prepareCase(FreeFormatReader& in, const Control& control, const CaseOutputs& outputs);

}  // namespace truvex
