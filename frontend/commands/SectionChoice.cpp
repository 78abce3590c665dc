#include "SectionChoice.h"

#include "entry/ProjectTables.h"
#include "entry/Units.h"
#include "session/ProjectSession.h"
#include "truvex/design/design_settings.h"
#include "truvex/design/number_text.h"

#include <stdexcept>

namespace truvex {

namespace {

const design::Section& FindSection(const design::SectionLibrary& library, const std::string& name)
{
    const design::Section* section = library.findSection(name);
    if (!section)
        throw std::invalid_argument("the section \"" + name + "\" is not in the section library");
    return *section;
}

const design::SteelGrade& FindGrade(const std::string& name)
{
    const design::SteelGrade* grade = design::findGrade(name);
    if (!grade)
        throw std::invalid_argument("the steel grade \"" + name + "\" is not known");
    return *grade;
}

// Whether the stiffness rows cover the wall from node 0 to node `lastNode`
// with every row on it.
bool RowsCoverWall(const TGridTable& stiffness, int lastNode)
{
    // A table with no rows leaves both flags false, so it counts as not covering the wall and is
    // replaced.
    bool reachesTop = false;
    bool reachesBottom = false;
    for (int row = 0; row < stiffness.RowCount(); ++row) {
        const int from = stiffness.Column(StiffnessColumn::FromNode).GetInt(row);
        const int to = stiffness.Column(StiffnessColumn::ToNode).GetInt(row);
        // One row off the wall or reversed rejects the whole table at once: with lastNode 40, a
        // row from 0 to 45 fails here even if every other row is fine.
        if (from < 0 || to < from || to > lastNode)
            return false;
        // The flags only record that some row starts at node 0 and some row ends at lastNode.
        reachesTop = reachesTop || from == 0;
        reachesBottom = reachesBottom || to == lastNode;
    }
    return reachesTop && reachesBottom;
}

void WriteStiffness(TGridTable& stiffness, int lastNode, double rigidity)
{
    // When the table is replaced, its single row spans 0 to lastNode with constant interpolation.
    // The loop below then writes the rigidity into it, as into any kept row.
    if (!RowsCoverWall(stiffness, lastNode)) {
        stiffness.SetRowCount(1);
        stiffness.Column(StiffnessColumn::FromNode).SetInt(0, 0);
        stiffness.Column(StiffnessColumn::ToNode).SetInt(0, lastNode);
        stiffness.Column(StiffnessColumn::Interpolation).SetInt(0, static_cast<int>(NodeRangeChoice::Constant));
    }
    for (int row = 0; row < stiffness.RowCount(); ++row)
        stiffness.Column(StiffnessColumn::EI).SetFloat(row, rigidity);
}

}  // namespace

design::ProjectUnits DesignUnitsOf(int projectUnits)
{
    switch (projectUnits) {
    case UnitsEnglish: return design::ProjectUnits::English;
    case UnitsSI: return design::ProjectUnits::SI;
    default: return design::ProjectUnits::Other;
    }
}

TSectionChoice InitialSectionChoice(const ProjectSession& session, const design::SectionLibrary& library)
{
    const design::DesignSettings& settings = session.DesignSettings();
    const TProgramData& project = session.Project();
    TSectionChoice choice;
    // A stored section that is not in this library leaves Section empty.
    if (library.findSection(settings.section))
        choice.Section = settings.section;
    const design::SteelGrade* grade = design::findGrade(settings.grade);
    choice.Grade = grade ? grade->name : design::defaultGrade(DesignUnitsOf(project.Units()));
    // A spacing of 0 or less falls back to the project's width Wa. ApplySectionChoice stores 0 for
    // shapes that are not per-pile.
    choice.PileSpacing = settings.pileSpacing > 0 ? settings.pileSpacing : static_cast<double>(project.ActiveWidth);
    return choice;
}

std::vector<TSectionRange> SectionRanges(const design::SectionLibrary& library, std::string_view search)
{
    const std::vector<const design::Section*> found = library.search(search);
    std::vector<TSectionRange> ranges;
    // Looping over the library's ranges, not over the search hits, keeps the library's range
    // order. Within a range, the hits keep the search's order.
    for (const std::string& range : library.ranges()) {
        TSectionRange entry{range, {}};
        for (const design::Section* section : found)
            if (section->range == range)
                entry.Sections.push_back(section);
        if (!entry.Sections.empty())
            ranges.push_back(std::move(entry));
    }
    return ranges;
}

std::vector<TPropertyLine> SectionPropertyLines(const design::Section& section, design::ProjectUnits units)
{
    const design::DisplayedProperties shown = design::displayedProperties(section, units);
    const auto line = [](const char* caption, double value, const std::string& unit) {
        return TPropertyLine{caption, design::reportNumber(value), unit};
    };
    // The last two lines skip reportNumber: the class is its enum value written as an integer, the
    // source is the stored text, and neither has a unit.
    return {
        line("Moment of inertia I", shown.momentOfInertia, shown.inertiaUnit),
        line("Elastic modulus W_el", shown.elasticModulus, shown.modulusUnit),
        line("Plastic modulus W_pl", shown.plasticModulus, shown.modulusUnit),
        line("Shear area A_v", shown.shearArea, shown.areaUnit),
        line("Area A", shown.area, shown.areaUnit),
        line("Mass", shown.mass, shown.massUnit),
        {"Section class", std::to_string(static_cast<int>(section.sectionClass)), ""},
        {"Source", section.source, ""},
    };
}

double ChoiceFlexuralRigidity(const design::SectionLibrary& library, const TSectionChoice& choice,
                              int projectUnits, double activeWidth)
{
    // The section is looked up in its own statement before the grade, so an unknown section is
    // reported ahead of an unknown grade.
    const design::Section& section = FindSection(library, choice.Section);
    return design::wallSection(section, FindGrade(choice.Grade), DesignUnitsOf(projectUnits), activeWidth,
                               choice.PileSpacing)
        .flexuralRigidity;
}

std::string RigidityText(double rigidity, int projectUnits)
{
    const char* unit = projectUnits == UnitsEnglish ? "lb·in²" : projectUnits == UnitsSI ? "kN·m²" : "F·L²";
    return design::reportNumber(rigidity) + " " + unit;
}

std::string ApplySectionChoice(ProjectSession& session, const design::SectionLibrary& library,
                               const TSectionChoice& choice)
{
    // Everything that can throw runs before any write, so a refused choice returns its message and
    // leaves the table and the design settings untouched.
    double rigidity = 0;
    try {
        const TProgramData& project = session.Project();
        rigidity = ChoiceFlexuralRigidity(library, choice, project.Units(), static_cast<double>(project.ActiveWidth));
    } catch (const std::invalid_argument& refused) {
        return "The section cannot be used for this wall: " + std::string(refused.what()) + ".";
    }
    // The dereference relies on ChoiceFlexuralRigidity having just found this section by the same
    // name.
    const design::Section& section = *library.findSection(choice.Section);
    // IncrementCount serves as the wall's last node N.
    WriteStiffness(session.Tables().Stiffness(), session.Project().IncrementCount, rigidity);

    design::DesignSettings settings = session.DesignSettings();
    settings.section = section.name;
    settings.grade = FindGrade(choice.Grade).name;
    // Only per-pile shapes keep a spacing. Other shapes store 0, which InitialSectionChoice later
    // reads as "use Wa".
    settings.pileSpacing = design::perPile(section.shape) ? choice.PileSpacing : 0;
    // The user chose these three: the report no longer calls them defaults.
    std::erase_if(settings.assumed, [](const std::string& name) {
        return name == "section" || name == "grade" || name == "pile_spacing";
    });
    // The settings are copied, edited and stored back whole through SetDesignSettings.
    session.SetDesignSettings(settings);
    return {};
}

std::string StagedStiffnessNote(const ProjectSession& session)
{
    const TProgramData& project = session.Project();
    // A StageCount of 0 also counts as a single stage and gives no note.
    if (project.StageCount <= 1)
        return {};
    return "The section's stiffness was written into the Wall Stiffness table of construction stage " +
           std::to_string(project.CurrentStage) + ". The other stages keep their own stiffness: choose the " +
           "section in each stage that uses it.";
}

std::string SectionSummary(const ProjectSession& session)
{
    const design::DesignSettings& settings = session.DesignSettings();
    // An empty section name is the state where no choice has been applied.
    if (settings.section.empty())
        return "No library section chosen";
    return settings.section + ", " + design::gradeOf(settings, DesignUnitsOf(session.Project().Units()));
}

}  // namespace truvex
