// The result graphs written to a spreadsheet workbook (.xlsx): a "Legend"
// sheet that lists them with links, and per graph a data sheet with the
// points of its curves and a chart sheet that plots them.
#pragma once

#include "platform/AtomicOutputFile.h"
#include "results/PltData.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace truvex {

class EExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the graphs, in the order given, to `file`. The graphs are checked
// first (each needs curves with points, at most kMaxExportCurves curves);
// the workbook is then written beside the file under a temporary name and
// put in its place only when it is complete, so a failed export leaves any
// earlier file as it was. A workbook already there is replaced, or with
// TExistingFile::Keep left alone (also one that appears while writing).
// Nothing but a regular file is replaced: no folder, pipe or symbolic link.
// Raises EExportError naming the file or the graph.
void ExportWorkbook(const std::vector<const TGraphPlot*>& graphs, const std::filesystem::path& file,
                    TExistingFile existing = TExistingFile::Replace);

}  // namespace truvex
