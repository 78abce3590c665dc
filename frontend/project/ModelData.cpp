/*
 * Moves each dialog's values between the project and plain structs. FromProject reads them,
 * scaling held inches to the feet and square feet shown in English units, and Apply writes them
 * back, scaling the other way. Every write goes through Set, which raises one changed flag per
 * call, and Finish turns that flag into the project's modified marker. The switches' Apply also
 * closes table windows and updates dependent project values.
 */
#include "ModelData.h"

#include "ProjectFormat.h"
#include "entry/Units.h"

#include <algorithm>

namespace truvex {

namespace {

// Writes `value` into `field`, noting whether it changed.
template <typename T>
void Set(T& field, const T& value, bool& changed)
{
    // The comparison is exact, so a value that differs from the held one even in its last digit,
    // after scaling back, counts as a change.
    if (field == value)
        return;
    field = value;
    changed = true;
}

// The project's factor from a dialog's display unit: the dialogs show feet
// (and pounds per square foot) where English projects hold inches.
long double FeetShown(const TProgramData& project)
{
    // The factor multiplies a shown value into the held one, and a held value is divided by it to
    // be shown. In any units other than English it is 1, so nothing is scaled.
    return project.Units() == UnitsEnglish ? format::FeetToInches : 1;
}

long double SquareFeetShown(const TProgramData& project)
{
    return project.Units() == UnitsEnglish ? format::SquareInchesPerSquareFoot : 1;
}

bool Finish(TProgramData& project, bool changed)
{
    // Only sets the marker and never clears it, so an earlier unsaved change stays marked.
    if (changed)
        project.Modified = true;
    return changed;
}

}  // namespace

TTitleData TTitleData::FromProject(const TProgramData& project) { return {project.Title}; }

bool Apply(TProgramData& project, const TTitleData& data)
{
    // The title is one line of the project file.
    std::string title = data.Title;
    // Line breaks are removed, not replaced, so "Wall A\r\nNorth" becomes "Wall ANorth". The cut
    // that follows counts characters.
    std::erase_if(title, [](char c) { return c == '\r' || c == '\n'; });
    if (title.size() > MaxTitleLength)
        title.resize(MaxTitleLength);
    bool changed = false;
    Set(project.Title, title, changed);
    return Finish(project, changed);
}

TWallPropertiesData TWallPropertiesData::FromProject(const TProgramData& project)
{
    return {project.IncrementCount, project.IncrementLength, project.MaxDeflection, project.ClosureTolerance,
            project.FreeHeight / FeetShown(project)};
}

bool Apply(TProgramData& project, const TWallPropertiesData& data)
{
    bool changed = false;
    // IncrementCount is an int on both sides, so it is copied and compared whole, with no
    // rounding.
    Set(project.IncrementCount, data.IncrementCount, changed);
    Set(project.IncrementLength, data.IncrementLength, changed);
    Set(project.MaxDeflection, data.MaxDeflection, changed);
    Set(project.ClosureTolerance, data.ClosureTolerance, changed);
    Set(project.FreeHeight, data.FreeHeight * FeetShown(project), changed);
    return Finish(project, changed);
}

TWallConfigurationData TWallConfigurationData::FromProject(const TProgramData& project)
{
    const long double feet = FeetShown(project);
    return {project.FreeHeight / feet,          project.ActiveWidth,
            project.WaterDepthBackfill / feet,  project.ResistanceWidth,
            project.WaterDepthExcavation / feet, project.ActivePressureFactor,
            project.BackfillSlope,              project.UniformSurcharge * SquareFeetShown(project)};
}

bool Apply(TProgramData& project, const TWallConfigurationData& data)
{
    const long double feet = FeetShown(project);
    bool changed = false;
    Set(project.FreeHeight, data.FreeHeight * feet, changed);
    Set(project.ActiveWidth, data.ActiveWidth, changed);
    Set(project.WaterDepthBackfill, data.WaterDepthBackfill * feet, changed);
    Set(project.ResistanceWidth, data.ResistanceWidth, changed);
    Set(project.WaterDepthExcavation, data.WaterDepthExcavation * feet, changed);
    Set(project.ActivePressureFactor, data.ActivePressureFactor, changed);
    Set(project.BackfillSlope, data.BackfillSlope, changed);
    Set(project.UniformSurcharge, data.UniformSurcharge / SquareFeetShown(project), changed);
    return Finish(project, changed);
}

TSwitchesData TSwitchesData::FromProject(const TProgramData& p)
{
    TSwitchesData data;
    data.ApplyRestraints = p.ApplyRestraints;
    data.ApplyConcentratedLoads = p.ApplyConcentratedLoads;
    data.ApplyLateralSprings = p.ApplyLateralSprings;
    data.ApplyTiebacks = p.ApplyTiebacks;
    data.ApplyPYModification = p.ApplyPYModification;
    data.ApplyExternalPY = p.ApplyExternalPY;
    data.ApplyMomentEI = p.ApplyMomentEI;
    data.ApplySurcharge = p.ApplySurcharge;
    // Any value of 1 or more reads as on. A held 2 shows as checked, and Apply leaves the 2 in
    // place unless the box is unchecked, which writes 0. A held -1 reads as off and stays -1 while
    // unchecked.
    data.GeneratePYCurves = p.GeneratePYCurves >= 1;
    data.EarthPressureChoice = p.EarthPressureChoice;
    data.LongTermAnalysis = p.LongTermAnalysis;
    return data;
}

bool Apply(TProgramData& p, const TSwitchesData& data)
{
    const TInputTables& tables = p.Tables();
    bool changed = false;
    // A switch with a table: turned off, the table's window closes.
    const auto setSwitch = [&](bool& field, bool value, TGridTable* table) {
        // A window closes only when its switch goes from on to off and the switch has a table. It
        // closes before the new value is written.
        if (field && !value && table)
            table->CloseWindow();
        Set(field, value, changed);
    };
    setSwitch(p.ApplyRestraints, data.ApplyRestraints, &tables.Restraints());
    setSwitch(p.ApplyConcentratedLoads, data.ApplyConcentratedLoads, &tables.ConcentratedLoads());
    setSwitch(p.ApplyLateralSprings, data.ApplyLateralSprings, &tables.Springs());
    setSwitch(p.ApplyTiebacks, data.ApplyTiebacks, nullptr);
    setSwitch(p.ApplyPYModification, data.ApplyPYModification, &tables.PYModification());
    setSwitch(p.ApplyExternalPY, data.ApplyExternalPY, &tables.ExternalPYCurves());
    setSwitch(p.ApplyMomentEI, data.ApplyMomentEI, &tables.MomentEICurves());
    setSwitch(p.ApplySurcharge, data.ApplySurcharge, &tables.Surcharges());

    // A value outside 0 and 1 counts by its clamped value.
    if (std::clamp(p.GeneratePYCurves, 0, 1) != (data.GeneratePYCurves ? 1 : 0))
        Set(p.GeneratePYCurves, data.GeneratePYCurves ? 1 : 0, changed);
    // Choosing an earth pressure decides whether the user specifies it.
    if (p.EarthPressureChoice != data.EarthPressureChoice) {
        // UserEarthPressure follows only when the choice itself changes, and the changed flag
        // raised for the choice covers it.
        Set(p.EarthPressureChoice, data.EarthPressureChoice, changed);
        p.UserEarthPressure = data.EarthPressureChoice == 1;
    }
    // The case code is set only when the analysis turns from off to on; turning it off leaves the
    // code as it was.
    if (!p.LongTermAnalysis && data.LongTermAnalysis)
        p.CaseCode = format::LongTermFollows;
    Set(p.LongTermAnalysis, data.LongTermAnalysis, changed);
    return Finish(p, changed);
}

}  // namespace truvex
