// What the Options menu does to a project: unit systems, the earth-pressure
// choice, the generate-p-y and Apply switches, and the long-term case.
// Every change marks the project modified.
#pragma once

#include "Commands.h"

namespace truvex {

class TProgramData;

// The unit system of UnitsEnglish, UnitsSI or UnitsOther (1, 2, 3).
int UnitSystemOf(Command command);
// The earth-pressure choice of the three earth-pressure items (1, 2, 3).
int EarthPressureChoiceOf(Command command);
// True for the eight Apply commands.
bool IsApplySwitch(Command command);

// Before the Options menu shows: a choice of 0 becomes 1, UserEarthPressure
// follows the choice, and a long-term project gets the case code 9.
void PrepareOptions(TProgramData& project);

void SetUnitSystem(TProgramData& project, int system);
// The user-specified choice also clears the earth-pressure-generated marker.
void SetEarthPressureChoice(TProgramData& project, int choice);
// Turning a switch off closes the window of its table, if one is open (the
// tieback switch has none).
void ToggleApplySwitch(TProgramData& project, Command command);
// A value outside 0 and 1 is clamped first; turning it off closes the soil
// layer windows unless the earth pressure of an opened file is generated.
void ToggleGeneratePYCurves(TProgramData& project);
// Only for a project with one stage.
void ToggleLongTermAnalysis(TProgramData& project);

}  // namespace truvex
