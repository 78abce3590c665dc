/*
 * Turns a finished wall design into the text rows, headings and graphs that the design-check views
 * show. DesignCheckOf builds one embedment row per case through embedmentRow and the check rows of
 * each case through addChecks. Every number goes through reportNumber, or becomes a dash when it
 * is not finite. The graph fillers reset a plot with startGraph, add one line per curve and pad
 * all lines to equal length. ReportFileName and IsPdfReport settle the extension of a saved
 * report.
 */
#include "design/DesignCheck.h"

#include "design_report.h"
#include "truvex/design/number_text.h"
#include "truvex/design/unit_names.h"

#include <algorithm>
#include <cctype>

namespace truvex {

namespace {

using design::CaseChecks;
using design::CaseEmbedment;
using design::CheckResult;
using design::DesignStatus;
using design::WallDesign;

// A number as the report writes it; one that does not exist says so.
std::string value(double number)
{
    // NaN and infinity get a dash text instead of being passed to reportNumber.
    return std::isfinite(number) ? design::reportNumber(number) : "— (not a finite number)";
}

std::string ratio(double number) { return std::isfinite(number) ? design::fixed(number, 2) : "—"; }

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

std::string capitalised(std::string text)
{
    // Only an ASCII lower-case first byte is raised; any other text comes back unchanged.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string methodText(const CaseEmbedment& e)
{
    const std::size_t levels = e.anchorDepths.size();
    // No anchor depths means a cantilever. Otherwise the count is spelled out, so 2 gives "free
    // earth support, 2 anchor levels".
    if (levels == 0)
        return "cantilever, net pressure";
    return "free earth support, " + std::to_string(levels) + (levels == 1 ? " anchor level" : " anchor levels");
}

TEmbedmentRow embedmentRow(const CaseEmbedment& e, const WallDesign& d)
{
    const design::ProjectDesign& designed = e.design;
    const design::EmbedmentResult& required = designed.required;
    // Whether the required embedment was found drives most cells. Without it, the design,
    // anchor-force and moment cells show the shared missing text, and the row fails.
    const bool found = required.status == DesignStatus::Found;
    const std::string missing = "— (no embedment found)";
    TEmbedmentRow row;
    row.Case = design::caseName(e.kind, e.number, "");
    row.Title = design::caseName(e.kind, e.number, e.title);
    row.Method = methodText(e);
    row.Theoretical = found ? value(required.theoreticalEmbedment)
                            : "— (" + (required.message.empty() ? std::string("not designed") : required.message) + ")";
    row.Design = found ? value(required.designEmbedment) : missing;
    row.Provided = value(designed.providedEmbedment);
    const design::SafetyResult& provided = designed.provided;
    if (provided.status == DesignStatus::Found) {
        // "at least" marks a factor the library reports as a lower bound. The governing factor
        // asked for follows in brackets, for example "at least 1.8 (1.5 asked for)".
        row.Safety = (design::factorIsLowerBound(provided) ? "at least " : "") + value(provided.factor) + " (" +
                     value(d.settings.safety.governingFactor()) + " asked for)";
    } else {
        // A safety message that is empty or equal to the required one falls back to the plain
        // missing text, so one reason is not printed twice in a row.
        row.Safety = provided.message.empty() || provided.message == required.message ? missing
                                                                                      : "— (" + provided.message + ")";
    }
    // The anchor test comes before the found test, so a cantilever row says "no anchors" even when
    // no embedment was found.
    if (e.anchorDepths.empty()) {
        row.AnchorForces = "— (no anchors)";
    } else if (!found) {
        row.AnchorForces = missing;
    } else {
        std::vector<std::string> forces;
        for (const double force : required.anchorForces)
            forces.push_back(value(force));
        row.AnchorForces = joined(forces, "; ");
    }
    row.MaximumMoment = found ? value(required.maximumMoment) + " at " + value(required.zeroShearDepth) : missing;
    // There are three outcomes: not found, found and sufficient, and found but insufficient. Only
    // the middle one passes.
    if (!found) {
        row.Verdict = "cannot be designed";
        row.State = TCheckVerdict::Fail;
    } else if (designed.sufficient()) {
        row.Verdict = "sufficient";
        row.State = TCheckVerdict::Pass;
    } else {
        row.Verdict = "insufficient";
        row.State = TCheckVerdict::Fail;
    }
    return row;
}

// A check that was made: its numbers and verdict.
TCheckRow madeCheck(const std::string& caseName, const std::string& check, const CheckResult& result,
                    const std::string& units)
{
    // A missing verdict text becomes a dash. The raw utilisation is kept in UtilisationValue
    // beside its two-decimal text.
    TCheckRow row{caseName, check, value(result.action), value(result.resistance), ratio(result.utilisation),
                  result.verdict.empty() ? "—" : result.verdict, units};
    row.UtilisationValue = result.utilisation;
    row.State = result.passes ? TCheckVerdict::Pass : TCheckVerdict::Fail;
    return row;
}

// A check that was not made: the demand, and why there is nothing to hold it against.
TCheckRow unmadeCheck(const std::string& caseName, const std::string& check, double demand, const std::string& why,
                      const std::string& verdict, const std::string& units)
{
    // The resistance column holds the reason and the utilisation column a dash. UtilisationValue
    // and State are not set here.
    return {caseName, check, value(demand), why, "—", verdict, units};
}

void addChecks(std::vector<TCheckRow>& rows, const CaseChecks& c, const WallDesign& d,
               const design::DesignUnitNames& u)
{
    const std::string name = design::caseName(c.kind, c.number, "");
    // The reason shown for an unchecked bending or shear row depends on whether the design has a
    // section at all.
    const std::string noSection = d.section ? "— (not checked)" : "— (no section)";
    if (c.bending)
        rows.push_back(madeCheck(name, "Bending", *c.bending, u.workMoment));
    else
        rows.push_back(unmadeCheck(name, "Bending", c.maximumMoment, noSection, "not checked", u.workMoment));
    if (c.shear)
        rows.push_back(madeCheck(name, "Shear", *c.shear, u.workForce));
    else
        rows.push_back(unmadeCheck(name, "Shear", c.maximumShear, noSection, "not checked", u.workForce));
    // A deflection check counts as made only when the limit is positive and finite. Otherwise the
    // maximum deflection is shown against no limit, keeping any verdict the library already gave.
    if (c.deflectionLimit > 0 && std::isfinite(c.deflectionLimit))
        rows.push_back(madeCheck(name, "Deflection", c.deflection, u.workLength));
    else
        rows.push_back(unmadeCheck(name, "Deflection", c.maximumDeflection, "— (no limit could be worked out)",
                                   c.deflection.verdict.empty() ? "not checked" : c.deflection.verdict,
                                   u.workLength));
    // Each tieback adds its own row, named by its number and its depth followed by the length
    // unit.
    for (const design::TiebackCheck& t : c.tiebacks)
        rows.push_back(madeCheck(name, "Tieback " + std::to_string(t.number) + " at " + value(t.depth) + " " + u.workLength,
                                 t.check, u.workForce));
}

std::string designUnitsText(const design::DesignUnitNames& u)
{
    return "Per unit length of wall, embedments below the excavation level: lengths in " + u.length +
           ", anchor forces in " + u.lineForce + ", moments in " + u.lineMoment + ".";
}

}  // namespace

TDesignCheck DesignCheckOf(const WallDesign& d)
{
    const design::DesignUnitNames u = design::designUnitNames(d.units, d.workingUnits);
    TDesignCheck check;
    // The overall state comes from d.passes() alone; the states of the rows are not combined into
    // it.
    check.State = d.passes() ? TCheckVerdict::Pass : TCheckVerdict::Fail;
    check.Verdict = capitalised(design::verdictLine(d)) + ".";
    check.Basis = "Safety format: " + d.settings.safety.name() + "; factors: " +
                  design::factorsText(d.settings.safety.factors) + "; factor of safety shown: " +
                  d.settings.safety.governingFactorName() + "; passive coefficient: " +
                  design::passiveMethodName(d.settings.passiveMethod) + ", δ/φ = " +
                  design::reportNumber(d.settings.wallFrictionRatio) + ".";
    check.EmbedmentUnits = designUnitsText(u);
    check.CheckUnits = "The analysis' largest values of each case per wall unit Wa; tieback forces per tieback.";
    // Embedment rows follow d.embedments and check rows follow d.checks, in separate lists, so the
    // two tables can hold different numbers of rows.
    for (const CaseEmbedment& e : d.embedments)
        check.Embedments.push_back(embedmentRow(e, d));
    for (const CaseChecks& c : d.checks)
        addChecks(check.Checks, c, d, u);
    check.Warnings = d.warnings;
    check.AnalysisMessage = d.analysisMessage;
    return check;
}

std::vector<std::string> EmbedmentHeadings()
{
    return {"Case", "Method", "Theoretical", "Design", "Provided", "Factor of safety", "Anchor forces",
            "Maximum moment", "Verdict"};
}

// The cells come in the same order as EmbedmentHeadings, so a new column has to be added to both.
// Title is not among them.
std::vector<std::string> EmbedmentCells(const TEmbedmentRow& r)
{
    return {r.Case, r.Method, r.Theoretical, r.Design, r.Provided, r.Safety, r.AnchorForces, r.MaximumMoment, r.Verdict};
}

std::vector<std::string> CheckHeadings()
{
    return {"Case", "Check", "Demand", "Resistance / limit", "Utilisation", "Verdict", "Units"};
}

// Matches CheckHeadings column for column; UtilisationValue and State stay out of the text.
std::vector<std::string> CheckCells(const TCheckRow& r)
{
    return {r.Case, r.Check, r.Demand, r.Resistance, r.Utilisation, r.Verdict, r.Units};
}

namespace {

void startGraph(TGraphPlot& graph, const WallDesign& d, const std::string& title, const std::string& xCaption)
{
    const design::DesignUnitNames u = design::designUnitNames(d.units, d.workingUnits);
    // Existing curves and layer lines are dropped, so filling a graph again does not stack onto an
    // earlier fill.
    graph.Curves.SetLineCount(0);
    graph.LayerLines.SetLineCount(0);
    graph.GraphTitle = title;
    graph.TitleAtTop = true;
    graph.XCaption = xCaption;
    graph.YCaption = "Depth (" + u.length + ")";
    graph.Markers = 0;
    graph.SetUnits(d.units == design::ProjectUnits::English ? 1 : d.units == design::ProjectUnits::SI ? 2 : 3);
}

TLine& addLine(TGraphPlot& graph, const std::string& name)
{
    graph.Curves.SetLineCount(graph.Curves.Count() + 1);
    TLine& line = graph.Curves.Line(graph.Curves.Count() - 1);
    line.Name = name;
    return line;
}

// Every line drawn with as many points as the longest.
void padLines(TGraphPlot& graph)
{
    // With lines of 6 and 10 points, the first is padded to 10 by PadTo.
    int points = 0;
    for (int i = 0; i < graph.Curves.Count(); ++i)
        points = std::max(points, graph.Curves.Line(i).PointCount());
    for (int i = 0; i < graph.Curves.Count(); ++i)
        graph.Curves.Line(i).PadTo(points);
}

}  // namespace

void FillNetPressureGraph(TGraphPlot& graph, const WallDesign& d)
{
    const design::DesignUnitNames u = design::designUnitNames(d.units, d.workingUnits);
    startGraph(graph, d, "Net pressure at the embedment in equilibrium", "Net pressure (" + u.pressure + ")");
    for (const CaseEmbedment& e : d.embedments) {
        // Cases without a found embedment or without a pressure diagram get no line, so the graph
        // can have fewer lines than there are cases.
        if (e.design.required.status != DesignStatus::Found || e.netPressure.empty())
            continue;
        TLine& line = addLine(graph, design::caseName(e.kind, e.number, ""));
        for (const design::PressureDiagram::Piece& piece : e.netPressure) {
            // Each piece adds two points, its top and then its bottom, so a change of value
            // between pieces is drawn where they meet.
            line.Points.push_back({piece.atTop, piece.top});
            line.Points.push_back({piece.atBottom, piece.bottom});
        }
    }
    padLines(graph);
}

void FillMomentGraph(TGraphPlot& graph, const WallDesign& d)
{
    const design::DesignUnitNames u = design::designUnitNames(d.units, d.workingUnits);
    startGraph(graph, d, "Bending moment envelope", "Bending moment (" + u.workMoment + " per Wa)");
    if (d.envelope.empty())
        return;
    const design::UnitConversion toDesign = design::unitConversion(d.units);
    // When every point has equal smallest and largest moments, a single line named "moment"
    // replaces two lines that would coincide.
    const bool oneLine = std::all_of(d.envelope.begin(), d.envelope.end(),
                                     [](const design::EnvelopePoint& p) { return p.momentMin == p.momentMax; });
    TLine& largest = addLine(graph, oneLine ? "moment" : "largest moment");
    for (const design::EnvelopePoint& p : d.envelope)
        largest.Points.push_back({p.momentMax, toDesign.toLength(p.depth)});
    if (!oneLine) {
        TLine& smallest = addLine(graph, "smallest moment");
        for (const design::EnvelopePoint& p : d.envelope)
            smallest.Points.push_back({p.momentMin, toDesign.toLength(p.depth)});
    }
    // Resistance lines are added only for a positive, finite M_Rd. They are two lines at x = +M_Rd
    // and x = −M_Rd (250 and −250 for an M_Rd of 250), running from the first envelope depth to
    // the last.
    if (d.momentResistance > 0 && std::isfinite(d.momentResistance)) {
        graph.GraphTitle += " against ±M_Rd = " + design::reportNumber(d.momentResistance) + " " + u.workMoment;
        const double top = toDesign.toLength(d.envelope.front().depth);
        const double toe = toDesign.toLength(d.envelope.back().depth);
        for (const double sign : {1.0, -1.0}) {
            TLine& limit = addLine(graph, sign > 0 ? "+M_Rd" : "−M_Rd");
            limit.Points.push_back({sign * d.momentResistance, top});
            limit.Points.push_back({sign * d.momentResistance, toe});
        }
    }
    padLines(graph);
}

namespace {

bool endsWith(const std::string& text, const std::string& end)
{
    // The end text must be lower case, because only the tested text is lowered: ".PDF" matches
    // ".pdf", but an end of ".PDF" would never match.
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

}  // namespace

std::string ReportFileName(const std::string& chosen, const std::string& filter)
{
    // An empty name is returned as it is, and so is one already ending in .html or .pdf in any
    // letter case.
    if (chosen.empty() || endsWith(chosen, ".html") || endsWith(chosen, ".pdf"))
        return chosen;
    // Otherwise the filter decides: one containing "*.pdf" adds ".pdf", and any other adds
    // ".html". So "wall" with a PDF filter gives "wall.pdf".
    return chosen + (filter.find("*.pdf") != std::string::npos ? ".pdf" : ".html");
}

bool IsPdfReport(const std::string& fileName) { return endsWith(fileName, ".pdf"); }

}  // namespace truvex
