/*
 * Computes the sheet names, axis titles and cell addresses that the workbook export shares with
 * its tests, starting from the fixed list of result graphs.
 */
#include "WorkbookLayout.h"

#include "results/AxisCaption.h"
#include "results/GraphPicture.h"

#include <filesystem>
#include <stdexcept>

namespace truvex {

std::array<TGraphPlot*, kExportGraphCount> ExportGraphs(TResultGraphs& graphs)
{
    // This order is the list order offered to the user, and the order in which the export numbers
    // Page_k and Plot_k.
    return {&graphs.pltPY, &graphs.pltDef, &graphs.pltShear, &graphs.pltMom,
            &graphs.pltSoil, &graphs.pltLD, &graphs.PltCombine};
}

std::vector<const TGraphPlot*> DrawableExportGraphs(TResultGraphs& graphs)
{
    std::vector<const TGraphPlot*> drawable;
    // Graphs that GraphHasCurves rejects are dropped without leaving gaps, so the numbering covers
    // only drawable graphs.
    for (const TGraphPlot* graph : ExportGraphs(graphs))
        if (GraphHasCurves(*graph))
            drawable.push_back(graph);
    return drawable;
}

std::string GetExcelCol(int column)
{
    if (column < 1 || column > kMaxExcelCol)
        throw std::out_of_range("column " + std::to_string(column) + " has no letters (1 to 702 have)");
    if (column <= 26)
        return std::string(1, char('A' + column - 1));
    // Two letters: 28 gives (27/26)-1 = 0, 'A', and 27%26 = 1, 'B', so "AB". 702 gives "ZZ".
    return {char('A' + (column - 1) / 26 - 1), char('A' + (column - 1) % 26)};
}

std::string DataSheetName(int k) { return "Page_" + std::to_string(k); }
std::string ChartSheetName(int k) { return "Plot_" + std::to_string(k); }

std::string ExportXTitle(const TGraphPlot& graph)
{
    return AxisCaptionText(graph.XCaption, graph.XUnits, graph.Units());
}

std::string ExportYTitle(const TGraphPlot& graph)
{
    return AxisCaptionText(graph.YCaption, graph.YUnits, graph.Units());
}

TSeriesRanges SeriesRanges(const std::string& sheet, int curve, int points)
{
    // The last row is 5 + points: 49 points end at row 54, so curve 1 gives "=Page_1!$A$6:$A$54"
    // for X and column B for Y.
    const std::string last = std::to_string(kFirstPointRow - 1 + points);
    const auto range = [&](int column) {
        const std::string letters = GetExcelCol(column);
        return "=" + sheet + "!$" + letters + "$" + std::to_string(kFirstPointRow) + ":$" + letters + "$" + last;
    };
    return {range(2 * curve - 1), range(2 * curve)};
}

std::string DefaultWorkbookName(const std::string& projectFileName)
{
    // replace_extension adds ".xlsx" when the name has no extension and replaces any existing one.
    return std::filesystem::path(projectFileName).replace_extension(".xlsx").string();
}

}  // namespace truvex
