/*
 * Builds and edits the entry list of the export dialog. Each of the seven list positions pairs a
 * graph from ExportGraphs with the menu command that governs it in kGoverningEntries.
 * ExportListEntries makes the list once, copying each command's enabled state into both Enabled
 * and Checked. CheckEnabledEntries, GetNPlots and CheckGenerateBtn then work on that list, and
 * CheckedGraphs maps it back to graphs by position.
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

TGraphPlot* GetPlotPt(TResultGraphs& graphs, int position)
{
    // at() throws std::out_of_range for a position outside the graphs, as GetMenuPt does for one
    // outside kGoverningEntries.
    return ExportGraphs(graphs).at(static_cast<std::size_t>(position));
}

Command GetMenuPt(int position) { return kGoverningEntries.at(static_cast<std::size_t>(position)); }

std::vector<TExportEntry> ExportListEntries(TResultGraphs& graphs, const TCommandStates& menu)
{
    std::vector<TExportEntry> entries;
    for (int position = 0; position < kExportGraphCount; ++position) {
        // A disabled command gives an entry that is both disabled and unchecked, so Select All
        // cannot check it later.
        const bool enabled = menu[GetMenuPt(position)].enabled;
        entries.push_back({GetPlotPt(graphs, position)->Caption, enabled, enabled});
    }
    return entries;
}

void CheckEnabledEntries(std::vector<TExportEntry>& entries, bool checked)
{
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
    std::vector<const TGraphPlot*> checked;
    // A list of another length is cut to the shorter of the two lengths. An entry that is checked
    // but disabled is skipped.
    const int count = std::min(static_cast<int>(entries.size()), kExportGraphCount);
    for (int position = 0; position < count; ++position)
        if (entries[std::size_t(position)].Checked && entries[std::size_t(position)].Enabled)
            checked.push_back(GetPlotPt(graphs, position));
    return checked;
}

}  // namespace truvex
