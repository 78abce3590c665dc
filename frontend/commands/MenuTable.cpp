/*
 * Builds the main menu and tool bar tables from small value helpers, so each entry states only its
 * kind, command, caption, shortcut and radio group. MainMenus returns the menus in menu bar order.
 * Within one menu, a SubmenuStart and the next SubmenuEnd bracket a submenu's items, while
 * RecentFiles and WindowList entries mark where the window inserts lists of its own. ToolButtons
 * returns the buttons in bar order, with an entry whose command is Count standing for a separator.
 * Both functions build new vectors on each call, so a caller that changes one changes only its
 * copy.
 */
#include "MenuTable.h"

namespace truvex {

namespace {

using C = Command;

// A plain command: not checkable and in no radio group. Without a shortcut argument the shortcut
// is empty.
TMenuEntry Item(C command, const char* caption, const char* shortcut = "")
{
    return {EntryKind::Item, command, caption, shortcut};
}
// A check item on its own: checkable, with group 0, so it excludes no other item.
TMenuEntry Toggle(C command, const char* caption) { return {EntryKind::Item, command, caption, "", 0, true}; }
// A checkable item tied by its group number to every other Radio item with that number.
TMenuEntry Radio(C command, const char* caption, int group) { return {EntryKind::Item, command, caption, "", group, true}; }
// Separator and SubmenuEnd set only the kind; the command stays Count and the caption empty.
TMenuEntry Separator() { return {EntryKind::Separator}; }
// Opens a submenu. Its command defaults to Count, a submenu without a state of its own; the Data
// menu passes DataSoilLayersMenu and DataDistPressureMenu instead.
TMenuEntry Submenu(const char* caption, C command = C::Count) { return {EntryKind::SubmenuStart, command, caption}; }
TMenuEntry SubmenuEnd() { return {EntryKind::SubmenuEnd}; }

// Numbered from 0, so NoGroup matches a radioGroup of 0, meaning no group. UnitGroup,
// EarthPressureGroup and StageGroup are 1, 2 and 3, and each Radio call uses one of these three.
enum RadioGroups { NoGroup, UnitGroup, EarthPressureGroup, StageGroup };

}  // namespace

// Each braced definition is a title, a command and an entry list. The Data menu has both a plain
// item and a submenu titled "&Soil Layer Data", and likewise for "&Distributed Active Earth
// Pressure"; the item and the submenu carry different commands. Radio items of one group sit
// together: the three units and the three earth-pressure choices each in their own submenu, and
// the five stages at the head of the Stage Construction menu.
std::vector<TMenuDefinition> MainMenus()
{
    // Entries are listed in display order. The File menu's RecentFiles entry sits between the
    // separator after Save As and Exit, and the Window menu's WindowList entry comes last. Menus
    // whose command is Count have no state of their own; Stage Construction and Show 3DView carry
    // StageMenu and Show3DMenu instead. Shortcuts are given only on File items.
    return {
        {"&File", C::Count,
         {Item(C::FileNew, "&New", "Ctrl+N"), Item(C::FileOpen, "&Open...", "Ctrl+O"),
          Item(C::FileSave, "&Save", "Ctrl+S"), Item(C::FileSaveAs, "Save &As...", "Ctrl+Shift+S"), Separator(),
          {EntryKind::RecentFiles}, Item(C::FileExit, "E&xit", "Ctrl+Q")}},
        {"Da&ta", C::Count,
         {Item(C::DataTitle, "&Title"), Item(C::DataWallProperties, "Wall &Properties"),
          Item(C::DataWallConfiguration, "&Wall Configuration"), Item(C::DataSoilLayers, "&Soil Layer Data"),
          Submenu("&Soil Layer Data", C::DataSoilLayersMenu), Item(C::DataSoilShortTerm, "Short-Term"),
          Item(C::DataSoilLongTerm, "Long-Term"), SubmenuEnd(),
          Item(C::DataDistPressure, "&Distributed Active Earth Pressure"),
          Submenu("&Distributed Active Earth Pressure", C::DataDistPressureMenu),
          Item(C::DataDistShortTerm, "Short-Term"), Item(C::DataDistLongTerm, "Long-Term"), SubmenuEnd(),
          Separator(), Item(C::DataSurcharge, "&Additional Surcharge Loads"),
          Item(C::DataConcentratedLoads, "&Concentrated Loads on the Wall"),
          Item(C::DataTiebacks, "Tieback (Ground Anchor) Data"),
          Item(C::DataRestraints, "&Boundary Condition on Deflection or Slope"),
          Item(C::DataPYModification, "Modification &Factors for p-y Curves"),
          Item(C::DataExternalPY, "Sets of &External p-y Curves"),
          Item(C::DataSprings, "&Lateral Springs and Rotational Restraints"),
          Item(C::DataMomentEI, "Sets of Nonlinear Moment vs EI Curves"), Separator(),
          Item(C::DataDesignSettings, "Desi&gn Settings...")}},
        {"&Options", C::Count,
         {Submenu("&Units"), Radio(C::UnitsEnglish, "&English Units (lbs, in)", UnitGroup),
          Radio(C::UnitsSI, "&SI Units (kN, m)", UnitGroup), Radio(C::UnitsOther, "&Other Units (F, L)", UnitGroup),
          SubmenuEnd(), Submenu("Earth-Pressure Options"),
          Radio(C::EarthPressureUser, "Earth-Pressure Specified by User", EarthPressureGroup),
          Radio(C::EarthPressureTriangular, "Generate Triangular-Distribution Earth-Pressure", EarthPressureGroup),
          Radio(C::EarthPressureTrapezoidal, "Generate Trapezoidal-Distribution Pressure (Anchored Walls)",
                EarthPressureGroup),
          SubmenuEnd(), Separator(), Toggle(C::GeneratePYCurves, "Generate &p-y Curves"), Separator(),
          Toggle(C::ApplyConcentratedLoads, "Apply &Concentrated Loads"),
          Toggle(C::ApplyTiebacks, "Apply Tieback (Ground  Anchor)"),
          Toggle(C::ApplyRestraints, "Apply &Restraints on Deflection or Slope"),
          Toggle(C::ApplyExternalPY, "Apply User Specified p-y Curves (&External)"),
          Toggle(C::ApplyLateralSprings, "Apply &Lateral Springs and Rotation Restraints"),
          Toggle(C::ApplyPYModification, "Apply External p-y &Modification Factors "),
          Toggle(C::ApplySurcharge, "Apply Additional Surcharge Loads"),
          Toggle(C::ApplyMomentEI, "Apply Nonlinear Moment vs EI Curves"), Separator(),
          Toggle(C::LongTermAnalysis, "Conduct Short-Term and Long-Term &Analyses"),
          Toggle(C::StagedConstruction, "Conduct &Staged-Construction Analysis..."), Separator(),
          Item(C::TextEditorOption, "&Option of Text Editor...")}},
        {"&Stage Construction", C::StageMenu,
         {Radio(C::Stage1, "Stage &1", StageGroup), Radio(C::Stage2, "Stage &2", StageGroup),
          Radio(C::Stage3, "Stage &3", StageGroup), Radio(C::Stage4, "Stage &4", StageGroup),
          Radio(C::Stage5, "Stage &5", StageGroup), Separator(), Item(C::StageUpdate, "Update &Current Stage"),
          Item(C::StageCopyPrevious, "Copy &Previous Stage")}},
        {"&Computation", C::Count,
         {Item(C::RunAnalysis, "&Run Analysis"), Item(C::DesignCheck, "&Design Check..."), Separator(), Item(C::EditInput, "Edit I&nput Text"),
          Item(C::EditRunNotes, "Edit &Processor-Run Notes"), Item(C::EditOutput, "Edit &Output Text"), Separator(),
          Item(C::ViewWallGeometry, "&View Wall Geometry"), Item(C::View3D, "3D View")}},
        {"&Graphics", C::Count,
         {Item(C::GraphPY, "p-&y Curves"), Item(C::GraphDeflection, "&Deflection vs Depth"),
          Item(C::GraphMoment, "&Moment vs Depth"), Item(C::GraphShear, "&Shear vs Depth"),
          Item(C::GraphReaction, "Net &Reaction vs Depth"), Item(C::GraphDMS, "&Deflection, Moment and Shear"),
          Item(C::GraphPressure, "Earth &Pressure Distribution"),
          Item(C::GraphPressureCombined, "Earth Pressure Combined"), Separator(),
          Item(C::ExportPlots, "Export Plots To Excel")}},
        {"&Window", C::Count,
         {Item(C::WindowCascade, "&Cascade"), Item(C::WindowArrangeIcons, "&Arrange Icons"),
          {EntryKind::WindowList}}},
        // The 3D view's layer and deformed-shape items come with the view.
        {"Show 3DView", C::Show3DMenu, {}},
        {"&Help", C::Count,
         {Item(C::HelpContents, "&Contents"), Item(C::HelpUsersManual, "&User's Manual"),
          Item(C::HelpTechnicalManual, "&Technical Manual"), Separator(), Item(C::HelpAbout, "&About..."),
          Item(C::HelpCheckUpdates, "Check for &Updates")}},
    };
}

// Buttons repeat menu commands such as FileNew, RunAnalysis and the Graph and Stage commands, so a
// button and its menu item share one command. The commands named Tool... appear in neither menu
// table.
std::vector<TToolButton> ToolButtons()
{
    // Count is TToolButton's separator marker; hint and icon stay empty.
    const TToolButton gap{C::Count};
    // Icons are resource names under ":/icons/". The five stage buttons match the five Stage radio
    // items. The bar has no button for GraphPressureCombined or ExportPlots, and lists Moment
    // before Shear as the Graphics menu does.
    return {
        {C::FileNew, "New Data File", "new"},
        {C::FileOpen, "Open Data File", "open"},
        {C::FileSave, "Save Data File", "save"},
        gap,
        {C::DataTitle, "Title", "title"},
        {C::DataWallProperties, "Wall Properties", "wall-properties"},
        {C::DataWallConfiguration, "Wall Configuration", "wall-configuration"},
        {C::ToolSoilLayers, "Soil Layers", "soil-layers"},
        gap,
        {C::RunAnalysis, "Run Analysis", "run"},
        {C::DesignCheck, "Design Check", "design-check"},
        {C::ToolStageOption, "Stage Construction Option", "stages"},
        {C::ToolViewOutput, "View Output File", "output"},
        {C::ToolSoilProfile, "View Soil Profile", "soil-profile"},
        {C::View3D, "3D View", "view-3d"},
        gap,
        {C::GraphPY, "View p-y Curves", "graph-py"},
        {C::GraphDeflection, "Deflection Diagram", "graph-deflection"},
        {C::GraphMoment, "Moment Diagram", "graph-moment"},
        {C::GraphShear, "Shear Diagram", "graph-shear"},
        {C::GraphReaction, "Net Reaction Diagram", "graph-reaction"},
        {C::GraphDMS, "DMV Diagrams", "graph-dms"},
        {C::GraphPressure, "Pressure Diagram", "graph-pressure"},
        gap,
        {C::Stage1, "Stage Const. 1", "stage-1"},
        {C::Stage2, "Stage Const. 2", "stage-2"},
        {C::Stage3, "Stage Const. 3", "stage-3"},
        {C::Stage4, "Stage Const. 4", "stage-4"},
        {C::Stage5, "Stage Const. 5", "stage-5"},
        gap,
        {C::ToolPanning, "Panning", "pan"},
        {C::ToolZoomWindow, "Zoom Window", "zoom-window"},
        {C::ToolZooming, "Zooming", "zooming"},
        {C::ToolRotating, "Rotating", "rotate"},
        {C::ToolZoomIn, "Zoom In", "zoom-in"},
        {C::ToolZoomOut, "Zoom Out", "zoom-out"},
        {C::ToolRestartView, "Restart View", "restart-view"},
        {C::ToolDeformedShape, "Deformed Shape", "deformed-shape"},
    };
}

}  // namespace truvex
