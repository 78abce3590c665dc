#include "design_report.h"

#include "svg_graph.h"
#include "truvex/design/customary_units.h"
#include "truvex/design/number_text.h"
#include "truvex/design/unit_names.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace truvex::design {

namespace {

const char* unitSystemText(ProjectUnits units)
{
    switch (units) {
    case ProjectUnits::English:
        return "English: the design in feet and pounds, the analysis and its checks in inches and pounds";
    case ProjectUnits::SI:
        return "SI: metres and kilonewtons";
    case ProjectUnits::Other:
        break;
    }
    return "the project's own units";
}

// "12.3 ft"; a value that does not exist is "—".
std::string quantity(double value, const std::string& unit)
{
    return std::isfinite(value) ? reportNumber(value) + " " + unit : "—";
}

std::string ratio(double value) { return std::isfinite(value) ? fixed(value, 2) : "—"; }

template <class Kind>
std::string caseNameOf(Kind kind, int number, const std::string& title)
{
    std::string name;
    switch (kind) {
    case Kind::ShortTerm:
        name = "Case " + std::to_string(number) + ", short term";
        break;
    case Kind::LongTerm:
        name = "Case " + std::to_string(number) + ", long term";
        break;
    case Kind::Stage:
        name = "Stage " + std::to_string(number);
        break;
    case Kind::Single:
        name = "Case " + std::to_string(number);
        break;
    }
    return title.empty() ? name : name + ": " + title;
}

}  // namespace

std::string caseName(ProjectCase::Kind kind, int number, const std::string& title)
{
    return caseNameOf(kind, number, title);
}

std::string caseName(CaseResults::Kind kind, int number, const std::string& title)
{
    return caseNameOf(kind, number, title);
}

namespace {

// Building blocks of the HTML, every text escaped once here.
std::string cell(const std::string& text, const char* tag = "td") { return std::string("<") + tag + ">" + htmlEscaped(text) + "</" + tag + ">"; }

std::string row(const std::vector<std::string>& cells, const char* tag = "td")
{
    std::string text = "<tr>";
    for (const std::string& c : cells)
        text += cell(c, tag);
    return text + "</tr>\n";
}

std::string table(const std::vector<std::string>& heading, const std::vector<std::vector<std::string>>& rows,
                  const char* className = "grid")
{
    std::string text = std::string("<table class=\"") + className + "\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n";
    // A heading row repeats on every page a table runs over.
    if (!heading.empty())
        text += "<thead>" + row(heading, "th") + "</thead>\n";
    for (const std::vector<std::string>& r : rows)
        text += row(r);
    return text + "</table>\n";
}

std::string paragraph(const std::string& text) { return "<p>" + htmlEscaped(text) + "</p>\n"; }
std::string heading(int level, const std::string& text)
{
    const std::string tag = "h" + std::to_string(level);
    return "<" + tag + ">" + htmlEscaped(text) + "</" + tag + ">\n";
}

std::string verdictText(const CheckResult& check) { return check.verdict.empty() ? "—" : check.verdict; }

bool embedmentFound(const ProjectDesign& design) { return design.required.status == DesignStatus::Found; }


}  // namespace

