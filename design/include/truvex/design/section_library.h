// Published steel sections for walls and the steel grades they are rolled
// in: sheet piles (Z and U profiles, properties per length of wall) and
// bearing piles and wide-flange beams for soldier piles (properties per
// pile). Every entry names the catalogue or standard its values come from.
//
// The built-in library is compiled into the program from its data file
// (design/data/sections.csv); a user library is a file of the same form:
// comment lines start with "#", the first other line is the header
//   range,name,shape,units,inertia,elastic_modulus,plastic_modulus,shear_area,area,mass,class,beta_b,source
// and every further line one section. shape is Z, U (sheet piles, values
// per length of wall), H or W (bearing piles and wide-flange beams, values
// per pile); units is SI or English, the values as catalogues publish
// them: SI per metre of wall in cm⁴/m, cm³/m, cm³/m, cm²/m, cm²/m, kg/m²,
// per pile in cm⁴, cm³, cm³, cm², cm², kg/m; English per foot of wall in
// in⁴/ft, in³/ft, in³/ft, in²/ft, in²/ft, lb/ft², per pile in in⁴, in³,
// in³, in², in², lb/ft. class is the EN 1993-5 class (1 to 4), beta_b
// β_B; a field with a comma is quoted ("...").
// Values are held in SI base units (m, kg) whatever units an entry was
// published in, and given in a project's units on request.
#pragma once

#include "truvex/design/project_profile.h"
#include "truvex/design/structural_checks.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace truvex::design {

enum class SectionShape {
    ZSheetPile,   // per metre of wall
    USheetPile,   // per metre of wall
    HPile,        // per pile
    WideFlange,   // per pile
};

// True for the shapes whose properties are per pile (soldier piles).
bool perPile(SectionShape shape);

struct Section {
    std::string range;            // "AZ", "PZ", "PU", "HP", "W", ...
    std::string name;             // as the catalogue writes it: "AZ 18-700", "PZ 27", "HP 12x53"
    SectionShape shape = SectionShape::ZSheetPile;
    // SI base units, per metre of wall for sheet piles, per pile otherwise.
    double momentOfInertia = 0;   // m⁴(/m)
    double elasticModulus = 0;    // m³(/m)
    double plasticModulus = 0;    // m³(/m)
    double shearArea = 0;         // m²(/m), the web's area in the direction of the shear
    double area = 0;              // m²(/m)
    double mass = 0;              // kg/m² of wall, or kg/m of pile
    SectionClass sectionClass = SectionClass::Two;   // in its usual grade
    double betaB = 1.0;           // bending reduction for U-piles whose interlocks may slip
    std::string source;           // the catalogue or standard, with its edition
};

struct SteelGrade {
    std::string name;             // "S355GP", "A572 Gr 50"
    double yieldStrength = 0;     // Pa
    // Young's modulus the grade's design standard takes: 210 GPa by
    // EN 1993-1-1 for the EN grades, 29,000 ksi (200 GPa) by AISC 360 for
    // the ASTM ones. They differ by 5 %, more than the stiffness check's
    // margin, so each grade keeps its own.
    double elasticModulus = 0;    // Pa
    std::string source;           // the standard
};

// The grades of sheet piles and piles: EN 10248-1 S240GP to S460AP, ASTM
// A572 Grade 50, A690 and A328.
const std::vector<SteelGrade>& steelGrades();
const SteelGrade* findGrade(std::string_view name);   // case and blanks ignored; nullptr when absent

class SectionLibrary {
public:
    // The library compiled into the program.
    static const SectionLibrary& builtIn();

    // Reads a user library file; throws std::runtime_error naming the file,
    // the line and what is wrong with it.
    static SectionLibrary read(const std::filesystem::path& file);
    static SectionLibrary parse(std::string_view text, const std::string& origin);

    // Adds the other library's sections after this one's. A name already
    // present is refused (std::runtime_error naming it), and then none of
    // the other library's sections is added.
    void add(const SectionLibrary& other);

    const std::vector<Section>& sections() const { return sections_; }
    std::vector<std::string> ranges() const;                 // in library order, each once

    const Section* findSection(std::string_view name) const; // exact name; nullptr when absent
    // Sections whose name contains `text`, case and blanks ignored ("az26" finds "AZ 26").
    std::vector<const Section*> search(std::string_view text) const;

private:
    std::vector<Section> sections_;
};

// A section and grade as a wall of a project takes them, per wall unit of
// the analysis (the width Wa for earth pressure; a soldier-pile wall with
// one pile every `pileSpacing`), in the project's working units (the
// engine's: inches and pounds for English projects, metres and
// kilonewtons for SI ones). The flexural rigidity is the one the project's
// stiffness rows should hold; the resistances compare with the analysis'
// moments and shears directly.
struct WallSection {
    double flexuralRigidity = 0;  // E·I per wall unit
    BendingSection bending;       // moduli per wall unit, f_y in working stress units
    double shearArea = 0;         // per wall unit
    double yieldStrength = 0;     // working stress units
};

// `activeWidth` in working length units (the project's Wa); `pileSpacing`
// likewise, ignored for sheet piles. Throws std::invalid_argument when a
// width or spacing is not positive, and for a project in its own units
// (ProjectUnits::Other), whose length and force units are not known.
WallSection wallSection(const Section& section, const SteelGrade& grade, ProjectUnits units, double activeWidth,
                        double pileSpacing);

// A section's properties in a project's display units, for the picker and
// the report: SI in cm⁴/m, cm³/m, cm²/m, kg/m² (per pile: cm⁴, cm³, cm²,
// kg/m); English in in⁴/ft, in³/ft, in²/ft, lb/ft² (per pile: in⁴, in³,
// in², lb/ft).
struct DisplayedProperties {
    double momentOfInertia = 0, elasticModulus = 0, plasticModulus = 0, shearArea = 0, area = 0, mass = 0;
    std::string inertiaUnit, modulusUnit, areaUnit, massUnit;
};
DisplayedProperties displayedProperties(const Section& section, ProjectUnits units);

}  // namespace truvex::design
