// The design of a project's wall: the embedment every case needs by limit
// equilibrium, and the checks of its section and tiebacks against the
// analysis' moments, shears, deflections and tieback forces of every case
// and stage. Values for a report, the command line's JSON, the desktop's
// design window and the Python module alike.
#pragma once

#include "truvex/design/design_settings.h"
#include "truvex/design/project_design.h"
#include "truvex/design/section_library.h"
#include "truvex/design/structural_checks.h"
#include "truvex/engine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace truvex::design {

// The embedment of one case, in the design's units (feet and pounds for
// English projects, metres and kilonewtons for SI ones).
struct CaseEmbedment {
    ProjectCase::Kind kind = ProjectCase::Kind::Single;
    int number = 1;
    std::string title;
    ProjectDesign design;
    std::vector<double> anchorDepths;             // from the top, top level first
    std::vector<PressureDiagram::Piece> netPressure;   // at the embedment in equilibrium, top to toe
    std::vector<std::string> notes;               // what the design took differently from the analysis
};

struct TiebackCheck {
    int number = 1;
    double depth = 0;                 // working length
    double forcePerTieback = 0;       // working force, along the tieback
    CheckResult check;
};

// The checks of one analysed case, in the analysis' working units, per
// wall unit (the width Wa).
struct CaseChecks {
    CaseResults::Kind kind = CaseResults::Kind::Single;
    int number = 1;
    std::string title;
    bool closed = true;               // the analysis reached closure within its tolerance
    // The largest magnitudes over the wall's stations 0 to n, and where.
    double maximumMoment = 0;
    double maximumMomentDepth = 0;
    double maximumShear = 0;
    double maximumShearDepth = 0;
    double maximumDeflection = 0;
    double maximumDeflectionDepth = 0;
    double deflectionLimit = 0;       // 0: none could be worked out, and the deflection is not checked
    std::optional<CheckResult> bending;   // only with a section
    std::optional<CheckResult> shear;     // only with a section
    CheckResult deflection;
    std::vector<TiebackCheck> tiebacks;   // only with a tieback capacity
};

// Along the wall over every analysed case: the largest and smallest
// moment and deflection at each station, for the envelope graphs.
struct EnvelopePoint {
    double depth = 0;
    double momentMin = 0, momentMax = 0;
    double deflectionMin = 0, deflectionMax = 0;
};

struct WallDesign {
    std::string projectTitle;
    ProjectUnits units = ProjectUnits::English;
    ResultUnits workingUnits;             // the analysis' unit names
    DesignSettings settings;              // as used; `assumed` names the defaults taken

    const Section* section = nullptr;     // the chosen one, in the library given; nullptr: none
    const SteelGrade* grade = nullptr;
    std::optional<WallSection> wallSection;
    double momentResistance = 0;          // M_Rd or the allowable moment per wall unit; 0 without a section
    double shearResistance = 0;

    std::vector<CaseEmbedment> embedments;   // the final case, or every case when asked (one that
                                             // cannot be designed says why in its results)
    std::vector<CaseChecks> checks;          // every analysed case, in run order
    std::vector<EnvelopePoint> envelope;

    std::vector<std::string> warnings;    // a project EI that differs from the section's, a section not found...
    // What was not checked for want of a setting, in words: the section
    // when none is chosen, the tiebacks when no capacity is given. A wall
    // that passes passes the checks made, and no more.
    std::vector<std::string> notChecked;
    std::string analysisMessage;          // why the analysis did not complete, when it did not

    // All checks pass and every embedment is found and at least the one
    // required: the analysis complete and closed in every case, the section
    // asked for found and checked, and a deflection limit worked out.
    bool passes() const;
};

// Designs the project's wall from its text, its design settings, a section
// library (the built-in one with any user library added) and the
// analysis of the same text. Never throws: every problem is a warning, a
// case's message or the analysis message.
WallDesign designWall(std::string_view projectText, const DesignSettings& settings, const SectionLibrary& library,
                      const RunSummary& analysis);

// The analysis of a project's text in memory and the design of its wall
// from it: the one way the command line and the desktop program design a
// project, so that both give the same numbers. The design refers to
// `library`'s sections: it lives no longer than the library.
struct AnalysedDesign {
    RunSummary analysis;
    WallDesign wall;
};
AnalysedDesign analyseAndDesign(std::string_view projectText, const DesignSettings& settings,
                                const SectionLibrary& library);

// The verdict in a few words: "the wall passes", "the wall does not pass" or
// "the wall passes the checks made (not checked: ...)".
std::string verdictLine(const WallDesign& design);

}  // namespace truvex::design
