#include "plot_workbooks.h"

#include "export/WorkbookExport.h"
#include "export/WorkbookLayout.h"
#include "plot_pictures.h"

namespace truvex {

WorkbookOutcome WriteResultWorkbook(const std::filesystem::path& plotFile, const std::filesystem::path& folder)
{
    const std::string name = plotFile.string();
    const std::filesystem::path file = folder / plotFile.filename().replace_extension(".xlsx");
    try {
        TResultGraphs graphs;
        if (const std::optional<std::string> message = ReadResultGraphs(plotFile, folder, graphs))
            return {name + ": " + *message, false};
        // Another run may write the same name at the same time: the one that
        // comes second is told so, and nothing is written over.
        const std::vector<const TGraphPlot*> graphsToWrite = DrawableExportGraphs(graphs);
        ExportWorkbook(graphsToWrite, file, TExistingFile::Keep);
        return {name + ": workbook " + file.string() + " with " + std::to_string(graphsToWrite.size()) +
                    (graphsToWrite.size() == 1 ? " graph" : " graphs"),
                true};
    } catch (const std::exception& error) {
        return {name + ": " + error.what(), false};
    }
}

}  // namespace truvex
