/*
 * Turns option commands into changes of a TProgramData project. A radio command becomes a 1-based
 * position from its place between the first and last command of its group. The eight Apply
 * switches are found by command in one table, which also names the table whose window closes when
 * a switch goes off. Each setter marks the project modified, except an unchanged unit system and a
 * long-term toggle on a staged project; PrepareOptions only derives values from those already
 * read.
 */
#include "ProjectOptions.h"

#include "project/ProgramData.h"
#include "project/ProjectFormat.h"

#include <algorithm>
#include <stdexcept>

namespace truvex {

namespace {

struct ApplySwitch {
    Command command;
    // A pointer to the project's bool member, so one toggle routine serves every switch.
    bool TProgramData::*value;
    // nullptr, as for ApplyTiebacks, means no window closes.
    const char* table;  // whose window closes when the switch goes off
};

constexpr ApplySwitch ApplySwitches[] = {
    {Command::ApplyConcentratedLoads, &TProgramData::ApplyConcentratedLoads, "BoundCond"},
    {Command::ApplyTiebacks, &TProgramData::ApplyTiebacks, nullptr},
    {Command::ApplyRestraints, &TProgramData::ApplyRestraints, "SoilLayer"},
    {Command::ApplyExternalPY, &TProgramData::ApplyExternalPY, "PYCurves2"},
    {Command::ApplyLateralSprings, &TProgramData::ApplyLateralSprings, "SoilStrength"},
    {Command::ApplyPYModification, &TProgramData::ApplyPYModification, "PYMod"},
    {Command::ApplySurcharge, &TProgramData::ApplySurcharge, "SurchargeTable"},
    {Command::ApplyMomentEI, &TProgramData::ApplyMomentEI, "MEICurves2"},
};

const ApplySwitch* FindSwitch(Command command)
{
    const auto found = std::find_if(std::begin(ApplySwitches), std::end(ApplySwitches),
                                    [command](const ApplySwitch& s) { return s.command == command; });
    // A linear search. It gives nullptr for any command not in the table, which IsApplySwitch
    // reports as false and ToggleApplySwitch throws on.
    return found == std::end(ApplySwitches) ? nullptr : found;
}

int Position(Command command, Command first, Command last)
{
    // This relies on the commands of a group being declared consecutively. The first command of a
    // group gives 1, the next 2, and so on.
    if (command < first || command > last)
        throw std::invalid_argument("Command outside its group");
    return static_cast<int>(command) - static_cast<int>(first) + 1;
}

}  // namespace

int UnitSystemOf(Command command) { return Position(command, Command::UnitsEnglish, Command::UnitsOther); }

int EarthPressureChoiceOf(Command command)
{
    // EarthPressureUser gives 1, the choice that SetEarthPressureChoice and PrepareOptions treat
    // as user-specified pressure.
    return Position(command, Command::EarthPressureUser, Command::EarthPressureTrapezoidal);
}

bool IsApplySwitch(Command command) { return FindSwitch(command) != nullptr; }

void PrepareOptions(TProgramData& project)
{
    // 0 stands for no choice yet and becomes 1.
    if (project.EarthPressureChoice == 0)
        project.EarthPressureChoice = 1;
    project.UserEarthPressure = project.EarthPressureChoice == 1;
    // When long-term analysis is off, CaseCode keeps the value that was read.
    if (project.LongTermAnalysis)
        project.CaseCode = format::LongTermFollows;
}

void SetUnitSystem(TProgramData& project, int system)
{
    // Choosing the current system again changes nothing and leaves Modified as it was.
    if (system == project.Units())
        return;
    project.SetUnits(system);
    project.Modified = true;
}

void SetEarthPressureChoice(TProgramData& project, int choice)
{
    project.EarthPressureChoice = choice;
    project.UserEarthPressure = choice == 1;
    // Choosing user pressure clears EarthPressureGenerated, which ToggleGeneratePYCurves checks
    // before closing the soil windows.
    if (choice == 1)
        project.EarthPressureGenerated = 0;
    project.Modified = true;
}

void ToggleApplySwitch(TProgramData& project, Command command)
{
    const ApplySwitch* s = FindSwitch(command);
    if (!s)
        throw std::invalid_argument("Not an Apply switch");
    bool& value = project.*(s->value);
    value = !value;
    // Windows close only when the switch turns off, and only for switches that name a table.
    if (!value && s->table)
        project.Table(s->table).CloseWindow();
    project.Modified = true;
}

void ToggleGeneratePYCurves(TProgramData& project)
{
    // The value is clamped before it is flipped. Example: 5 clamps to 1 and becomes 0, and -3
    // clamps to 0 and becomes 1.
    project.GeneratePYCurves = 1 - std::clamp(project.GeneratePYCurves, 0, 1);
    // Without generation and without generated earth pressure the soil
    // layers are not used: their windows close like those of the switches.
    if (project.GeneratePYCurves == 0 && project.EarthPressureGenerated == 0)
        for (const char* table : {"NewSoil", "LongSoil"})
            project.Table(table).CloseWindow();
    project.Modified = true;
}

void ToggleLongTermAnalysis(TProgramData& project)
{
    // A staged project, or a StageCount of 0, leaves the option, CaseCode and Modified untouched.
    if (project.StageCount != 1)
        return;
    project.LongTermAnalysis = !project.LongTermAnalysis;
    project.CaseCode = project.LongTermAnalysis ? format::LongTermFollows : format::EndOfFile;
    project.Modified = true;
}

}  // namespace truvex
