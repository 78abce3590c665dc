/*
 * Writes the report sections of a p-y generation: the soil profile with its unit-weight and
 * strength distributions and optional reduction factors, then both sides of each printed curve.
 * CurveUnits builds the unit labels and the point column heads once, from the profile's unit
 * system, and every section reads them. Nothing is printed without a profile. A stored stop is
 * rethrown only after printing, so whatever was built appears before the run ends.
 */
#include "py_report.h"

#include "layout_format.h"
#include "report.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace truvex {
namespace {

// The engine's degree conversion uses 3.1416, not pi to full precision.
constexpr double kEnginePi = 3.1416;

// The printed E50 is replaced by dashes at or below this.
constexpr double kNoE50 = 0.000001;


// Appends `text` right-aligned in a column of `width`; a longer text takes
// the room it needs.
void appendCell(std::string& line, std::string_view text, std::size_t width)
{
    // A text as wide as the column or wider gets no padding and is not cut; for example, "GAMMA
    // AVG" (9 characters) in a width of 12 gets 3 leading blanks.
    if (width > text.size())
        line.append(width - text.size(), ' ');
    line += text;
}

// A line of text cells after `indent` blanks, each right-aligned in its
// column, without trailing blanks.
std::string alignedCells(int indent, std::initializer_list<std::pair<std::string_view, std::size_t>> cells)
{
    std::string line(static_cast<std::size_t>(indent), ' ');
    for (const auto& [text, width] : cells)
        appendCell(line, text, width);
    return trimmedLine(std::move(line));
}

// The unit labels of the sections.
struct CurveUnits {
    // The initializers run in declaration order, and each derived label reads one declared
    // earlier. With force F and short length L, the labels are "F/L", "F/L**2" and "F/L**3".
    explicit CurveUnits(UnitSystem units)
        : labels(unitLabels(units)), forcePerLength(labels.force + "/" + labels.lengthShort),
          stress(forcePerLength + "**2"), unitWeight(forcePerLength + "**3"),
          pointHeads(alignedCells(5, {{"Y", 16}, {"P", 16}})),
          pointHeadsWithCommas(alignedCells(5, {{"Y,", 16}, {"P,", 16}})),
          pointUnits(alignedCells(5, {{labels.length, 16}, {forcePerLength, 16}}))
    {
    }

    // The returned views point into this object's strings, so they must not outlive it. Parameters
    // with no unit get an empty view, which leaves their units cell blank.
    std::string_view of(ParameterUnit unit) const
    {
        switch (unit) {
        case ParameterUnit::Length:
            return labels.length;
        case ParameterUnit::Stress:
            return stress;
        case ParameterUnit::UnitWeight:
            return unitWeight;
        case ParameterUnit::ForcePerLength:
            return forcePerLength;
        case ParameterUnit::Degrees:
            return "DEG";
        case ParameterUnit::None:
            break;
        }
        return "";
    }

