// Every command of the main window's menus and tool bar, with the state
// rule that says which of them is enabled, checked or shown for a project.
// The window only copies these states onto its actions.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace truvex {

enum class Command {
    // File
    FileNew, FileOpen, FileSave, FileSaveAs, FileExit,
    // Data
    DataTitle, DataWallProperties, DataWallConfiguration,
    DataSoilLayers, DataSoilLayersMenu, DataSoilShortTerm, DataSoilLongTerm,
    DataDistPressure, DataDistPressureMenu, DataDistShortTerm, DataDistLongTerm,
    DataSurcharge, DataConcentratedLoads, DataTiebacks, DataRestraints, DataPYModification, DataExternalPY,
    DataSprings, DataMomentEI, DataDesignSettings,
    // Options
    UnitsEnglish, UnitsSI, UnitsOther,
    EarthPressureUser, EarthPressureTriangular, EarthPressureTrapezoidal,
    GeneratePYCurves,
    ApplyConcentratedLoads, ApplyTiebacks, ApplyRestraints, ApplyExternalPY, ApplyLateralSprings,
    ApplyPYModification, ApplySurcharge, ApplyMomentEI,
    LongTermAnalysis, StagedConstruction, TextEditorOption,
    // Stage Construction (the stage items double as the tool bar's stage buttons)
    StageMenu, Stage1, Stage2, Stage3, Stage4, Stage5, StageUpdate, StageCopyPrevious,
    // Computation
    RunAnalysis, DesignCheck, EditInput, EditRunNotes, EditOutput, ViewWallGeometry, View3D,
    // Graphics (the single graphs double as the tool bar's graph buttons)
    GraphPY, GraphDeflection, GraphMoment, GraphShear, GraphReaction, GraphDMS, GraphPressure,
    GraphPressureCombined, ExportPlots,
    // Show 3DView and the 3D tools of the tool bar
    Show3DMenu, ToolPanning, ToolZoomWindow, ToolZooming, ToolRotating, ToolZoomIn, ToolZoomOut, ToolRestartView,
    ToolDeformedShape,
    // Window, Help
    WindowCascade, WindowArrangeIcons,
    HelpContents, HelpUsersManual, HelpTechnicalManual, HelpAbout, HelpCheckUpdates,
    // Tool buttons without a menu item of their own
    ToolSoilLayers, ToolStageOption, ToolViewOutput, ToolSoilProfile,
    Count
};

inline constexpr std::size_t CommandCount = static_cast<std::size_t>(Command::Count);

// The 3D view's mouse-mode buttons, in the order of View3DMouseMode.
inline constexpr std::array<Command, 4> MouseModeCommands = {Command::ToolPanning, Command::ToolZoomWindow,
                                                             Command::ToolZooming, Command::ToolRotating};

// The stage command of stage 1 to 5.
Command StageCommand(int stage);

struct ItemState {
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    // What a disabled command lacks, as its tip says it; empty: the usual tip.
    std::string_view missing;
    bool operator==(const ItemState&) const = default;
};

// What the rules look at: the project's switches, its stage bookkeeping,
// which of its files exist and what the result graphs hold.
struct TProjectState {
    int Units = 1;
    int EarthPressureChoice = 2;
    int GeneratePYCurves = 1;
    int EarthPressureGenerated = 0;
    bool ApplyConcentratedLoads = false;
    bool ApplyTiebacks = false;
    bool ApplyRestraints = false;
    bool ApplyExternalPY = false;
    bool ApplyLateralSprings = false;
    bool ApplyPYModification = false;
    bool ApplySurcharge = false;
    bool ApplyMomentEI = false;
    bool LongTermAnalysis = false;
    int StageCount = 1;
    int CurrentStage = 1;

    bool ProjectFileExists = false;
    bool RunNotesExist = false;  // ".tx5r"
    bool ReportExists = false;   // ".tx5o"
    bool PlotDataExists = false; // ".tx5p"
    bool ResultsLoaded = false;
    // A single graph can be shown: at least one curve whose first curve has
    // more than one point.
    bool PYDrawable = false;
    bool DeflectionDrawable = false;
    bool MomentDrawable = false;
    bool ShearDrawable = false;
    bool ReactionDrawable = false;
    bool PressureDrawable = false;

    bool View3DShown = false;
    // The 3D view's mouse mode: 0 panning, 1 zoom window, 2 zooming, 3 rotating.
    int View3DMouseMode = 0;
};

class TCommandStates {
public:
    ItemState& operator[](Command command) { return states_[static_cast<std::size_t>(command)]; }
    const ItemState& operator[](Command command) const { return states_[static_cast<std::size_t>(command)]; }

private:
    std::array<ItemState, CommandCount> states_{};
};

// The state of every menu item and tool button for a project.
TCommandStates EvaluateCommands(const TProjectState& state);

}  // namespace truvex
