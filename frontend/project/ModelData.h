// The values each model dialog edits, as plain values: built from the
// project when the dialog is activated and applied to it when the dialog is
// left. The unit rules of the dialogs live here, so that a dialog only shows
// and returns these values. Applying sets the project's modified marker only
// when a value changed.
#pragma once

#include "ProgramData.h"

#include <string>

namespace truvex {

// The project title dialog: one line of at most MaxTitleLength characters.
inline constexpr std::size_t MaxTitleLength = 80;

struct TTitleData {
    std::string Title;

    static TTitleData FromProject(const TProgramData& project);
    bool operator==(const TTitleData&) const = default;
};

// The wall properties dialog. FreeHeight is shown in feet in English units
// (the project holds inches), in the project's unit otherwise.
struct TWallPropertiesData {
    int IncrementCount = 0;
    long double IncrementLength = 0;
    long double MaxDeflection = 0;
    long double ClosureTolerance = 0;
    long double FreeHeight = 0;

    static TWallPropertiesData FromProject(const TProgramData& project);
    bool operator==(const TWallPropertiesData&) const = default;
};

// The wall configuration dialog. In English units the free height and the
// water depths are shown in feet and the uniform surcharge in lb/ft2 (the
// project holds inches and lb/in2).
struct TWallConfigurationData {
    long double FreeHeight = 0;
    long double ActiveWidth = 0;
    long double WaterDepthBackfill = 0;
    long double ResistanceWidth = 0;
    long double WaterDepthExcavation = 0;
    long double ActivePressureFactor = 1;
    long double BackfillSlope = 0;
    long double UniformSurcharge = 0;

    static TWallConfigurationData FromProject(const TProgramData& project);
    bool operator==(const TWallConfigurationData&) const = default;
};

// The project's switches: the Options menu, the check boxes of the
// concentrated loads and springs dialogs.
struct TSwitchesData {
    bool ApplyRestraints = false;
    bool ApplyConcentratedLoads = false;
    bool ApplyLateralSprings = false;
    bool ApplyTiebacks = false;
    bool ApplyPYModification = false;
    bool ApplyExternalPY = false;
    bool ApplyMomentEI = false;
    bool ApplySurcharge = false;
    bool GeneratePYCurves = false;  // a project value above 1 counts as on
    int EarthPressureChoice = 2;    // 1 user-specified, 2 triangular, 3 trapezoidal
    bool LongTermAnalysis = false;

    static TSwitchesData FromProject(const TProgramData& project);
    bool operator==(const TSwitchesData&) const = default;
};

// Each writes the values into the project and returns whether anything
// changed; only then is the modified marker set.
// The title loses its line breaks and is cut to MaxTitleLength characters.
bool Apply(TProgramData& project, const TTitleData& data);
bool Apply(TProgramData& project, const TWallPropertiesData& data);
bool Apply(TProgramData& project, const TWallConfigurationData& data);
// Also: the user-specified earth pressure follows choice 1, turning the
// long-term analysis on sets the case code 9, and an Apply switch turned off
// closes the window of its table; the tieback switch closes nothing.
bool Apply(TProgramData& project, const TSwitchesData& data);

}  // namespace truvex
