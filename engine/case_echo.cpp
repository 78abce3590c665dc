/*
 * Writes the report's echo of a case's input section by section, and writes the shown points of
 * the generated earth pressure to both the report and the plot data. writeInputEcho drives the
 * private section writers and gates each one by how far the reading got, so a case that stopped
 * partway echoes only what was read. Every writer goes through the shared TextOutput with
 * Fortran-style format strings, and unit labels come from the case's unit system. The generated
 * pressure passes through shownGeneratedPressure, so the report rows and the plot section carry
 * the same thinned points.
 */
#include "case_echo.h"

#include "plot_data.h"
#include "report.h"
#include "units.h"

#include <string>

namespace truvex {
namespace {

// Most lines print the counts as read, but the two generation options are reduced to 0 or 1 flags:
// a koutpt of 2 or 3 prints 1, and only a kpyop of 2 prints 1.
void writeControl(TextOutput& report, const Control& control)
{
    report.blankLines(2);
    report.write("(6X, 50('*'))");
    report.write("(6X, '*        PROGRAM CONTROL PARAMETERS              *')");
    report.write("(6X, 50('*'))");
    report.line();
    // Every flag line shares one layout: the padded label, then a two-digit integer field.
    const auto flagLine = [&report](const char* label, int value) { report.write("(6X, A, 1X, I2)", label, value); };
    flagLine("NO OF POINTS FOR SPECIFIED DEFLECTIONS AND SLOPES  =", control.nds);
    flagLine("NO OF POINTS FOR WALL STIFFNESS AND LOAD DATA      =", control.nstiff);
    flagLine("GENERATE EARTH PRESSURE INTERNALLY                 =", control.koutpt > 1 ? 1 : 0);
    flagLine("GENERATE SOIL RESISTANCE (P-Y) CURVES INTERNALLY   =", control.kpyop == 2 ? 1 : 0);
    flagLine("NO OF P-Y MODIFICATION FACTORS FOR GEN. P-Y CURVES =", control.npymod);
    flagLine("NO OF USER-SPECIFIED SOIL RESISTANCE (P-Y) CURVES  =", control.npyc);
}

// The count comes first, then the three lengths in fixed F9.3 with the length label appended; the
// tolerance alone is printed in scaled exponent form with the same label.
void writeIncrements(TextOutput& report, const Control& control, const UnitLabels& labels)
{
    report.line();
    report.write("(6X, A, 1X, I3)", "NUMBER OF INCREMENTS                               =", control.n);
    const auto lengthLine = [&report, &labels](const char* label, double value) {
        report.write("(6X, A, 1X, F9.3, A)", label, value, labels.length);
    };
    lengthLine("INCREMENT LENGTH                                   =", control.h);
    lengthLine("FREE HEIGHT OF WALL                                =", control.freeHeight);
    lengthLine("MAXIMUM ALLOWABLE DEFLECTION                       =", control.maxDeflection);
    report.write("(6X, A, 1X, 1P, E9.3, A)", "DEFLECTION CLOSURE TOLERANCE                       =",
                 control.closureTolerance, labels.length);
}

void writeRestraints(TextOutput& report, const CaseInput& input)
{
    // With no specified points the boxed title and table are skipped, but a blank line and a line
    // of 20 blanks are still written.
    if (input.model->control.nds == 0) {
        report.line();
        report.line(std::string(20, ' '));
        return;
    }
    writeBoxedTitle(report, "*        SPECIFIED DEFLECTIONS AND SLOPES        *");
    report.line();
    report.write("(5X, '     STA      CASE       DEFLECTION        SLOPE')");
    report.line();
    for (const RestraintRow& row : input.restraints) {
        // The row's case picks the columns: 1 or less prints the deflection with NONE for slope, 2
        // prints NONE for deflection and then the slope, and anything higher prints both values.
        if (row.rowCase <= 1)
            report.write("(10X, I3, 7X, I2, 8X, E10.3, 9X, 'NONE')", row.station, row.rowCase, row.value.deflection);
        else if (row.rowCase == 2)
            report.write("(10X, I3, 7X, I2, 11X, 'NONE', 8X, E10.3)", row.station, row.rowCase, row.value.slope);
        else
            report.write("(10X, I3, 7X, I2, 3X, 2(5X, E10.3))", row.station, row.rowCase, row.value.deflection,
                         row.value.slope);
    }
}

void writeStationTable(TextOutput& report, const CaseInput& input, const UnitLabels& labels)
{
    writeBoxedTitle(report, "*        STIFFNESS AND LOAD DATA                 *");
    report.line("      EI - FLEXURAL RIGIDITY,  Q - TRANSVERSE LOAD,");
    report.line("      S - STIFFNESS OF TRANSVERSE RESISTANCE,");
    report.line("      T - TORQUE,              P - AXIAL LOAD,");
    report.line("      R - STIFFNESS OF TORSIONAL RESISTANCE.");
    report.line();
    report.line("     FROM TO CONTD     EI         Q        S'        T         R         P");
    report.line();
    // The short force and length labels build the compound units, for example EI in
    // force-length**2 and S in force per length.
    const std::string& f = labels.forceShort;
    const std::string& l = labels.lengthShort;
    report.line(unitLine({{26, f + "-" + l + "**2"},
                          {36, labels.force},
                          {46, f + "/" + l},
                          {55, f + "-" + l},
                          {66, f + "-" + l + "/RAD"},
                          {76, labels.force}}));
    // With no stiffness rows, the same two filler lines as for an empty restraint table are
    // written; the loop below still runs over whatever rows the input holds.
    if (input.model->control.nstiff == 0) {
        report.line();
        report.line(std::string(20, ' '));
    }
    // The layout follows the row's distribution pattern: a row that closes
    // an interpolation shows only its last station, one that starts an
    // interpolation only its first.
    for (const StationTableRow& row : input.stationRows) {
        // CONTD prints one less than the row's interpolate value, so an interpolate of 1 prints 0.
        const int contd = row.interpolate - 1;
        const StationValues& v = row.shown;
        // Pattern 2 prints the first station and leaves TO blank, pattern 1 prints both stations,
        // and any other pattern prints only the last station after the blank FROM column.
        if (row.pattern == 2)
            report.write("(5X, I4, 4X, I3, 1X, 6E10.3)", row.first, contd, v[0], v[1], v[2], v[3], v[4], v[5]);
        else if (row.pattern == 1)
            report.write("(5X, 2I4, I3, 1X, 6E10.3)", row.first, row.last, contd, v[0], v[1], v[2], v[3], v[4], v[5]);
        else
            report.write("(9X, I4, I3, 1X, 6E10.3)", row.last, contd, v[0], v[1], v[2], v[3], v[4], v[5]);
    }
}

// Both the user's table and the generated table use these headings, so both show depth in length
// units and pressure in force per short length unit.
void writePressureHeads(TextOutput& report, const UnitLabels& labels)
{
    report.blankLines(2);
    report.write("(8X, ' DEPTH         ACTIVE EARTH PRESSURE')");
    report.write("(8X, 1X, A, 17X, A, '/', A)", labels.length, labels.force, labels.lengthShort);
    report.write("(8X, '--------       ------------------------')");
}

// Each point prints its depth and soil value, whereas the generated table prints the total.
void writeUserPressureTable(TextOutput& report, const CaseModel& model, const UnitLabels& labels)
{
    writeBoxedTitle(report, "*        SPECIFIED ACTIVE EARTH PRESSURE         *");
    report.line();
    writePressureHeads(report, labels);
    for (const PressurePoint& point : model.pressure)
        report.write("(6X, E10.3, 10X, E10.3)", point.depth, point.soil);
}

}  // namespace

// Every value echoed here was read within the reader's limits, or is
// derived from such values within the range of a double: none can be a
// number the report refuses, so a report that keeps nothing is spared the
// whole echo.
void writeInputEcho(TextOutput& report, const CaseInput& input)
{
    if (!report.keepsLines())
        return;
    const CaseModel& model = *input.model;
    // The labels are derived once from the case's unit system and passed to each section that
    // prints units.
    const UnitLabels labels = unitLabels(model.control.units);
    writeControl(report, model.control);
    // Each section follows only when the reading went past the record before it, so a stop in the
    // file cuts the echo at the same place; the user pressure table also requires option 1.
    if (input.readPast(CasePart::Increments))
        writeIncrements(report, model.control, labels);
    if (input.readPast(CasePart::RestraintCount))
        writeRestraints(report, input);
    if (input.readPast(CasePart::Restraints))
        writeStationTable(report, input, labels);
    if (input.readPast(CasePart::StationTables) && model.control.koutpt == 1)
        writeUserPressureTable(report, model, labels);
}

// Picks a thinning step, takes every step-th point from the first, and appends the last point when
// the stride misses it. With 62 English points, step 6 takes indices 0 to 60 and, since 61 % 6 is
// 1, appends index 61; with 61 points, index 60 is already taken. An empty list gives an empty
// result.
std::vector<PressurePoint> shownGeneratedPressure(const CaseModel& model)
{
    const std::vector<PressurePoint>& points = model.pressure;
    std::size_t step = 1;
    if (points.size() > 50 && model.control.units == UnitSystem::English)
        step = 6;
    else if (points.size() > 50 && model.control.units == UnitSystem::SI)
        step = 4;
    std::vector<PressurePoint> shown;
    for (std::size_t i = 0; i < points.size(); i += step)
        shown.push_back(points[i]);
    if (!points.empty() && (points.size() - 1) % step != 0)
        shown.push_back(points.back());
    return shown;
}

// Generated values may be out of any range the reader sets: every point is
// written even when the outputs keep nothing, so that a value they refuse
// ends the run as it would in a file.
void writeGeneratedPressure(TextOutput& report, TextOutput& plot, const CaseModel& model)
{
    // Only the headings depend on whether the report keeps lines; the rows and the plot section
    // are always written.
    if (report.keepsLines())
        writePressureHeads(report, unitLabels(model.control.units));
    const std::vector<PressurePoint> shown = shownGeneratedPressure(model);
    for (const PressurePoint& point : shown)
        report.write("(6X, E10.3, 10X, E10.3)", point.depth, point.total);
    // The plot receives exactly the shown subset, not every point of the model.
    writePressureSection(plot, shown);
}

void writeUserCurveEcho(TextOutput& report, const CaseInput& input)
{
    // Nothing is printed when the report keeps no lines or the case has no user curves.
    if (!report.keepsLines() || input.model->control.npyc == 0)
        return;
    const UnitLabels labels = unitLabels(input.model->control.units);
    writeBoxedTitle(report, "*     INPUTTED  SOIL RESISTANCE (P-Y) CURVES     *");
    report.line();
    for (const UserCurveRecord& curve : input.userCurves) {
        report.line();
        report.line("     FROM TO CONTD      P-MULTIPLIER  Y-MULTIPLIER'      POINTS     ");
        report.line();
        // Pattern 1 prints the station in both FROM and TO, pattern 2 only in FROM, and any other
        // pattern only in TO, matching the stiffness table's layouts.
        if (curve.pattern == 1)
            report.write("(/, 5X, 2I4, I3, 5X, 2E14.3, 1(8X, I4))", curve.station, curve.station, curve.continued,
                          curve.pMultiplier, curve.yMultiplier, curve.pointCount);
        else if (curve.pattern == 2)
            report.write("(/, 5X, I4, 4X, I3, 5X, 2E14.3, 1(10X, I3))", curve.station, curve.continued,
                         curve.pMultiplier, curve.yMultiplier, curve.pointCount);
        else
            report.write("(/, 9X, I4, I3, 5X, 2E14.3, 1(10X, I3))", curve.station, curve.continued,
                         curve.pMultiplier, curve.yMultiplier, curve.pointCount);
        // Each curve's point table follows its own header row, with Y in length units and P in
        // force per short length unit.
        report.blankLines(2);
        report.write("(18X, '    Y    ', 12X, '   P    ')");
        report.write("(18X, 2X, A, 16X, A, '/', A)", labels.length, labels.force, labels.lengthShort);
        report.write("(18X, '---------', 12X, '--------')");
        for (const CurvePoint& point : curve.points)
            report.write("(17X, E10.3, 10X, E10.3)", point.y, point.p);
    }
}

}  // namespace truvex
