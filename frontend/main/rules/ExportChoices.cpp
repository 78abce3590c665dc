/*
 * Builds the export dialog's list of graphs and answers its questions about that list. Each graph
 * that ExportGraphs offers is paired with its governing menu command by position, so
 * kGoverningEntries must follow ExportGraphs' order. An entry starts checked exactly when its
 * command is enabled. CheckedGraphs later matches entries to graphs by the same position.
 */
#include "ExportChoices.h"

#include "export/WorkbookLayout.h"

#include <algorithm>
#include <array>

namespace truvex {

namespace {

// In the order of ExportGraphs.
constexpr std::array<Command, kExportGraphCount> kGoverningEntries = {
    Command::GraphPY,       Command::GraphDeflection, Command::GraphShear,           Command::GraphMoment,
    Command::GraphReaction, Command::GraphPressure,   Command::GraphPressureCombined};

}  // namespace

// at() throws std::out_of_range for a position outside 0 to kExportGraphCount - 1, instead of
// reading past the array.
Command GetMenuPt(int position) { return kGoverningEntries.at(static_cast<std::size_t>(position)); }

std::vector<TExportEntry> ExportListEntries(TResultGraphs& graphs, const TCommandStates& menu)
{
    std::vector<TExportEntry> entries;
    int position = 0;
    for (const TGraphPlot* graph : ExportGraphs(graphs)) {
        // position advances once per graph, so the i-th graph always reads the i-th command. For
        // example, the third graph reads GraphShear.
        const bool enabled = menu[GetMenuPt(position++)].enabled;
        entries.push_back({graph->Caption, enabled, enabled});
    }
    return entries;
}

void CheckEnabledEntries(std::vector<TExportEntry>& entries, bool checked)
{
    // Disabled entries are left as they are, so checking all never turns on a graph whose command
    // is off.
    for (TExportEntry& entry : entries)
        if (entry.Enabled)
            entry.Checked = checked;
}

int GetNPlots(const std::vector<TExportEntry>& entries)
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const TExportEntry& entry) { return entry.Checked; }));
}

bool CheckGenerateBtn(const std::vector<TExportEntry>& entries) { return GetNPlots(entries) > 0; }

std::vector<const TGraphPlot*> CheckedGraphs(TResultGraphs& graphs, const std::vector<TExportEntry>& entries)
{
    const auto offered = ExportGraphs(graphs);
    std::vector<const TGraphPlot*> checked;
    // The loop is bounded by both sizes, so a list built from other graphs cannot index past
    // either. Enabled is tested again, so a disabled entry is never exported even if it is
    // checked.
    for (std::size_t i = 0; i < entries.size() && i < offered.size(); ++i)
        if (entries[i].Checked && entries[i].Enabled)
            checked.push_back(offered[i]);
    return checked;
}

}  // namespace truvex
