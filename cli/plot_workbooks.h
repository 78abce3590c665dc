// Workbooks of the result graphs for truvex-run --xlsx: the plot data of a
// project read as the front end reads it, its drawable graphs exported as
// the desktop program's "Export Plots To Excel" writes them.
#pragma once

#include "cli_error.h"

#include <filesystem>

namespace truvex {

// Reads `plotFile` (".tx5p") and writes its graphs to `folder`, named after
// the plot file with ".xlsx". A workbook already there is not written over.
// Throws std::exception saying why when the workbook is not written.
FileOutcome writeResultWorkbook(const std::filesystem::path& plotFile, const std::filesystem::path& folder);

}  // namespace truvex
