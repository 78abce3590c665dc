#include "truvex/design/wall_design.h"

#include "truvex/design/number_text.h"
#include "truvex/design/unit_names.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>

namespace truvex::design {

namespace {

// The project's stiffness may differ from the section's by this fraction
// before a warning says that the analysis models another wall.
constexpr double kStiffnessTolerance = 0.05;

// The engine's strand area of SI projects is given in mm², its working
// area unit being m².
constexpr double kSquareMetresPerSquareMillimetre = 1e-6;

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }


CaseResults::Kind resultsKind(ProjectCase::Kind kind)
{
    switch (kind) {
    case ProjectCase::Kind::ShortTerm:
        return CaseResults::Kind::ShortTerm;
    case ProjectCase::Kind::LongTerm:
        return CaseResults::Kind::LongTerm;
    case ProjectCase::Kind::Stage:
        return CaseResults::Kind::Stage;
    case ProjectCase::Kind::Single:
        break;
    }
    return CaseResults::Kind::Single;
}

std::string caseName(CaseResults::Kind kind, int number)
{
    return "Case " + std::to_string(number) + " (" + caseKindName(kind) + ")";
}

// The unit names of the analysis' results when no case was analysed to
// give them, composed as the engine composes them.
ResultUnits unitNames(ProjectUnits units)
{
    const UnitLabels labels = unitLabels(units == ProjectUnits::English ? UnitSystem::English
                                         : units == ProjectUnits::SI    ? UnitSystem::SI
                                                                        : UnitSystem::Other);
    auto word = [](std::string label) {
        label.erase(std::remove(label.begin(), label.end(), ' '), label.end());
        return label;
    };
    const std::string length = word(labels.length), force = word(labels.force);
    return {length, force, force + "-" + length, force + "-" + length + "**2"};
}

// The stations on the wall, 0 to n: the results hold one more, below the tip.
std::span<const StationResults> wallStations(const CaseResults& results)
{
    if (results.stations.empty())
        return {};
    return {results.stations.data(), results.stations.size() - 1};
}

// The stations 1 to n − 1.
std::span<const StationResults> interiorStations(const CaseResults& results)
{
    const std::span<const StationResults> stations = wallStations(results);
    return stations.size() < 2 ? stations.first(0) : stations.subspan(1, stations.size() - 2);
}

// The net pressure of the wall at the embedment in equilibrium, top to
// toe; a cantilever's turning from its value at the reversal depth to the
// reversed pressure at the toe, as the net-pressure method takes it.
std::vector<PressureDiagram::Piece> netPressureAtToe(const ProjectCase& designCase, const SafetyFormat& safety,
                                                     const EmbedmentResult& required)
{
    const double toe = designCase.profile.excavationDepth + required.theoreticalEmbedment;
    const PressureDiagram diagram(designCase.profile, designCase.coefficients, safety.factors, toe,
                                  designCase.anchorDepths);
    if (!required.cantilever)
        return diagram.pieces(0, toe);
    const double reversal = std::min(required.reversalDepth, toe);
    std::vector<PressureDiagram::Piece> pieces = diagram.pieces(0, reversal);
    if (toe > reversal) {
        const PressuresAt atToe = diagram.pressuresAt(toe);
        pieces.push_back({reversal, toe, diagram.netPressure(reversal),
                          atToe.retainedPassive - atToe.excavationActive + atToe.netWater});
    }
    return pieces;
}

CaseEmbedment embedmentOf(ProjectCase designCase, const DesignSettings& settings)
{
    designCase.coefficients.passive = settings.passiveMethod;
    designCase.coefficients.wallFrictionRatio = settings.wallFrictionRatio;
    CaseEmbedment embedment;
    embedment.kind = designCase.kind;
    embedment.number = designCase.number;
    embedment.title = designCase.title;
    embedment.anchorDepths = designCase.anchorDepths;
    embedment.notes = designCase.notes;
    embedment.design = designProjectCase(designCase, settings.safety);
    if (embedment.design.required.status == DesignStatus::Found)
        embedment.netPressure = netPressureAtToe(designCase, settings.safety, embedment.design.required);
    return embedment;
}

CheckResult sectionBending(double moment, const WallSection& section, const DesignSettings& settings)
{
    if (settings.bendingMethod == BendingMethod::LimitState)
        return bendingCheck(moment, section.bending);
    return allowableStressBendingCheck(moment, section.bending.elasticModulus, section.yieldStrength,
                                       settings.allowableStressFactor);
}

CheckResult sectionShear(double shear, const WallSection& section, const DesignSettings& settings)
{
    return shearCheck(shear, section.shearArea, section.yieldStrength, settings.gammaM0);
}

// The first case read whole gives the width the results are per.
double projectActiveWidth(const std::vector<ProjectCase>& cases)
{
    for (const ProjectCase& designCase : cases)
        if (designCase.workingActiveWidth > 0 && std::isfinite(designCase.workingActiveWidth))
            return designCase.workingActiveWidth;
    return 0;
}

void chooseSection(WallDesign& design, const SectionLibrary& library, double activeWidth)
{
    const DesignSettings& settings = design.settings;
    // The grade is found also without a section, so that the design says
    // which one it would check with.
    const std::string gradeName = gradeOf(settings, design.units);
    design.grade = findGrade(gradeName);
    if (settings.section.empty())
        return;
    design.section = library.findSection(settings.section);
    if (!design.section)
        design.warnings.push_back("The section \"" + settings.section +
                                  "\" is not in the section library: the wall's bending and shear are not checked.");
    if (!design.grade) {
        std::string known;
        for (const SteelGrade& grade : steelGrades())
            known += (known.empty() ? "" : ", ") + grade.name;
        design.warnings.push_back("The steel grade \"" + gradeName + "\" is not one of " + known +
                                  ": the wall's bending and shear are not checked.");
    }
    if (!design.section || !design.grade)
        return;
    const bool spacingGiven = settings.pileSpacing > 0 && std::isfinite(settings.pileSpacing);
    try {
        WallSection section = wallSection(*design.section, *design.grade, design.units, activeWidth,
                                          spacingGiven ? settings.pileSpacing : activeWidth);
        section.bending.gammaM0 = settings.gammaM0;
        design.wallSection = section;
    } catch (const std::exception& problem) {
        design.warnings.push_back("The section cannot be taken per wall unit of the project: " +
                                  std::string(problem.what()));
        return;
    }
    const WallSection& section = *design.wallSection;
    design.momentResistance = sectionBending(0, section, settings).resistance;
    design.shearResistance = sectionShear(0, section, settings).resistance;
}

// The project's stiffness over the wall in every analysed case against the
// section's. The wall's end stations hold half the EI of their stiffness
// row, as every end station of a row does (two rows meeting at a station
// add up there), so the stations between them are compared.
void compareStiffness(WallDesign& design, const std::vector<CaseResults>& cases)
{
    if (!design.wallSection)
        return;
    double lowest = 0, highest = 0;
    bool any = false;
    for (const CaseResults& results : cases)
        for (const StationResults& station : interiorStations(results)) {
            lowest = any ? std::min(lowest, station.ei) : station.ei;
            highest = any ? std::max(highest, station.ei) : station.ei;
            any = true;
        }
    const double sectionEi = design.wallSection->flexuralRigidity;
    if (!any || std::max(std::abs(lowest - sectionEi), std::abs(highest - sectionEi)) <= kStiffnessTolerance * sectionEi)
        return;
    const std::string unit = designUnitNames(design.units, design.workingUnits).workRigidity;
    const std::string projectEi =
        lowest == highest ? reportNumber(lowest) : reportNumber(lowest) + " to " + reportNumber(highest);
    design.warnings.push_back("The project's wall stiffness EI, " + projectEi + " " + unit +
                              " per wall unit, differs from the section's, " + reportNumber(sectionEi) + " " + unit +
                              ", by more than 5 %: the analysis' moments and deflections are those of another wall.");
}

double tiebackCapacityOf(const DesignSettings& settings, ProjectUnits units)
{
    switch (settings.tiebackCapacity) {
    case TiebackCapacity::Given:
        return settings.tiebackForce;
    case TiebackCapacity::Tendon: {
        const double area =
            units == ProjectUnits::SI ? settings.strandArea * kSquareMetresPerSquareMillimetre : settings.strandArea;
        return tendonCapacity(settings.strands, area, settings.strandUltimateStrength, settings.tendonFactor);
    }
    case TiebackCapacity::None:
        break;
    }
    return 0;
}

double deflectionLimitOf(const DesignSettings& settings, const ProjectCase* designCase)
{
    if (settings.deflectionLimit == DeflectionLimit::Absolute)
        return finiteOrZero(settings.deflectionLength);
    if (!designCase || !(settings.deflectionRatio > 0))
        return 0;
    return finiteOrZero(deflectionLimitFromHeight(designCase->workingFreeHeight, settings.deflectionRatio));
}

CaseChecks checksOf(const WallDesign& design, const CaseResults& results, const ProjectCase* designCase)
{
    const DesignSettings& settings = design.settings;
    CaseChecks checks;
    checks.kind = results.kind;
    checks.number = results.number;
    checks.title = results.title;
    checks.closed = results.closed;
    auto keepLargest = [](double value, double depth, double& largest, double& largestDepth) {
        if (std::abs(value) > largest) {
            largest = std::abs(value);
            largestDepth = depth;
        }
    };
    for (const StationResults& station : wallStations(results)) {
        keepLargest(station.moment, station.x, checks.maximumMoment, checks.maximumMomentDepth);
        keepLargest(station.shear, station.x, checks.maximumShear, checks.maximumShearDepth);
        keepLargest(station.deflection, station.x, checks.maximumDeflection, checks.maximumDeflectionDepth);
    }
    checks.deflectionLimit = deflectionLimitOf(settings, designCase);
    checks.deflection = deflectionCheck(checks.maximumDeflection, checks.deflectionLimit);
    if (design.wallSection) {
        checks.bending = sectionBending(checks.maximumMoment, *design.wallSection, settings);
        checks.shear = sectionShear(checks.maximumShear, *design.wallSection, settings);
    }
    if (settings.tiebackCapacity != TiebackCapacity::None) {
        const double capacity = finiteOrZero(tiebackCapacityOf(settings, design.units));
        for (const TiebackResults& tieback : results.tiebacks)
            checks.tiebacks.push_back(
                {tieback.number, tieback.depth, tieback.forcePerTieback, tiebackCheck(tieback.forcePerTieback, capacity)});
    }
    return checks;
}

// The largest and smallest moment and deflection at each station over the
// cases whose wall has the stations of the first.
std::vector<EnvelopePoint> envelopeOf(const std::vector<CaseResults>& cases, std::vector<std::string>& warnings)
{
    std::vector<EnvelopePoint> envelope;
    for (const CaseResults& results : cases) {
        const std::span<const StationResults> stations = wallStations(results);
        if (envelope.empty()) {
            for (const StationResults& station : stations)
                envelope.push_back(
                    {station.x, station.moment, station.moment, station.deflection, station.deflection});
            continue;
        }
        if (stations.size() != envelope.size()) {
            warnings.push_back(caseName(results.kind, results.number) +
                               " is left out of the envelope: its wall has other stations than the first case's.");
            continue;
        }
        for (std::size_t i = 0; i < stations.size(); ++i) {
            EnvelopePoint& point = envelope[i];
            point.momentMin = std::min(point.momentMin, stations[i].moment);
            point.momentMax = std::max(point.momentMax, stations[i].moment);
            point.deflectionMin = std::min(point.deflectionMin, stations[i].deflection);
            point.deflectionMax = std::max(point.deflectionMax, stations[i].deflection);
        }
    }
    return envelope;
}

const ProjectCase* caseNumbered(const std::vector<ProjectCase>& cases, int number)
{
    const auto found =
        std::find_if(cases.begin(), cases.end(), [&](const ProjectCase& c) { return c.number == number; });
    return found == cases.end() ? nullptr : &*found;
}

void noteAnalysis(WallDesign& design, const std::vector<ProjectCase>& cases, const RunSummary& analysis)
{
    if (analysis.status != RunSummary::Status::Completed) {
        design.analysisMessage = analysis.message.empty() ? "The analysis stopped." : analysis.message;
        design.warnings.push_back("The analysis stopped: " + design.analysisMessage);
    } else if (analysis.cases.empty()) {
        design.analysisMessage = "The analysis gave no results.";
        design.warnings.push_back(design.analysisMessage);
    }
    for (const CaseResults& results : analysis.cases)
        if (!results.closed)
            design.warnings.push_back(caseName(results.kind, results.number) +
                                      " did not reach closure within the tolerance: its results are not converged.");
    for (const ProjectCase& designCase : cases)
        if (designCase.number > static_cast<int>(analysis.cases.size()))
            design.warnings.push_back(caseName(resultsKind(designCase.kind), designCase.number) +
                                      " was not analysed: it is not checked.");
}

void noteWhatIsNotChecked(WallDesign& design, const std::vector<CaseResults>& cases)
{
    if (design.settings.section.empty())
        design.notChecked.push_back("the section's bending and shear (no section chosen)");
    const bool tiebacks =
        std::any_of(cases.begin(), cases.end(), [](const CaseResults& c) { return !c.tiebacks.empty(); });
    if (tiebacks && design.settings.tiebackCapacity == TiebackCapacity::None)
        design.notChecked.push_back("the tiebacks (no capacity given)");
}

}  // namespace