    // Declared first because forcePerLength, and through it stress and unitWeight, are built from
    // these labels; moving it lower would read it before it is built.
    UnitLabels labels;
    std::string forcePerLength;
    std::string stress;
    std::string unitWeight;
    // The column heads of a curve's points and their units.
    std::string pointHeads;
    std::string pointHeadsWithCommas;
    std::string pointUnits;
};

// Expects the soil types 1 to 7 that the generator choice uses; soilType - 1 indexes the table
// directly.
const char* soilTypeLine(int soilType)
{
    static constexpr const char* kLines[] = {
        "THE SOIL IS A SOFT CLAY",
        "THE SOIL IS A STIFF CLAY BELOW THE WATER TABLE",
        "THE SOIL IS A STIFF CLAY ABOVE THE WATER TABLE",
        "THE SOIL IS A SAND",
        "THE SOIL IS A SILT",
        "THE LAYER IS ROCK",
        "THE LAYER IS WEAK ROCK",
    };
    return kLines[soilType - 1];
}

// A framed title centred between the asterisks of the banner.
std::string framedTitle(const std::string& title)
{
    constexpr std::size_t kInside = 48;
    // Any odd blank goes to the right: "SOIL LAYERS AND STRENGTH DATA" has 29 characters and gets
    // 9 blanks before it and 10 after. The subtraction is unsigned, so titles must not exceed 48
    // characters.
    const std::size_t left = (kInside - title.size()) / 2;
    std::string framed = "*";
    framed.append(left, ' ');
    framed += title;
    framed.append(kInside - left - title.size(), ' ');
    framed += '*';
    return framed;
}

void printProfile(TextOutput& report, const PyProfile& profile, const CurveUnits& units)
{
    const UnitLabels& labels = units.labels;
    // Point depths are printed as h + x, where h is the X printed for the excavation-side surface.
    const double h = profile.freeHeight();
    writeBoxedTitle(report, framedTitle("SOIL LAYERS AND STRENGTH DATA"));
    report.line();
    report.write("(6X, 'X AT THE SURFACE OF EXCAVATION SIDE     = ', F10.3, A)", h, labels.length);
    report.line();
    report.write("(6X, I2, ' LAYER(S) OF SOIL')", profile.layers().size());
    for (std::size_t i = 0; i < profile.layers().size(); ++i) {
        report.line();
        report.write("(6X, 'LAYER', I3)", i + 1);
        report.write("(6X, A)", std::string(soilTypeLine(profile.layers()[i].soilType)));
    }

    const auto& weights = profile.unitWeightPoints();
    report.blankLines(2);
    report.write("(6X, 'DISTRIBUTION OF EFFECTIVE UNIT WEIGHT WITH DEPTH')");
    report.write("(6X, I3, ' POINTS')", weights.size());
    report.line();
    report.line(alignedCells(5, {{"DEPTH", 15}, {"UNIT WEIGHT", 15}}));
    report.line(alignedCells(5, {{labels.length, 15}, {units.unitWeight, 15}}));
    for (const UnitWeightPoint& point : weights)
        report.write("(5X, 2E15.4)", h + point.x, point.unitWeight);

    const auto& strengths = profile.strengthPoints();
    report.blankLines(2);
    report.write("(6X, 'DISTRIBUTION OF STRENGTH PARAMETERS WITH DEPTH')");
    report.write("(6X, I3, ' POINTS')", strengths.size());
    report.line();
    report.line(alignedCells(5, {{"DEPTH", 15}, {"S", 15}, {"PHI,DEGREES", 15}, {"E50", 15}}));
    report.line(alignedCells(5, {{labels.length, 15}, {units.stress, 15}}));
    for (const StrengthPoint& point : strengths) {
        // Ten blanks and five dashes fill exactly the 15 columns of the E15.4 field they replace.
        const std::string e50 = point.e50 <= kNoE50 ? std::string(10, ' ') + "-----"
                                                    : formatLine(report.layouts(), "(E15.4)", point.e50);
        // Friction is held in radians and printed in degrees with the engine's pi: 0.5236 prints
        // as 30.00.
        report.write("(5X, 2E15.4, F15.2, A)", h + point.x, point.strength, point.friction * 180.0 / kEnginePi, e50);
    }

    // The reduction-factor table is printed only when the profile has modifications.
    if (!profile.modifications().empty()) {
        report.blankLines(2);
        report.write("(6X, 'REDUCTION FACTORS FOR CLOSELY-SPACED WALL ELEMENTS')");
        report.line();
        report.write("('      DEPTH     P-FACTOR     Y-FACTOR')");
        report.line(alignedCells(0, {{labels.length, 11}}));
        for (const PyModification& row : profile.modifications())
            report.write("(1X, E10.3, 2X, E11.4, 2X, E11.4)", row.depth, row.pMultiplier, row.yMultiplier);
    }

    writeBoxedTitle(report, framedTitle("P-Y CURVES DATA"));
}

// The parameter heading (titles, units, values), the coefficients where a
// curve has them, and the column heads of the points.
void printHeading(TextOutput& report, const CurveUnits& curveUnits, const SideCurve& curve)
{
    // Each column as wide as its title and two blanks, at least 12; the
    // values in E format with four digits.
    const auto columnWidth = [](const ParameterColumn& column) {
        // For example, a 9-character title gets a 12-column field and a 14-character title gets
        // 16.
        return std::max<std::size_t>(12, column.title.size() + 2);
    };
    // The total width of the three heading lines, used only to reserve their storage before the
    // cells are appended.
    std::size_t lineLength = 5;
    for (const ParameterColumn& column : curve.parameters)
        lineLength += columnWidth(column);
    std::string titles(5, ' ');
    std::string units(5, ' ');
    std::string values(5, ' ');
    for (std::string* line : {&titles, &units, &values})
        line->reserve(lineLength);
    for (const ParameterColumn& column : curve.parameters) {
        const std::size_t width = columnWidth(column);
        appendCell(titles, column.title, width);
        appendCell(units, curveUnits.of(column.unit), width);
        // The value is formatted with four digits in the same width as its title, so the title,
        // unit and value of each parameter line up in one column.
        appendExponentField(values, column.value, static_cast<int>(width), 4);
    }
    for (std::string* line : {&titles, &units, &values})
        report.line(trimmedLine(std::move(*line)));
    // The AS and AC line is printed only for curves that carry those coefficients.
    if (curve.asAndAc) {
        report.line();
        report.line(formatLine(report.layouts(), "(5X, 'AS =', F8.4, 5X, 'AC =', F8.4)", (*curve.asAndAc)[0],
                               (*curve.asAndAc)[1]));
    }
    report.line();
    // Some curves head their point columns "Y," and "P,"; the others use the plain heads. Both
    // sets of heads sit over the same unit line.
    report.line(curve.pointHeadsWithCommas ? curveUnits.pointHeadsWithCommas : curveUnits.pointHeads);
    report.line(curveUnits.pointUnits);
}

void printSide(TextOutput& report, const CurveUnits& units, CurveSide side, const SideCurve& curve)
{
    report.line();
    report.write("(10X, A)", std::string(side == CurveSide::Excavation ? "AT THE EXCAVATION SIDE" : "AT THE BACKFILL SIDE"));
    report.line();
    // When the report does not keep lines, the parameter heading and the deflection warnings are
    // left out, but the points and the multipliers are still written.
    if (report.keepsLines())
        printHeading(report, units, curve);
    for (int i = 0; i < kPointsPerSide; ++i) {
        report.write("(5X, 2E16.4)", curve.points[i].y, curve.points[i].p);
        // Each unresolved point is followed by a warning that gives the soil modulus used in its
        // place.
        if (curve.unresolved[i] && report.keepsLines()) {
            report.line("     **** WARNING ****");
            report.line("     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM");
            report.line("     USED A SOIL MODULUS OF " + formatLine(report.layouts(), "(E12.4)", curve.unresolvedModulus));
        }
    }
    report.line();
    report.write("(5X, ' P-Multiplier = ', F9.4, ' Y-Multiplier = ', F9.4)", curve.pMultiplier, curve.yMultiplier);
}

}  // namespace

void writePyCurveSections(TextOutput& report, const GeneratedPyCurves& generated)
{
    // Both sides of each printed curve are written from the CurveUnits built here, excavation side
    // first.
    if (generated.profile) {
        const CurveUnits units(generated.profile->units());
        printProfile(report, *generated.profile, units);
        for (const PrintedPyCurve& curve : generated.printed) {
            printSide(report, units, CurveSide::Excavation, curve.excavation);
            printSide(report, units, CurveSide::Backfill, curve.backfill);
        }
    }
    // The stop is rethrown even without a profile, so a stop raised while building the profile
    // ends the run with no p-y sections printed.
    if (generated.stop)
        throw *generated.stop;
}

}  // namespace truvex
