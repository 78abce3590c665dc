// What the design check window shows of a wall's design, without widgets:
// the verdict, the embedment of every designed case, every check of every
// analysed case as a row, the warnings and the two graphs, all as texts in
// the units and digits of the design report. A value that does not exist
// never reaches a cell as a number: the cell says "—" and why.
#pragma once

#include "results/PltData.h"
#include "truvex/design/wall_design.h"

#include <cmath>
#include <string>
#include <vector>

namespace truvex {

enum class TCheckVerdict { Pass, Fail, NotChecked };

// One designed case of the embedment table.
struct TEmbedmentRow {
    std::string Case;            // "Case 1", "Stage 3"
    std::string Title;           // with the case's title
    std::string Method;
    std::string Theoretical;     // embedments below the excavation level
    std::string Design;
    std::string Provided;
    std::string Safety;          // the provided embedment's governing factor of safety, and the one asked for
    std::string AnchorForces;    // per unit length, top level first
    std::string MaximumMoment;
    std::string Verdict;
    TCheckVerdict State = TCheckVerdict::NotChecked;
};

// One check of one analysed case.
struct TCheckRow {
    std::string Case;
    std::string Check;           // "Bending", "Shear", "Deflection", "Tieback 1"...
    std::string Demand;
    std::string Resistance;      // the resistance, capacity or limit
    std::string Utilisation;     // two decimals, or "—"
    std::string Verdict;
    std::string Units;
    double UtilisationValue = NAN;   // for the bar; NaN when not checked
    TCheckVerdict State = TCheckVerdict::NotChecked;
};

struct TDesignCheck {
    std::string Verdict;          // "The wall passes", ...
    TCheckVerdict State = TCheckVerdict::Fail;
    std::string Basis;            // the safety format, its factors and the passive coefficient
    std::string EmbedmentUnits;   // what the embedment table's values are in
    std::string CheckUnits;
    std::vector<TEmbedmentRow> Embedments;
    std::vector<TCheckRow> Checks;
    std::vector<std::string> Warnings;   // the design's (what was not checked is in the verdict)
    std::string AnalysisMessage;
};

TDesignCheck DesignCheckOf(const design::WallDesign& design);

// The tables' columns: headings and a row's cells in that order.
std::vector<std::string> EmbedmentHeadings();
std::vector<std::string> EmbedmentCells(const TEmbedmentRow& row);
std::vector<std::string> CheckHeadings();
std::vector<std::string> CheckCells(const TCheckRow& row);
inline constexpr int kUtilisationColumn = 4;

// The net pressure at the embedment in equilibrium of every designed case
// that has one, against depth, in the design's units.
void FillNetPressureGraph(TGraphPlot& graph, const design::WallDesign& design);

// The bending moment envelope over the analysed cases (one line when they
// agree) against depth, with ±M_Rd as vertical lines when a section is
// checked; moments per wall unit in the analysis' units, depth in the
// design's.
void FillMomentGraph(TGraphPlot& graph, const design::WallDesign& design);

// The file a report is saved to: the name as chosen, with the extension of
// the chosen filter ("HTML report (*.html)", "PDF report (*.pdf)") added
// when it has neither report extension.
std::string ReportFileName(const std::string& chosen, const std::string& filter);
// A report file's format by its extension: true for PDF.
bool IsPdfReport(const std::string& fileName);

}  // namespace truvex
