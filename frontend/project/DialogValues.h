// The values the model dialogs show, read from and written to a project.
// In English units the dialogs show depths and heights in feet and the
// uniform surcharge in lb/ft2 while the project holds inches and lb/in2; the
// conversions live here so that every dialog shows the same numbers.
#pragma once

#include <string>

namespace truvex {

class TProgramData;

// The project title: one line of at most this many characters.
constexpr int MaxTitleLength = 80;

// Writes the title and marks the project modified only when it differs.
void WriteTitle(TProgramData& project, const std::string& title);

struct TWallPropertiesValues {
    long double IncrementCount = 80;
    long double IncrementLength = 0;
    long double MaxDeflection = 0;
    long double ClosureTolerance = 0;
    long double FreeHeight = 0;  // feet in English units
    bool operator==(const TWallPropertiesValues&) const = default;
};

TWallPropertiesValues ReadWallProperties(const TProgramData& project);
// The increment count is rounded to a whole number.
void WriteWallProperties(TProgramData& project, const TWallPropertiesValues& values);

struct TWallConfigurationValues {
    long double FreeHeight = 0;            // feet in English units
    long double ActiveWidth = 0;
    long double WaterDepthBackfill = 0;    // feet in English units
    long double ResistanceWidth = 0;
    long double WaterDepthExcavation = 0;  // feet in English units
    long double ActivePressureFactor = 1;
    long double BackfillSlope = 0;
    long double UniformSurcharge = 0;      // lb/ft2 in English units
    bool operator==(const TWallConfigurationValues&) const = default;
};

TWallConfigurationValues ReadWallConfiguration(const TProgramData& project);
void WriteWallConfiguration(TProgramData& project, const TWallConfigurationValues& values);

}  // namespace truvex
