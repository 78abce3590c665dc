/*
 * Converts between the values a project holds and the numbers the wall dialogs show. Each Read
 * function builds a dialog's values from the project, and each Write puts them back. Lengths are
 * scaled by 12 and the surcharge by 144, but only when the project's units are English. Only
 * WriteTitle compares with the held value and marks the project modified.
 */
#include "DialogValues.h"

#include "ProgramData.h"
#include "entry/Units.h"

#include <cmath>

namespace truvex {

namespace {

constexpr long double InchesPerFoot = 12;
constexpr long double SquareInchesPerSquareFoot = 144;

// Feet shown for inches held (English units only).
long double FeetShown(const TProgramData& project, long double inches)
{
    // In English units 120 held inches show as 10 feet. In any other units the value passes
    // through unchanged.
    return project.Units() == UnitsEnglish ? inches / InchesPerFoot : inches;
}

long double InchesHeld(const TProgramData& project, long double feet)
{
    return project.Units() == UnitsEnglish ? feet * InchesPerFoot : feet;
}

}  // namespace

void WriteTitle(TProgramData& project, const std::string& title)
{
    // The cut counts characters of the string: a 100-character title keeps its first 80, and a
    // shorter one is kept whole.
    const std::string line = title.substr(0, MaxTitleLength);
    if (line == project.Title)
        return;
    project.Title = line;
    project.Modified = true;
}

TWallPropertiesValues ReadWallProperties(const TProgramData& project)
{
    return {
        .IncrementCount = static_cast<long double>(project.IncrementCount),
        .IncrementLength = project.IncrementLength,
        .MaxDeflection = project.MaxDeflection,
        .ClosureTolerance = project.ClosureTolerance,
        .FreeHeight = FeetShown(project, project.FreeHeight),
    };
}

void WriteWallProperties(TProgramData& project, const TWallPropertiesValues& values)
{
    // std::lround rounds halves away from zero, so 80.5 increments become 81 and 80.4 become 80.
    project.IncrementCount = static_cast<int>(std::lround(values.IncrementCount));
    project.IncrementLength = values.IncrementLength;
    project.MaxDeflection = values.MaxDeflection;
    project.ClosureTolerance = values.ClosureTolerance;
    project.FreeHeight = InchesHeld(project, values.FreeHeight);
}

TWallConfigurationValues ReadWallConfiguration(const TProgramData& project)
{
    // The surcharge is shown per square foot: a held 0.5 lb/in2 shows as 72 lb/ft2.
    // WriteWallConfiguration divides by 144 to go back.
    const bool english = project.Units() == UnitsEnglish;
    return {
        .FreeHeight = FeetShown(project, project.FreeHeight),
        .ActiveWidth = project.ActiveWidth,
        .WaterDepthBackfill = FeetShown(project, project.WaterDepthBackfill),
        .ResistanceWidth = project.ResistanceWidth,
        .WaterDepthExcavation = FeetShown(project, project.WaterDepthExcavation),
        .ActivePressureFactor = project.ActivePressureFactor,
        .BackfillSlope = project.BackfillSlope,
        .UniformSurcharge = english ? project.UniformSurcharge * SquareInchesPerSquareFoot : project.UniformSurcharge,
    };
}

void WriteWallConfiguration(TProgramData& project, const TWallConfigurationValues& values)
{
    const bool english = project.Units() == UnitsEnglish;
    project.FreeHeight = InchesHeld(project, values.FreeHeight);
    project.ActiveWidth = values.ActiveWidth;
    project.WaterDepthBackfill = InchesHeld(project, values.WaterDepthBackfill);
    project.ResistanceWidth = values.ResistanceWidth;
    project.WaterDepthExcavation = InchesHeld(project, values.WaterDepthExcavation);
    project.ActivePressureFactor = values.ActivePressureFactor;
    project.BackfillSlope = values.BackfillSlope;
    project.UniformSurcharge =
        english ? values.UniformSurcharge / SquareInchesPerSquareFoot : values.UniformSurcharge;
}

}  // namespace truvex
