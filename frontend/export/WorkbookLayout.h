// Where the exported workbook puts things: column letters, the names of the
// sheets, the Legend sheet's header, the axis titles and the chart series'
// cell ranges. The writer and the tests share these.
#pragma once

#include "results/PltData.h"

#include <array>
#include <string>
#include <vector>

namespace truvex {

// The graphs the export offers, in list order: p-y curves, deflection,
// shear, moment, net reaction, earth pressure, earth pressure combined.
constexpr int kExportGraphCount = 7;
std::array<TGraphPlot*, kExportGraphCount> ExportGraphs(TResultGraphs& graphs);
// Those of them that can be drawn (a first curve of more than one point), in
// list order: what a scripted export writes.
std::vector<const TGraphPlot*> DrawableExportGraphs(TResultGraphs& graphs);

// Column letters of a column number: 1 "A" .. 26 "Z", 27 "AA" .. 702 "ZZ".
// Raises std::out_of_range outside 1..702.
constexpr int kMaxExcelCol = 702;
std::string GetExcelCol(int column);

// A graph's data sheet holds two columns per curve, so at most this many
// curves fit the lettered columns; a chart takes at most 255 series.
constexpr int kMaxExportCurves = 255;

std::string DataSheetName(int k);   // "Page_k"
std::string ChartSheetName(int k);  // "Plot_k"

// The Legend sheet: header texts of columns B to F in row 2, and the status
// of a graph whose sheets are all written.
inline constexpr std::array<const char*, 5> kLegendHeader = {
    "     N    ",
    "                             Plot Name                             ",
    "  Sheet Name  ",
    "  Chart Name  ",
    "          Status          ",
};
inline constexpr const char* kStatusComplete = "Complete";
inline constexpr const char* kGoToLegend = "Go to Legend Page";

// The data sheet's rows (1-based as the spreadsheet counts them).
constexpr int kCurveNameRow = 4;
constexpr int kFirstPointRow = 6;

// The x and y titles: caption and unit names, as the graph window draws them.
std::string ExportXTitle(const TGraphPlot& graph);
std::string ExportYTitle(const TGraphPlot& graph);

// The cells of curve c (from 1) of a data sheet with `points` rows of
// points: "=Page_1!$A$6:$A$54" for X, the next column for Y.
struct TSeriesRanges {
    std::string XValues;
    std::string Values;
};
TSeriesRanges SeriesRanges(const std::string& sheet, int curve, int points);

// The workbook's default name: the project's file name with ".xlsx".
std::string DefaultWorkbookName(const std::string& projectFileName);

}  // namespace truvex
