#include "plot_workbooks.h"

#include "export/WorkbookExport.h"
#include "export/WorkbookLayout.h"
#include "plot_pictures.h"

namespace truvex {

FileOutcome writeResultWorkbook(const std::filesystem::path& plotFile, const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / plotFile.filename().replace_extension(".xlsx");
    TResultGraphs graphs;
    readResultGraphs(plotFile, folder, graphs);
    // Another run may write the same name at the same time: the one that
    // comes second is told so, and nothing is written over.
    const std::vector<const TGraphPlot*> graphsToWrite = DrawableExportGraphs(graphs);
    ExportWorkbook(graphsToWrite, file, TExistingFile::Keep);
    return {plotFile.string() + ": workbook " + file.string() + " with " + std::to_string(graphsToWrite.size()) +
                (graphsToWrite.size() == 1 ? " graph" : " graphs"),
            true};
}

}  // namespace truvex
