/*
 * Works out the enabled, checked and shown flags of every menu item and tool button from one
 * snapshot of the project. EvaluateCommands starts from default item states (enabled, shown,
 * unchecked) and runs four passes over the snapshot, for data, options, stages and results, each
 * writing only the flags of its own commands. A command that no pass touches keeps the defaults,
 * which is why the File, Window and Help items are always available.
 */
#include "Commands.h"

#include <algorithm>

namespace truvex {

// Maps stage 1 to 5 onto Stage1 to Stage5 by offsetting from Stage1, which relies on the five
// stage commands being declared next to each other in order.
Command StageCommand(int stage)
{
    static_assert(static_cast<int>(Command::Stage5) - static_cast<int>(Command::Stage1) == 4);
    // Out-of-range stages are clamped rather than refused: stage 3 gives Stage1 + 2 = Stage3,
    // stage 0 gives Stage1, and stage 7 gives Stage5.
    return static_cast<Command>(static_cast<int>(Command::Stage1) + std::clamp(stage, 1, 5) - 1);
}

namespace {

void Enable(TCommandStates& states, Command command, bool enabled) { states[command].enabled = enabled; }
void Check(TCommandStates& states, Command command, bool checked) { states[command].checked = checked; }
void Show(TCommandStates& states, Command command, bool visible) { states[command].visible = visible; }

void EvaluateData(const TProjectState& s, TCommandStates& states)
{
    // The soil data is in use as soon as either the p-y curves or the earth pressure is generated;
    // both switches are ints tested for nonzero.
    const bool soilDataUsed = s.GeneratePYCurves != 0 || s.EarthPressureGenerated != 0;
    // Only a choice of exactly 1 enables the distributed-pressure items here.
    const bool userPressure = s.EarthPressureChoice == 1;
    // The long-term case has short- and long-term versions of the soil
    // layers and the distributed pressure; staged projects never have one.
    const bool caseItems = s.LongTermAnalysis && s.StageCount == 1;

    Enable(states, Command::DataWallConfiguration, soilDataUsed);
    // The plain soil-layers item and its submenu version are shown in turn: the submenu only in a
    // long-term analysis, the plain item otherwise. The distributed-pressure pair below follows
    // the same rule.
    Show(states, Command::DataSoilLayers, !s.LongTermAnalysis);
    Enable(states, Command::DataSoilLayers, soilDataUsed);
    Show(states, Command::DataSoilLayersMenu, s.LongTermAnalysis);
    Show(states, Command::DataDistPressure, !s.LongTermAnalysis);
    Enable(states, Command::DataDistPressure, userPressure);
    Show(states, Command::DataDistPressureMenu, s.LongTermAnalysis);
    Enable(states, Command::DataDistPressureMenu, userPressure);
    // The short- and long-term subitems are shown only under caseItems, so a staged project never
    // shows them even with the long-term switch set.
    for (Command item : {Command::DataSoilShortTerm, Command::DataSoilLongTerm, Command::DataDistShortTerm,
                         Command::DataDistLongTerm})
        Show(states, item, caseItems);

    Enable(states, Command::DataSurcharge, s.ApplySurcharge);
    Enable(states, Command::DataConcentratedLoads, s.ApplyConcentratedLoads);
    Enable(states, Command::DataTiebacks, s.ApplyTiebacks);
    Enable(states, Command::DataRestraints, s.ApplyRestraints);
    Enable(states, Command::DataPYModification, s.ApplyPYModification);
    Enable(states, Command::DataExternalPY, s.ApplyExternalPY);
    Enable(states, Command::DataSprings, s.ApplyLateralSprings);
    Enable(states, Command::DataMomentEI, s.ApplyMomentEI);

    // The soil-layers tool needs soil data in use and no long-term analysis.
    Enable(states, Command::ToolSoilLayers, soilDataUsed && !s.LongTermAnalysis);
}

void EvaluateOptions(const TProjectState& s, TCommandStates& states)
{
    // Units outside 1 to 3 leave all three unit items unchecked.
    Check(states, Command::UnitsEnglish, s.Units == 1);
    Check(states, Command::UnitsSI, s.Units == 2);
    Check(states, Command::UnitsOther, s.Units == 3);
    // A choice of 0 counts as the user-specified pressure.
    const int choice = s.EarthPressureChoice == 0 ? 1 : s.EarthPressureChoice;
    Check(states, Command::EarthPressureUser, choice == 1);
    Check(states, Command::EarthPressureTriangular, choice == 2);
    Check(states, Command::EarthPressureTrapezoidal, choice == 3);
    Check(states, Command::GeneratePYCurves, s.GeneratePYCurves == 1);
    Check(states, Command::ApplyConcentratedLoads, s.ApplyConcentratedLoads);
    Check(states, Command::ApplyTiebacks, s.ApplyTiebacks);
    Check(states, Command::ApplyRestraints, s.ApplyRestraints);
    Check(states, Command::ApplyExternalPY, s.ApplyExternalPY);
    Check(states, Command::ApplyLateralSprings, s.ApplyLateralSprings);
    Check(states, Command::ApplyPYModification, s.ApplyPYModification);
    Check(states, Command::ApplySurcharge, s.ApplySurcharge);
    Check(states, Command::ApplyMomentEI, s.ApplyMomentEI);
    // Long-term analysis and staged construction exclude each other.
    Enable(states, Command::LongTermAnalysis, s.StageCount == 1);
    Check(states, Command::LongTermAnalysis, s.LongTermAnalysis);
    // Together with the LongTermAnalysis rule above, this lets only one of the two modes be
    // switched on: a staged project cannot turn on long-term analysis, and a long-term project
    // cannot turn on staging.
    Enable(states, Command::StagedConstruction, !s.LongTermAnalysis);
    Check(states, Command::StagedConstruction, s.StageCount > 1);
    Enable(states, Command::ToolStageOption, !s.LongTermAnalysis);
}

void EvaluateStages(const TProjectState& s, TCommandStates& states)
{
    const bool staged = s.StageCount > 1;
    Show(states, Command::StageMenu, staged);
    // Every stage button is shown only in a staged project, is enabled up to StageCount, and is
    // checked for the current stage. With StageCount 3 and CurrentStage 2, Stage1 to Stage3 are
    // enabled, Stage4 and Stage5 are disabled, and Stage2 is checked.
    for (int stage = 1; stage <= 5; ++stage) {
        const Command item = StageCommand(stage);
        Show(states, item, staged);
        Enable(states, item, staged && s.StageCount >= stage);
        Check(states, item, s.CurrentStage == stage);
    }
    Enable(states, Command::StageUpdate, staged);
    // Copying from the previous stage needs one, so it is disabled on stage 1.
    Enable(states, Command::StageCopyPrevious, staged && s.CurrentStage > 1);
}

void EvaluateResults(const TProjectState& s, TCommandStates& states)
{
    Enable(states, Command::EditInput, s.ProjectFileExists);
    Enable(states, Command::EditRunNotes, s.RunNotesExist);
    Enable(states, Command::EditOutput, s.ReportExists);
    Enable(states, Command::ToolViewOutput, s.ReportExists);

    // The result views need the results loaded and the plot-data file present; each graph also
    // needs its own curves to be drawable.
    const bool results = s.ResultsLoaded && s.PlotDataExists;
    Enable(states, Command::ViewWallGeometry, results);
    Enable(states, Command::GraphPY, results && s.PYDrawable);
    Enable(states, Command::GraphDeflection, results && s.DeflectionDrawable);
    Enable(states, Command::GraphMoment, results && s.MomentDrawable);
    Enable(states, Command::GraphShear, results && s.ShearDrawable);
    Enable(states, Command::GraphReaction, results && s.ReactionDrawable);
    Enable(states, Command::GraphPressure, results && s.PressureDrawable);
    // The combined graph needs all three of its component graphs to be drawable.
    Enable(states, Command::GraphDMS, results && s.DeflectionDrawable && s.MomentDrawable && s.ShearDrawable);
    Enable(states, Command::GraphPressureCombined, results);
    Enable(states, Command::ExportPlots, results);
    Enable(states, Command::DesignCheck, results);
    // The reason text is set only when results are missing; a DesignCheck disabled for any other
    // cause shows the usual tip.
    if (!results)
        states[Command::DesignCheck].missing = "Run the analysis first: no results are loaded";

    for (Command item : {Command::Show3DMenu, Command::ToolPanning, Command::ToolZoomWindow, Command::ToolZooming,
                         Command::ToolRotating, Command::ToolZoomIn, Command::ToolZoomOut, Command::ToolRestartView,
                         Command::ToolDeformedShape})
        Show(states, item, s.View3DShown);
    // Exactly the button whose index equals View3DMouseMode is checked; a mode outside 0 to 3
    // checks none of them.
    for (std::size_t mode = 0; mode < MouseModeCommands.size(); ++mode)
        states[MouseModeCommands[mode]].checked = s.View3DMouseMode == static_cast<int>(mode);
    // The deformed-shape tool is shown with the 3D view, but enabled by the deflection graph
    // alone.
    Enable(states, Command::ToolDeformedShape, s.DeflectionDrawable);
}

}  // namespace

TCommandStates EvaluateCommands(const TProjectState& state)
{
    // A fresh table starts every command enabled, shown and unchecked.
    TCommandStates states;
    EvaluateData(state, states);
    EvaluateOptions(state, states);
    EvaluateStages(state, states);
    EvaluateResults(state, states);
    return states;
}

}  // namespace truvex