// The factors of a safety format that differ from no factor, in words.
std::string factorsText(const SafetyFactors& f)
{
    std::vector<std::string> parts;
    if (f.passive != 1)
        parts.push_back("Kp and the passive cohesion term ÷ " + reportNumber(f.passive));
    if (f.tanPhi != 1)
        parts.push_back("tan φ′ ÷ " + reportNumber(f.tanPhi));
    if (f.cohesion != 1)
        parts.push_back("c′ ÷ " + reportNumber(f.cohesion));
    if (f.undrained != 1)
        parts.push_back("cu ÷ " + reportNumber(f.undrained));
    if (f.surcharge != 1)
        parts.push_back("surcharge × " + reportNumber(f.surcharge));
    if (f.embedmentIncrease != 0)
        parts.push_back("embedment + " + reportNumber(f.embedmentIncrease * 100) + " %");
    if (parts.empty())
        return "none (the theoretical limit equilibrium)";
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

const char* passiveMethodName(PassiveMethod method)
{
    switch (method) {
    case PassiveMethod::Coulomb:
        return "Coulomb";
    case PassiveMethod::LowerBound:
        return "lower bound (Lancellotta 2002)";
    case PassiveMethod::Rankine:
        break;
    }
    return "Rankine";
}

namespace {

struct SettingRow {
    std::string name;
    std::string value;
};

// The settings that apply, by the names the design file gives them.
std::vector<SettingRow> settingRows(const WallDesign& design, const DesignUnitNames& u)
{
    const DesignSettings& s = design.settings;
    const bool english = design.units == ProjectUnits::English;
    const bool si = design.units == ProjectUnits::SI;
    std::vector<SettingRow> rows{{"safety_format", s.safety.name()}};
    const SafetyFactors& f = s.safety.factors;
    switch (s.safety.kind) {
    case SafetyFormat::Kind::PassiveFactor:
        rows.push_back({"passive_factor", reportNumber(f.passive)});
        break;
    case SafetyFormat::Kind::EmbedmentIncrease:
        rows.push_back({"embedment_increase", reportNumber(f.embedmentIncrease)});
        break;
    case SafetyFormat::Kind::UserDefined:
        rows.push_back({"user_passive_factor", reportNumber(f.passive)});
        rows.push_back({"user_tan_phi_factor", reportNumber(f.tanPhi)});
        rows.push_back({"user_cohesion_factor", reportNumber(f.cohesion)});
        rows.push_back({"user_undrained_factor", reportNumber(f.undrained)});
        rows.push_back({"user_surcharge_factor", reportNumber(f.surcharge)});
        rows.push_back({"user_embedment_increase", reportNumber(f.embedmentIncrease)});
        break;
    case SafetyFormat::Kind::FactoredStrength:
        break;
    }
    rows.push_back({"passive_method", passiveMethodName(s.passiveMethod)});
    rows.push_back({"wall_friction_ratio", reportNumber(s.wallFrictionRatio)});
    rows.push_back({"section", s.section.empty() ? "none chosen" : s.section});
    rows.push_back({"grade", gradeOf(s, design.units)});
    if (design.section && perPile(design.section->shape))
        rows.push_back({"pile_spacing", s.pileSpacing > 0 ? quantity(s.pileSpacing, u.workLength)
                                                          : "the project's Wa"});
    if (s.bendingMethod == BendingMethod::LimitState) {
        rows.push_back({"bending_method", "limit state (EN 1993-5)"});
        rows.push_back({"gamma_m0", reportNumber(s.gammaM0)});
    } else {
        rows.push_back({"bending_method", "allowable stress"});
        rows.push_back({"allowable_stress_factor", reportNumber(s.allowableStressFactor)});
    }
    if (s.deflectionLimit == DeflectionLimit::FreeHeightRatio) {
        rows.push_back({"deflection_limit", "free height ratio"});
        rows.push_back({"deflection_ratio", reportNumber(s.deflectionRatio)});
    } else {
        rows.push_back({"deflection_limit", "absolute"});
        rows.push_back({"deflection_length", quantity(s.deflectionLength, u.workLength)});
    }
    switch (s.tiebackCapacity) {
    case TiebackCapacity::None:
        rows.push_back({"tieback_capacity", "none (not checked)"});
        break;
    case TiebackCapacity::Given:
        rows.push_back({"tieback_capacity", "given"});
        rows.push_back({"tieback_force", quantity(s.tiebackForce, u.workForce)});
        break;
    case TiebackCapacity::Tendon:
        rows.push_back({"tieback_capacity", "tendon"});
        rows.push_back({"strands", std::to_string(s.strands)});
        rows.push_back({"strand_area", quantity(s.strandArea, english ? "in²" : si ? "mm²" : u.workLength + "²")});
        rows.push_back({"strand_ultimate_strength",
                        quantity(s.strandUltimateStrength, english ? "psi" : si ? "kPa" : u.workForce + "/" + u.workLength + "²")});
        rows.push_back({"tendon_factor", reportNumber(s.tendonFactor)});
        break;
    }
    rows.push_back({"stages", s.stages == StagesChecked::Final ? "final" : "every"});
    return rows;
}

// The graph colours: the design's line, the envelope's two sides, limits.
constexpr const char* kLineColour = "#1f4e9c";
constexpr const char* kSecondColour = "#2e8b57";
constexpr const char* kLimitColour = "#c0392b";
constexpr const char* kLevelColour = "#7f7f7f";
constexpr int kGraphWidth = 640;
constexpr int kGraphHeight = 400;

class ReportBuilder {
public:
    ReportBuilder(const WallDesign& design, std::string_view projectText, const ReportContext& context)
        : d_(design), cases_(projectCases(projectText)), context_(context), u_(designUnitNames(design.units, design.workingUnits))
    {
    }

    void build(std::vector<std::string>& pieces, std::vector<ReportGraph>& graphs, std::string& title);

private:
    const ProjectCase* projectCase(int number) const;
    const ProjectCase* designedCase() const;
    void summary();
    void settings();
    void soilProfile();
    void embedments();
    void embedment(const CaseEmbedment& e);
    void checks();
    void warnings();
    void graphs();
    void sources();
    void addGraph(const SvgGraph& graph, const std::string& caption);

    const WallDesign& d_;
    const std::vector<ProjectCase> cases_;   // the project's, as the design reads them
    const ReportContext& context_;
    const DesignUnitNames u_;
    std::string out_;
    std::vector<std::string> pieces_;
    std::vector<ReportGraph> graphs_;
};

const ProjectCase* ReportBuilder::projectCase(int number) const
{
    return number >= 1 && number <= static_cast<int>(cases_.size()) ? &cases_[number - 1] : nullptr;
}

const ProjectCase* ReportBuilder::designedCase() const
{
    if (!d_.embedments.empty())
        return projectCase(d_.embedments.back().number);
    return cases_.empty() ? nullptr : &cases_.back();
}

std::string overallVerdict(const WallDesign& d)
{
    if (!d.passes())
        return "The wall does not pass: see the embedment and the checks below, and the warnings.";
    if (d.notChecked.empty())
        return "The wall passes: every embedment designed is at least the one required and every check passes.";
    std::string missing;
    for (const std::string& part : d.notChecked)
        missing += (missing.empty() ? "" : "; ") + part;
    return "The wall passes the checks made: every embedment designed is at least the one required and every check "
           "made passes. Not checked: " + missing + ".";
}

void ReportBuilder::summary()
{
    out_ += heading(1, "Wall design: " + (d_.projectTitle.empty() ? context_.projectFile : d_.projectTitle));
    out_ += "<p class=\"verdict\">" + htmlEscaped(overallVerdict(d_)) + "</p>\n";
    std::vector<std::vector<std::string>> rows{
        {"Project file", context_.projectFile},
        {"Title", d_.projectTitle.empty() ? "—" : d_.projectTitle},
        {"Program", "Truvex " + context_.programVersion},
        {"Date", context_.dateText},
        {"Units", unitSystemText(d_.units)},
    };
    const ProjectCase* designCase = designedCase();
    if (designCase && designCase->designable()) {
        rows.push_back({"Wall length", quantity(designCase->wallLength, u_.length)});
        rows.push_back({"Free height H", quantity(designCase->profile.excavationDepth, u_.length)});
    } else {
        const std::string why = designCase ? "— (" + designCase->problem + ")" : "— (the project holds no case)";
        rows.push_back({"Wall length", why});
        rows.push_back({"Free height H", why});
    }
    rows.push_back({"Width for earth pressure Wa", designCase && designCase->workingActiveWidth > 0
                                                       ? quantity(designCase->workingActiveWidth, u_.workLength)
                                                       : "— (the case could not be read)"});
    if (d_.section) {
        const DisplayedProperties shown = displayedProperties(*d_.section, d_.units);
        rows.push_back({"Section", d_.section->name + " (" + d_.section->range + "), I = " +
                                       quantity(shown.momentOfInertia, shown.inertiaUnit) + ", W_el = " +
                                       quantity(shown.elasticModulus, shown.modulusUnit) + ", W_pl = " +
                                       quantity(shown.plasticModulus, shown.modulusUnit) + ", " +
                                       quantity(shown.mass, shown.massUnit)});
    } else {
        rows.push_back({"Section", d_.settings.section.empty() ? "— (no section chosen: the section is not checked)"
                                                              : "— (" + d_.settings.section + " is not in the library)"});
    }
    if (d_.grade)
        rows.push_back({"Steel grade", d_.grade->name + ", f_y = " + reportNumber(d_.grade->yieldStrength / 1e6) + " MPa" +
                                           (d_.units == ProjectUnits::English
                                                ? " (" + reportNumber(d_.grade->yieldStrength / kKsi) + " ksi)"
                                                : std::string())});
    else
        rows.push_back({"Steel grade", "— (" + gradeOf(d_.settings, d_.units) +
                                           " is not a known grade)"});
    if (d_.wallSection) {
        rows.push_back({"EI per wall unit Wa", quantity(d_.wallSection->flexuralRigidity, u_.workRigidity)});
        rows.push_back({"Moment resistance per Wa", quantity(d_.momentResistance, u_.workMoment)});
        rows.push_back({"Shear resistance per Wa", quantity(d_.shearResistance, u_.workForce)});
    }
    out_ += table({}, rows, "summary");
}

void ReportBuilder::settings()
{
    out_ += heading(2, "Design settings");
    std::vector<std::vector<std::string>> rows;
    const auto assumed = [&](const std::string& name) {
        return std::find(d_.settings.assumed.begin(), d_.settings.assumed.end(), name) != d_.settings.assumed.end();
    };
    // Only the settings this design uses are shown, and only those of them
    // that were assumed are named: a factor of another safety format is
    // no assumption of this design.
    std::string names;
    for (const SettingRow& setting : settingRows(d_, u_)) {
        rows.push_back({setting.name, setting.value + (assumed(setting.name) ? " (default)" : "")});
        if (assumed(setting.name))
            names += (names.empty() ? "" : ", ") + setting.name;
    }
    out_ += table({"Setting", "Value"}, rows);
    if (names.empty()) {
        out_ += paragraph("Every setting this design uses was given in the design file.");
        return;
    }
    out_ += paragraph("Not in the design file, so taken at their default: " + names + ".");
}

void ReportBuilder::soilProfile()
{
    const ProjectCase* designCase = designedCase();
    out_ += heading(2, "Soil profile");
    if (!designCase || designCase->profile.layers.empty()) {
        out_ += paragraph("— (no soil layers: " + (designCase ? designCase->problem : std::string("the project holds no case")) + ")");
        return;
    }
    const DesignProfile& profile = designCase->profile;
    out_ += paragraph("The layers of the designed case, " + caseName(designCase->kind, designCase->number, designCase->title) +
                      ", as the design takes them (the top-of-layer values; the last layer continues below its bottom).");
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < profile.layers.size(); ++i) {
        const DesignLayer& layer = profile.layers[i];
        const std::string strength =
            layer.undrained ? "cu = " + quantity(layer.cohesion, u_.pressure) + " (undrained)"
                            : "c′ = " + quantity(layer.cohesion, u_.pressure) + ", φ′ = " + reportNumber(layer.frictionAngle) + "°";
        rows.push_back({std::to_string(i + 1), quantity(layer.top, u_.length), quantity(layer.bottom, u_.length),
                        quantity(layer.unitWeight, u_.unitWeight), quantity(layer.submergedUnitWeight, u_.unitWeight),
                        strength, layer.givenActiveCoefficient > 0 ? reportNumber(layer.givenActiveCoefficient) : "—"});
    }
    out_ += table({"Layer", "Top", "Bottom", "γ", "γ′", "Strength", "Ka given"}, rows);
    const auto water = [&](double depth) {
        return std::isfinite(depth) ? "at " + quantity(depth, u_.length) + " depth" : std::string("— (none)");
    };
    out_ += table({}, {{"Water table, retained side", water(profile.waterDepthBehind)},
                       {"Water table, excavation side", water(profile.waterDepthFront)},
                       {"Unit weight of water γw", quantity(profile.waterUnitWeight, u_.unitWeight)},
                       {"Uniform surcharge", quantity(profile.surcharge, u_.pressure)}},
                  "summary");
}

std::string methodText(const CaseEmbedment& e)
{
    if (e.anchorDepths.empty())
        return "Cantilever: the net-pressure method (the pressure reverses below the reversal depth and turns "
               "linearly to the reversed net pressure at the toe).";
    if (e.anchorDepths.size() == 1)
        return "Free earth support about the anchor level.";
    return "Free earth support about the lowest of " + std::to_string(e.anchorDepths.size()) +
           " anchor levels; the upper levels take the net pressure above the lowest level by tributary width "
           "(half-way to the neighbouring levels).";
}

void ReportBuilder::embedment(const CaseEmbedment& e)
{
    const ProjectDesign& design = e.design;
    const EmbedmentResult& required = design.required;
    out_ += heading(3, caseName(e.kind, e.number, e.title));
    out_ += paragraph(methodText(e));
    const DesignSettings& s = d_.settings;
    std::vector<std::vector<std::string>> rows{
        {"Safety format", s.safety.name() + "; factors: " + factorsText(s.safety.factors)},
        {"Passive coefficient", std::string(passiveMethodName(s.passiveMethod)) + ", δ/φ = " + reportNumber(s.wallFrictionRatio)},
    };
    const bool found = embedmentFound(design);
    // Without an embedment the first row says why, the others refer to it.
    const std::string reason = "— (" + (required.message.empty() ? std::string("not designed") : required.message) + ")";
    const std::string missing = "— (no embedment found)";
    rows.push_back({"Theoretical embedment", found ? quantity(required.theoreticalEmbedment, u_.length) : reason});
    rows.push_back({"Design embedment", found ? quantity(required.designEmbedment, u_.length) : missing});
    rows.push_back({"Provided embedment", quantity(design.providedEmbedment, u_.length)});
    const SafetyResult& provided = design.provided;
    std::string safety;
    if (provided.status == DesignStatus::Found) {
        safety = provided.factorName + (factorIsLowerBound(provided) ? " at least " : " = ") + reportNumber(provided.factor) + " (" +
                 reportNumber(s.safety.governingFactor()) + " asked for)";
    } else {
        safety = provided.message.empty() || provided.message == required.message
                     ? missing
                     : "— (" + provided.message + ")";
    }
    rows.push_back({"Factor of safety of the provided embedment", safety});
    const ProjectCase* designCase = projectCase(e.number);
    for (std::size_t i = 0; i < e.anchorDepths.size(); ++i) {
        const std::string level = "Anchor " + std::to_string(i + 1) + " at " + quantity(e.anchorDepths[i], u_.length);
        if (!found || i >= required.anchorForces.size()) {
            rows.push_back({level, missing});
            continue;
        }
        const double force = required.anchorForces[i];
        std::string text = quantity(force, u_.lineForce) + " horizontal";
        if (designCase && i < designCase->tiebackSpacings.size())
            text += "; " + quantity(force * designCase->tiebackSpacings[i], u_.force) + " per tieback at " +
                    quantity(designCase->tiebackSpacings[i], u_.length) + " spacing";
        rows.push_back({level, text});
    }
    rows.push_back({"Maximum moment", found ? quantity(required.maximumMoment, u_.lineMoment) + " at " +
                                                  quantity(required.zeroShearDepth, u_.length) + " depth"
                                            : missing});
    std::string verdict;
    if (!found)
        verdict = "cannot be designed";
    else if (design.sufficient())
        verdict = "sufficient: the provided embedment is at least the design embedment";
    else
        verdict = "insufficient: the provided embedment is less than the design embedment";
    rows.push_back({"Verdict", verdict});
    out_ += table({}, rows, "summary");
    std::vector<std::string> notes = e.notes;
    notes.insert(notes.end(), required.notes.begin(), required.notes.end());
    if (!notes.empty()) {
        out_ += "<ul class=\"notes\">\n";
        for (const std::string& note : notes)
            out_ += "<li>" + htmlEscaped(note) + "</li>\n";
        out_ += "</ul>\n";
    }
}

void ReportBuilder::embedments()
{
    out_ += heading(2, "Embedment");
    out_ += paragraph("Limit equilibrium per unit length of wall, in " + u_.length + " and " + u_.force +
                      "; embedments below the excavation level.");
    if (d_.embedments.empty())
        out_ += paragraph("— (no case was designed)");
    for (const CaseEmbedment& e : d_.embedments)
        embedment(e);
}

std::string resistanceText(const std::optional<CheckResult>& check, double value, const std::string& unit,
                           const WallDesign& d)
{
    if (check)
        return quantity(value, unit);
    return d.section ? "— (not checked)" : "— (no section)";
}

void ReportBuilder::checks()
{
    out_ += heading(2, "Checks");
    out_ += paragraph("The analysis' largest values of every case, per wall unit Wa, in " + u_.workLength + " and " +
                      u_.workForce + "; the tieback forces along the tieback, per tieback, as magnitudes.");
    if (!d_.checks.empty()) {
        out_ += "<ul class=\"cases\">\n";
        for (const CaseChecks& c : d_.checks)
            out_ += "<li>" + htmlEscaped(caseName(c.kind, c.number, c.title)) +
                    (c.closed ? "" : " (the analysis did not close: its values are not converged)") + "</li>\n";
        out_ += "</ul>\n";
    }
    std::vector<std::vector<std::string>> bending, shear, deflection, tiebacks;
    for (const CaseChecks& c : d_.checks) {
        const std::string name = caseName(c.kind, c.number, "");
        const auto depth = [&](double z) { return quantity(z, u_.workLength); };
        bending.push_back({name, quantity(c.maximumMoment, u_.workMoment), depth(c.maximumMomentDepth),
                           resistanceText(c.bending, c.bending ? c.bending->resistance : 0, u_.workMoment, d_),
                           c.bending ? ratio(c.bending->utilisation) : "—", c.bending ? verdictText(*c.bending) : "not checked"});
        shear.push_back({name, quantity(c.maximumShear, u_.workForce), depth(c.maximumShearDepth),
                         resistanceText(c.shear, c.shear ? c.shear->resistance : 0, u_.workForce, d_),
                         c.shear ? ratio(c.shear->utilisation) : "—", c.shear ? verdictText(*c.shear) : "not checked"});
        const bool limited = c.deflectionLimit > 0 && std::isfinite(c.deflectionLimit);
        deflection.push_back({name, quantity(c.maximumDeflection, u_.workLength), depth(c.maximumDeflectionDepth),
                              limited ? quantity(c.deflectionLimit, u_.workLength) : "— (no limit could be worked out)",
                              limited ? ratio(c.deflection.utilisation) : "—", verdictText(c.deflection)});
        for (const TiebackCheck& t : c.tiebacks)
            tiebacks.push_back({name, std::to_string(t.number), quantity(t.depth, u_.workLength),
                                quantity(t.check.action, u_.workForce), quantity(t.check.resistance, u_.workForce),
                                ratio(t.check.utilisation), verdictText(t.check)});
    }
    if (d_.checks.empty()) {
        out_ += paragraph("— (no case was analysed" +
                          (d_.analysisMessage.empty() ? std::string(")") : ": " + d_.analysisMessage + ")"));
        return;
    }
    out_ += heading(3, "Bending");
    out_ += table({"Case", "M_Ed", "at depth", "M_Rd", "Utilisation", "Verdict"}, bending);
    out_ += heading(3, "Shear");
    out_ += table({"Case", "V_Ed", "at depth", "V_Rd", "Utilisation", "Verdict"}, shear);
    out_ += heading(3, "Deflection");
    out_ += table({"Case", "Deflection", "at depth", "Limit", "Utilisation", "Verdict"}, deflection);
    out_ += heading(3, "Tiebacks");
    if (tiebacks.empty())
        out_ += paragraph(d_.settings.tiebackCapacity == TiebackCapacity::None
                              ? "— (no tieback capacity given: the tiebacks are not checked)"
                              : "— (no tiebacks)");
    else
        out_ += table({"Case", "Tieback", "Depth", "Force per tieback", "Capacity", "Utilisation", "Verdict"}, tiebacks);
}

void ReportBuilder::warnings()
{
    out_ += heading(2, "Warnings");
    // The design's warnings hold an analysis that stopped or did not close.
    const std::vector<std::string>& all = d_.warnings;
    if (all.empty()) {
        out_ += paragraph("None.");
        return;
    }
    out_ += "<ul class=\"warnings\">\n";
    for (const std::string& warning : all)
        out_ += "<li>" + htmlEscaped(warning) + "</li>\n";
    out_ += "</ul>\n";
}

void ReportBuilder::addGraph(const SvgGraph& graph, const std::string& caption)
{
    pieces_.push_back(std::move(out_));
    out_.clear();
    const std::string number = std::to_string(graphs_.size() + 1);
    graphs_.push_back({"graph-" + number, "Figure " + number + ". " + caption, graph.svg(kGraphWidth, kGraphHeight),
                       kGraphWidth, kGraphHeight});
    out_ += "<p class=\"caption\">" + htmlEscaped(graphs_.back().caption) + "</p>\n";
}

void ReportBuilder::graphs()
{
    // Two graphs to a printed page.
    out_ += "<h2 style=\"page-break-before: always\">Graphs</h2>\n";
    const std::size_t before = graphs_.size();
    for (const CaseEmbedment& e : d_.embedments) {
        if (!embedmentFound(e.design) || e.netPressure.empty())
            continue;
        SvgGraph graph("Net pressure (" + u_.pressure + ")", "Depth (" + u_.length + ")");
        GraphLine line{"net pressure", kLineColour, false, {}};
        for (const PressureDiagram::Piece& piece : e.netPressure) {
            line.points.push_back({piece.atTop, piece.top});
            line.points.push_back({piece.atBottom, piece.bottom});
        }
        graph.addLine(std::move(line));
        if (const ProjectCase* designCase = projectCase(e.number))
            graph.addDepthMark(designCase->profile.excavationDepth, "excavation level", kLevelColour);
        for (std::size_t i = 0; i < e.anchorDepths.size(); ++i)
            graph.addDepthMark(e.anchorDepths[i], i == 0 ? "anchor levels" : "", kSecondColour);
        addGraph(graph, "Net pressure at the embedment in equilibrium, " + caseName(e.kind, e.number, e.title) +
                            " (retained side minus excavation side, per unit length of wall; positive towards "
                            "the excavation).");
    }
    if (!d_.envelope.empty()) {
        const UnitConversion toDesign = unitConversion(d_.units);
        const std::string depthTitle = "Depth (" + u_.length + ")";
        SvgGraph moments("Bending moment (" + u_.workMoment + " per Wa)", depthTitle);
        SvgGraph deflections("Deflection (" + u_.workLength + ")", depthTitle);
        // With one case, or cases alike, the envelope is one line.
        const bool oneLine = std::all_of(d_.envelope.begin(), d_.envelope.end(), [](const EnvelopePoint& p) {
            return p.momentMin == p.momentMax && p.deflectionMin == p.deflectionMax;
        });
        GraphLine momentMax{oneLine ? "moment" : "largest moment", kLineColour, false, {}};
        GraphLine momentMin{"smallest moment", kSecondColour, false, {}};
        GraphLine deflectionMax{oneLine ? "deflection" : "largest deflection", kLineColour, false, {}};
        GraphLine deflectionMin{"smallest deflection", kSecondColour, false, {}};
        for (const EnvelopePoint& p : d_.envelope) {
            const double depth = toDesign.toLength(p.depth);
            momentMax.points.push_back({p.momentMax, depth});
            momentMin.points.push_back({p.momentMin, depth});
            deflectionMax.points.push_back({p.deflectionMax, depth});
            deflectionMin.points.push_back({p.deflectionMin, depth});
        }
        moments.addLine(std::move(momentMax));
        deflections.addLine(std::move(deflectionMax));
        if (!oneLine) {
            moments.addLine(std::move(momentMin));
            deflections.addLine(std::move(deflectionMin));
        }
        const std::string over = d_.checks.size() == 1 ? " of the analysed case" : " envelope over every analysed case";
        std::string momentCaption = "Bending moment" + over;
        if (d_.momentResistance > 0 && std::isfinite(d_.momentResistance)) {
            moments.addValueMark(d_.momentResistance, "±M_Rd", kLimitColour);
            moments.addValueMark(-d_.momentResistance, "", kLimitColour);
            momentCaption += ", against ±M_Rd = " + quantity(d_.momentResistance, u_.workMoment);
        } else {
            momentCaption += " (no moment resistance: no section)";
        }
        addGraph(moments, momentCaption + ".");
        std::string deflectionCaption = "Deflection" + over;
        if (!d_.checks.empty()) {
            const CaseChecks& last = d_.checks.back();
            if (last.deflectionLimit > 0 && std::isfinite(last.deflectionLimit)) {
                deflections.addValueMark(last.deflectionLimit, "±limit", kLimitColour);
                deflections.addValueMark(-last.deflectionLimit, "", kLimitColour);
                deflectionCaption += ", against the limit ±" + quantity(last.deflectionLimit, u_.workLength) + " of " +
                                     caseName(last.kind, last.number, last.title);
            }
        }
        addGraph(deflections, deflectionCaption + ".");
    }
    if (graphs_.size() == before)
        out_ += paragraph("— (no graph: no embedment was found and no case was analysed)");
}

void ReportBuilder::sources()
{
    out_ += heading(2, "Sources");
    std::vector<std::string> items{
        "USS Steel Sheet Piling Design Manual, United States Steel, 1984: the net-pressure method for cantilevers, "
        "free earth support for anchored walls, the factor on passive resistance, increased embedment, "
        "allowable-stress bending.",
        "Das, B. M., Principles of Foundation Engineering, the chapter on sheet-pile walls: the cantilever and "
        "anchored wall methods, Coulomb's coefficients as tabulated.",
        "Rankine, W. J. M. (1857), On the stability of loose earth, Philosophical Transactions of the Royal Society "
        "147: the active and passive coefficients, level and sloping ground.",
        "Coulomb, C. A. (1776), Essai sur une application des règles de maximis et minimis à quelques problèmes de "
        "statique relatifs à l'architecture: the coefficients with wall friction (planar wedge).",
        "Lancellotta, R. (2002), Analytical solution of passive earth pressure, Géotechnique 52(8): the lower-bound "
        "passive coefficient with wall friction.",
        "EN 1997-1 (Eurocode 7), design approach 1, combination 2 (sets M2 and A2): the factored strength.",
        "EN 1993-5 (Eurocode 3, Part 5: Piling): the bending resistance with β_B and the section classes, the shear "
        "resistance.",
        "EN 10248-1, hot-rolled sheet piling of non-alloy steels: the grades S240GP to S460AP.",
    };
    if (d_.grade && !d_.grade->source.empty())
        items.push_back("Steel grade " + d_.grade->name + ": " + d_.grade->source + ".");
    if (d_.section && !d_.section->source.empty())
        items.push_back("Section " + d_.section->name + ": " + d_.section->source + ".");
    out_ += "<ul class=\"sources\">\n";
    for (const std::string& item : items)
        out_ += "<li>" + htmlEscaped(item) + "</li>\n";
    out_ += "</ul>\n";
}

// Plain CSS that browsers and Qt's rich text both take.
const char* const kStyle =
    "body { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 10pt; color: #000000; }\n"
    "h1 { font-size: 16pt; }\n"
    "h2 { font-size: 13pt; margin-top: 16pt; border-bottom: 1px solid #808080; }\n"
    "h3 { font-size: 11pt; margin-top: 10pt; }\n"
    "table { border-collapse: collapse; margin-bottom: 6pt; }\n"
    "th, td { border: 1px solid #a0a0a0; padding: 3px; text-align: left; vertical-align: top; }\n"
    "th { background-color: #e8e8e8; }\n"
    "table.summary td:first-child { width: 35%; }\n"
    "p.verdict { font-weight: bold; }\n"
    "p.caption { font-style: italic; }\n"
    "div.graph { margin-top: 8pt; }\n";

void ReportBuilder::build(std::vector<std::string>& pieces, std::vector<ReportGraph>& graphs, std::string& title)
{
    title = "Wall design: " + (d_.projectTitle.empty() ? context_.projectFile : d_.projectTitle);
    out_ = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + htmlEscaped(title) +
           "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n";
    summary();
    settings();
    soilProfile();
    embedments();
    checks();
    warnings();
    this->graphs();
    sources();
    out_ += "</body>\n</html>\n";
    pieces_.push_back(std::move(out_));
    pieces = std::move(pieces_);
    graphs = std::move(graphs_);
}

}  // namespace

std::string htmlEscaped(const std::string& text) { return xmlEscaped(text); }


DesignReport::DesignReport(const WallDesign& design, std::string_view projectText, const ReportContext& context)
{
    ReportBuilder(design, projectText, context).build(pieces_, graphs_, title_);
}

std::string DesignReport::html(GraphPlacement placement) const
{
    std::string text = pieces_.front();
    for (std::size_t i = 0; i < graphs_.size(); ++i) {
        const ReportGraph& graph = graphs_[i];
        text += "<div class=\"graph\">";
        if (placement == GraphPlacement::InlineSvg)
            text += "\n" + graph.svg;
        else
            text += "<img src=\"" + graph.name + "\" width=\"" + std::to_string(graph.width) + "\" height=\"" +
                    std::to_string(graph.height) + "\" alt=\"" + htmlEscaped(graph.caption) + "\">";
        text += "</div>\n" + pieces_[i + 1];
    }
    return text;
}

std::filesystem::path reportFileFor(const std::filesystem::path& projectFile, const std::string& format)
{
    std::filesystem::path report = projectFile;
    report.replace_filename(projectFile.stem().string() + "-design." + format);
    return report;
}

std::string reportDateNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

}  // namespace truvex::design
