// The design settings of a project: how its wall is designed and checked.
// They live in a small text file beside the project file (the project's
// name with the extension ".tx5design"), so the project file's layout does
// not change; a project without one is designed with the defaults, and the
// settings say which values were assumed.
//
// Values are in the project's units as the analysis reports them: lengths
// of the deflection limit in inches (English) or metres (SI); tieback
// forces in pounds or kilonewtons; stresses of a tendon in psi or kPa and
// its strand area in in² or mm². Steel grades and sections go by name.
#pragma once

#include "truvex/design/coefficients.h"
#include "truvex/design/project_profile.h"
#include "truvex/design/safety_format.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace truvex::design {

enum class BendingMethod {
    LimitState,       // EN 1993-5: M_c,Rd = β_B·W·f_y/γ_M0
    AllowableStress,  // USS practice: M/W_el ≤ factor·f_y
};

enum class DeflectionLimit {
    FreeHeightRatio,  // the free height over n
    Absolute,         // a given length
};

enum class TiebackCapacity {
    None,             // not checked
    Given,            // a force per tieback
    Tendon,           // strands × strand area × f_pu × factor
};

enum class StagesChecked {
    Final,            // the embedment of the final case; checks of every case
    Every,            // the embedment of every case too
};

struct DesignSettings {
    SafetyFormat safety = passiveFactorFormat(1.5);
    PassiveMethod passiveMethod = PassiveMethod::Rankine;
    double wallFrictionRatio = 0;               // δ/φ, 0 to 1

    std::string section;                        // empty: no section chosen
    std::string grade;                          // empty: the units' default grade
    double pileSpacing = 0;                     // soldier piles, working length; 0: the project's Wa
    BendingMethod bendingMethod = BendingMethod::LimitState;
    double gammaM0 = 1.0;
    double allowableStressFactor = 0.65;

    DeflectionLimit deflectionLimit = DeflectionLimit::FreeHeightRatio;
    double deflectionRatio = 150;               // n of H/n
    double deflectionLength = 0;                // the absolute limit

    TiebackCapacity tiebackCapacity = TiebackCapacity::None;
    double tiebackForce = 0;                    // the given capacity per tieback
    int strands = 0;
    double strandArea = 0;
    double strandUltimateStrength = 0;
    double tendonFactor = 0.6;

    StagesChecked stages = StagesChecked::Final;

    // The names (as the file writes them) of the settings that were not in
    // the file and so took their default; every name for a project without
    // a design file.
    std::vector<std::string> assumed;
};

// The default steel grade of a unit system: S355GP (SI and other units),
// A572 Gr 50 (English).
std::string defaultGrade(ProjectUnits units);
// The grade a design checks with: the settings' own, else the unit
// system's default.
std::string gradeOf(const DesignSettings& settings, ProjectUnits units);

// The design file of a project: its path with the extension ".tx5design".
std::filesystem::path designFileFor(const std::filesystem::path& projectFile);

// The settings of a design file's text. An unknown name, a value that is
// not one of its choices or out of its range throws std::runtime_error
// naming the line.
DesignSettings parseDesignSettings(std::string_view text);
// The project's settings: its design file read, or the defaults (every
// name assumed) when there is none. Throws as above, naming the file.
DesignSettings readDesignSettings(const std::filesystem::path& projectFile);
// One setting's value as the design file writes it ("lower bound", "1.5"),
// by its name; std::invalid_argument for a name that is not a setting.
std::string settingText(const DesignSettings& settings, std::string_view name);

// The text of a design file: every setting, one "name = value" per line,
// with a header line saying what the file is. Read back it gives the same
// settings with none assumed.
std::string designSettingsText(const DesignSettings& settings);

}  // namespace truvex::design
