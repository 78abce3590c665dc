#include "plot_workbooks.h"

#include "export/WorkbookExport.h"
#include "export/WorkbookLayout.h"
#include "plot_pictures.h"

#include <system_error>

namespace truvex {

WorkbookOutcome WriteResultWorkbook(const std::filesystem::path& plotFile, const std::filesystem::path& folder)
{
    const std::string name = plotFile.string();
    const std::filesystem::path file = folder / plotFile.filename().replace_extension(".xlsx");
    try {
        TResultGraphs graphs;
        if (const std::optional<std::string> message = ReadResultGraphs(plotFile, folder, graphs))
            return {name + ": " + *message, false};
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(file, error)))
            return {name + ": " + file.string() + " exists already; not written over", false};
        const std::vector<const TGraphPlot*> graphsToWrite = DrawableExportGraphs(graphs);
        ExportWorkbook(graphsToWrite, file);
        return {name + ": workbook " + file.string() + " with " + std::to_string(graphsToWrite.size()) +
                    (graphsToWrite.size() == 1 ? " graph" : " graphs"),
                true};
    } catch (const std::exception& error) {
        return {name + ": " + error.what(), false};
    }
}

}  // namespace truvex
