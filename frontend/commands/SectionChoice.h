// Choosing the wall's steel section from a section library: what the
// section picker lists and shows, where it starts, and what a choice does to
// the project.
//
// A choice gives the wall's stiffness: the library section's E·I per wall
// unit (the width Wa of the analysis; for soldier piles one pile every
// `pileSpacing`) in the project's working units, F·L² per Wa: lb·in² for
// English projects, kN·m² for SI ones. The "Wall Stiffness" table ("PileSect")
// takes it by this rule:
//   - its rows are kept, each row's EI set to the new value, when every row
//     lies on the wall (0 ≤ From ≤ To ≤ N, N the project's IncrementCount)
//     and the rows together reach from node 0 to node N; a constant EI then
//     holds whatever their interpolation choices say;
//   - otherwise (no row reaching node 0 or node N, a row off the wall, a
//     row ending before it starts) the table is replaced by one row from
//     node 0 to node N, constant: the picked section is the whole wall.
// The design settings remember the section, its grade and, for soldier
// piles, the spacing, so the design check uses the same section.
#pragma once

#include "truvex/design/project_profile.h"
#include "truvex/design/section_library.h"

#include <string>
#include <string_view>
#include <vector>

namespace truvex {

class ProjectSession;

// The design's unit system of a project's unit code (1 English, 2 SI,
// else the project's own units).
design::ProjectUnits DesignUnitsOf(int projectUnits);

// What the user chose in the picker.
struct TSectionChoice {
    std::string Section;       // the library's name
    std::string Grade;         // a name of design::steelGrades()
    double PileSpacing = 0;    // working length units; used for per-pile sections only
};

// The picker's starting values for the project: the design settings'
// section (empty when none or not in the library), their grade or the unit
// system's default grade, their pile spacing or else the project's Wa.
TSectionChoice InitialSectionChoice(const ProjectSession& session, const design::SectionLibrary& library);

// One range of the picker's list with its sections matching the search
// text (case and blanks ignored, as the library's search); ranges without a
// match are left out, the library's order kept.
struct TSectionRange {
    std::string Range;
    std::vector<const design::Section*> Sections;
};
std::vector<TSectionRange> SectionRanges(const design::SectionLibrary& library, std::string_view search);

// The property table of a section in a project's display units: one line
// per property with its caption, its value as the report writes numbers,
// and its unit.
struct TPropertyLine {
    std::string Caption;
    std::string Value;
    std::string Unit;
};
std::vector<TPropertyLine> SectionPropertyLines(const design::Section& section, design::ProjectUnits units);

// The flexural rigidity a choice gives a wall of the project's unit code
// and width Wa (working length), per Wa in the working units. Throws
// std::invalid_argument with the reason when it cannot be had: an unknown
// section or grade, a project in its own units, a width Wa or pile spacing
// that is not positive.
double ChoiceFlexuralRigidity(const design::SectionLibrary& library, const TSectionChoice& choice,
                              int projectUnits, double activeWidth);

// The flexural rigidity as the picker and the dialogs write it, with the
// project's working unit ("116571 kN·m²", "1.068 × 10¹⁰ lb·in²").
std::string RigidityText(double rigidity, int projectUnits);

// Applies a choice to the project (see the rule above) and marks it
// modified. Returns an empty string when done, else the message saying why
// the choice cannot be taken; the project is then unchanged.
std::string ApplySectionChoice(ProjectSession& session, const design::SectionLibrary& library,
                               const TSectionChoice& choice);

// After a choice in a project of several construction stages: which
// stage's stiffness table took the section (each stage keeps its own
// table, and the others are not changed); empty for a single stage.
std::string StagedStiffnessNote(const ProjectSession& session);

// What the wall properties dialog says about the wall's section: the
// chosen library section and grade, or that none was chosen.
std::string SectionSummary(const ProjectSession& session);

}  // namespace truvex
