// The list of the "Export to Excel" dialog: the seven exportable graphs,
// each enabled and checked exactly when the Graphics menu entry that
// governs it is enabled, so a graph without results can be neither chosen
// nor exported. The dialog only shows and edits these entries.
#pragma once

#include "Commands.h"
#include "results/PltData.h"

#include <string>
#include <vector>

namespace truvex {

struct TExportEntry {
    std::string Caption;  // the graph's Caption
    bool Enabled = false;
    bool Checked = false;
};

// The graph of a list position (0 to 6) and the menu entry that governs it.
TGraphPlot* GetPlotPt(TResultGraphs& graphs, int position);
Command GetMenuPt(int position);

// The list as the dialog opens it.
std::vector<TExportEntry> ExportListEntries(TResultGraphs& graphs, const TCommandStates& menu);

// "Select All" (true) and "Unselect All" (false): every enabled entry.
void CheckEnabledEntries(std::vector<TExportEntry>& entries, bool checked);

// The number of checked entries; "Generate Excel File" needs one.
int GetNPlots(const std::vector<TExportEntry>& entries);
bool CheckGenerateBtn(const std::vector<TExportEntry>& entries);

// The graphs of the checked entries, in list order.
std::vector<const TGraphPlot*> CheckedGraphs(TResultGraphs& graphs, const std::vector<TExportEntry>& entries);

}  // namespace truvex