bool WallDesign::passes() const
{
    if (!analysisMessage.empty() || checks.empty() || embedments.empty())
        return false;
    if (!settings.section.empty() && !wallSection)
        return false;
    for (const CaseEmbedment& embedment : embedments)
        if (!embedment.design.sufficient())
            return false;
    for (const CaseChecks& c : checks) {
        if (!c.closed || !c.deflection.passes || (c.bending && !c.bending->passes) || (c.shear && !c.shear->passes))
            return false;
        for (const TiebackCheck& tieback : c.tiebacks)
            if (!tieback.check.passes)
                return false;
    }
    return true;
}

WallDesign designWall(std::string_view projectText, const DesignSettings& settings, const SectionLibrary& library,
                      const RunSummary& analysis)
{
    WallDesign design;
    design.settings = settings;
    const std::vector<ProjectCase> cases = projectCases(projectText);
    design.projectTitle = cases.front().title;
    design.units = cases.front().units;
    design.workingUnits = analysis.cases.empty() ? unitNames(design.units) : analysis.cases.front().units;

    if (settings.stages == StagesChecked::Every)
        for (const ProjectCase& designCase : cases)
            design.embedments.push_back(embedmentOf(designCase, settings));
    else
        design.embedments.push_back(embedmentOf(cases.back(), settings));

    chooseSection(design, library, projectActiveWidth(cases));
    compareStiffness(design, analysis.cases);
    for (const CaseResults& results : analysis.cases)
        design.checks.push_back(checksOf(design, results, caseNumbered(cases, results.number)));
    design.envelope = envelopeOf(analysis.cases, design.warnings);
    noteAnalysis(design, cases, analysis);
    noteWhatIsNotChecked(design, analysis.cases);
    return design;
}

AnalysedDesign analyseAndDesign(std::string_view projectText, const DesignSettings& settings,
                                const SectionLibrary& library)
{
    AnalysedDesign designed{analyseProject(projectText).summary, {}};
    designed.wall = designWall(projectText, settings, library, designed.analysis);
    return designed;
}

std::string verdictLine(const WallDesign& design)
{
    if (!design.passes())
        return "the wall does not pass";
    if (design.notChecked.empty())
        return "the wall passes";
    std::string line = "the wall passes the checks made (not checked: ";
    for (std::size_t i = 0; i < design.notChecked.size(); ++i)
        line += (i ? "; " : "") + design.notChecked[i];
    return line + ")";
}

}  // namespace truvex::design
