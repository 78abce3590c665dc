/*
 * Prints the earth-pressure part of the report from a finished or stopped generation.
 * writeEarthPressureSections builds one SectionWriter over the case's soil data, its control data
 * and the generated values. It then calls the section methods in report order, each gated by how
 * far the generation reached, so a stopped run still shows every section whose values exist. Each
 * section opens with a boxed banner and writes through the Fortran-style format strings of the
 * text output, with valueLine giving the common label-equals-value row. Once printing is done, a
 * stored stop is rethrown to end the run.
 */
#include "earth_pressure_report.h"

#include "console.h"
#include "report.h"
#include "units.h"

#include <algorithm>
#include <string>

namespace truvex {
namespace {

// Load-type codes of a surcharge row; any other code is reported and adds nothing.
enum SurchargeKind { kPointLoad = 1, kLineLoad = 2, kStripLoad = 3 };

// Holds references to the model's soil and control data and to the generated values, so it must
// not outlive them; the unit labels are its own copy.
class SectionWriter {
public:
    SectionWriter(TextOutput& report, TextOutput* notes, bool console, const CaseModel& model,
                  const GeneratedEarthPressure& generated)
        : report_(report), notes_(notes), console_(console), soil_(model.soil), control_(model.control),
          generated_(generated), labels_(unitLabels(model.control.units))
    {
    }

    void wall();
    void surcharges();
    void soil();
    void overburden();
    void coefficients();
    void activeResultants();
    void waterResultants();
    void netActiveForce();
    void trapezoid();

private:
    void banner(const std::string& title);
    void valueLine(const std::string& label, double value, const std::string& unit, const char* field = "F12.3");

    TextOutput& report_;
    // May be null: the backfill-slope warning then goes to the report alone.
    TextOutput* notes_;
    bool console_;
    const SoilData& soil_;
    const Control& control_;
    const GeneratedEarthPressure& generated_;
    UnitLabels labels_;
};

void SectionWriter::banner(const std::string& title)
{
    // Centres the title in a 48-column field between stars: "WALL INFORMATION" (16 characters)
    // gets 16 blanks on each side, while a 45-character title gets 1 on the left and 2 on the
    // right, the odd blank going right.
    constexpr std::size_t inside = 48;
    const std::size_t left = (inside - title.size()) / 2;
    writeBoxedTitle(report_, "*" + std::string(left, ' ') + title + std::string(inside - left - title.size(), ' ') + "*");
}

void SectionWriter::valueLine(const std::string& label, double value, const std::string& unit, const char* field)
{
    // The label fills a 45-wide field, followed by '= ', the value in the given field (F12.3
    // unless the caller passes another) and the unit text.
    report_.write(std::string("(6X, A45, '= ', ") + field + ", A)", label, value, unit);
}

void SectionWriter::wall()
{
    const std::string& length = labels_.length;
    banner("WALL INFORMATION");
    report_.line();
    valueLine("FREE HEIGHT OF WALL", soil_.freeHeight, length);
    valueLine("WIDTH FOR EARTH PRESSURE, WA", soil_.activeWidth, length);
    valueLine("WIDTH FOR SOIL RESISTANCE, WP", soil_.resistanceWidth, length);
    valueLine("DEPTH TO THE WATER TABLE AT BACKFILL", soil_.waterDepthBackfill, length);
    valueLine("DEPTH TO THE WATER TABLE AT EXCAVATION", soil_.waterDepthExcavation, length);
    valueLine("UNIT WEIGHT OF WATER", generated_.waterUnitWeight, labels_.force + "/" + labels_.lengthShort + "**3",
              "F12.4");
    valueLine("SLOPE OF THE BACKFILL (deg.)", soil_.backfillSlope, "");
    valueLine("MODIFICATION FOR ACTIVE EARTH PRESSURE", soil_.activePressureFactor, "");
}

void SectionWriter::surcharges()
{
    const std::string& length = labels_.length;
    const std::string pressure = labels_.force + "/" + labels_.lengthShort + "**2";
    banner("SURCHARGE INFORMATION");
    report_.line();
    valueLine("UNIFORM SURFACE PRESSURE", soil_.uniformSurcharge, pressure);
    for (std::size_t i = 0; i < soil_.surcharges.size(); ++i) {
        const SurchargeRow& row = soil_.surcharges[i];
        report_.line();
        // Rows are numbered from 1 in input order, including rows whose type is then refused.
        report_.write("(6X, 'SURCHARGE LOADING NO.', I3)", static_cast<int>(i + 1));
        switch (row.loadType) {
        case kPointLoad:
            valueLine("   POINT LOAD", row.magnitude, labels_.force);
            break;
        case kLineLoad:
            valueLine("   LINE LOAD", row.magnitude, labels_.force + "/" + labels_.lengthShort);
            break;
        case kStripLoad:
            valueLine("   STRIP LOAD", row.magnitude, pressure);
            valueLine("   WIDTH OF THE STRIP LOAD", row.stripWidth, length);
            break;
        default:
            // An unknown type prints its note, and continue skips the distance lines below, which
            // only the three known types get.
            report_.write("(9X, 'LOAD TYPE', I3, ' IS NOT 1, 2 OR 3: THE ROW ADDS NO PRESSURE')", row.loadType);
            continue;
        }
        report_.line("         HORIZONTAL DISTANCE BETWEEN");
        // A strip load's distance is measured to the middle of its width and the others to the
        // load itself, so only the label differs.
        valueLine(row.loadType == kStripLoad ? "   WALL AND MIDDLE OF STRIP WIDTH" : "   THE WALL AND SURCHARGE",
                  row.distance, length);
    }
}

void SectionWriter::soil()
{
    banner("SOIL INFORMATION");
    // Other units print the banner with no table, since column units exist here only for English
    // and metric.
    if (control_.units == UnitSystem::Other)
        return;
    const bool english = control_.units == UnitSystem::English;
    // English depths and thicknesses are shown in feet.
    const double lengthScale = english ? 1.0 / 12.0 : 1.0;
    report_.line();
    report_.line("               TOTAL   COHESION/       TOTAL UNIT");
    report_.line("      LAYER  THICKNESS STRENGTH    PHI   WEIGHT   DRAINED  ZTOP");
    if (english)
        report_.line(unitLine({{22, "FT"}, {31, "PSI"}, {38, "DEG"}, {47, "PCI"}, {57, "T OR F"}, {63, "FT"}}));
    else
        report_.line(unitLine({{22, " M"}, {31, "kPa"}, {38, "DEG"}, {47, "kN/M^3"}, {57, "T OR F"}, {63, " M"}}));
    for (std::size_t i = 0; i < generated_.layers.size(); ++i) {
        const WorkingLayer& layer = generated_.layers[i];
        // Layers are numbered from 1 and the drained flag prints as T or F. With English units a
        // ztop of 120 shows as 10.000, while cohesion, phi and unit weight print as stored.
        report_.write("(6X, I5, F11.3, F9.3, F7.2, F9.4, 6X, A1, F9.3)", static_cast<int>(i + 1),
                      layer.thickness * lengthScale, layer.cohesion, layer.phi, layer.unitWeight,
                      std::string(layer.drained ? "T" : "F"), layer.ztop * lengthScale);
    }
}

void SectionWriter::overburden()
{
    banner("EFFECTIVE OVERBURDEN STRESS");
    report_.line();
    report_.line("          DEPTH                     STRESS");
    report_.line(unitLine({{15, labels_.length}, {42, labels_.force + "/" + labels_.lengthShort + "**2"}}));
    // Each row gives a layer's top depth and the stress there; the depth is not scaled, unlike in
    // the soil table.
    for (const WorkingLayer& layer : generated_.layers)
        report_.write("(F15.3, F27.4)", layer.ztop, layer.overburden);
}

void SectionWriter::coefficients()
{
    banner("ACTIVE AND PASSIVE EARTH PRESSURE COEFFICIENT");
    report_.line();
    report_.line("      LAYER   ACTIVE EARTH   PASSIVE EARTH   OPTIONAL EARTH");
    report_.line("              COEFFICIENT     COEFFICIENT      COEFFICIENT");
    for (std::size_t i = 0; i < generated_.layers.size(); ++i) {
        const WorkingLayer& layer = generated_.layers[i];
        // The warning comes right before the row of the layer it concerns, on the report and also
        // on the notes when they are given.
        if (layer.slopeSteeperThanFriction) {
            for (TextOutput* out : {&report_, notes_}) {
                if (!out)
                    continue;
                out->line("     **** WARNING ******");
                out->line("     THE BACKFILL SLOPE ANGLE SHOULD BE LESS THAN THE 'INTERNAL FRICTION ANGLE OF SAND.");
            }
        }
        // The active column shows rankineKa rather than ka, and kopt prints 0 where no optional
        // coefficient was given.
        report_.write("(6X, I5, F15.4, F16.4, F17.4)", static_cast<int>(i + 1), layer.rankineKa, layer.kp, layer.kopt);
    }
}

void SectionWriter::activeResultants()
{
    const std::string perLength = labels_.forceShort + "/" + labels_.lengthShort;
    const std::string& length = labels_.length;
    banner("ACTIVE EARTH PRESSURE OF EACH LAYER");
    report_.line();
    report_.line(" LAYER    PA1     Z1       PA2     Z2         PA3     Z3        PA4");
    report_.line(unitLine({{5, "  NO"},
                           {15, perLength},
                           {23, length},
                           {33, perLength},
                           {41, length},
                           {51, perLength},
                           {59, length},
                           {69, perLength}}));
    // Only layers above the excavation level print: with excavationLayer 3, indices 0 to 2 print
    // as rows 1 to 3.
    for (int i = 0; i < generated_.excavationLayer; ++i) {
        const WorkingLayer& layer = generated_.layers[static_cast<std::size_t>(i)];
        report_.write("(1X, I4, 3(E10.3, F8.2), E10.3)", i + 1, layer.pa1, layer.z1, layer.pa2, layer.z2, layer.pa3,
                      layer.z3, layer.pa4);
    }
}

void SectionWriter::waterResultants()
{
    const int water = generated_.waterLayer;
    // Nothing prints when the water-table layer starts at or below the excavation level.
    if (water >= generated_.excavationLayer)
        return;
    const std::string perLength = labels_.forceShort + "/" + labels_.lengthShort;
    banner("ACTIVE WATER PRESSURE OF EACH LAYER");
    report_.line();
    report_.line(" LAYER    PW1     Z1       PW2     Z2");
    report_.line(unitLine({{5, "  NO"}, {15, perLength}, {23, labels_.length}, {33, perLength}, {41, labels_.length}}));
    // With no water layer (-1) the scan starts at the top layer. Only layers marked waterResultant
    // print, so with water 2 and excavation 4, indices 2 and 3 print as rows 3 and 4 if they are
    // flagged.
    for (int i = std::max(water, 0); i < generated_.excavationLayer; ++i) {
        const WorkingLayer& layer = generated_.layers[static_cast<std::size_t>(i)];
        if (layer.waterResultant)
            report_.write("(1X, I4, 2(E10.3, F8.2))", i + 1, layer.pw1, layer.z1, layer.pw2, layer.z2);
    }
}

void SectionWriter::netActiveForce()
{
    // Any value under kDepthTolerance prints the message, zero included, while 0.00002 prints
    // nothing.
    if (generated_.netActiveForce >= kDepthTolerance)
        return;
    report_.line();
    report_.line("     Net active pressure is negative.");
    if (console_)
        writeConsoleLine("Net active pressure is negative.");
}

void SectionWriter::trapezoid()
{
    using Fallback = GeneratedEarthPressure::TrapezoidFallback;
    // A fallback of None prints nothing here.
    if (generated_.trapezoidFallback == Fallback::NoAnchorLevel) {
        report_.line();
        report_.line("     NO ANCHOR LEVEL FOR THE TRAPEZOIDAL EARTH PRESSURE (NO LOAD, SPRING OR TIEBACK ROW");
        report_.line("     AT A SINGLE STATION): THE TRIANGULAR DISTRIBUTION IS USED INSTEAD");
    } else if (generated_.trapezoidFallback == Fallback::AnchorAtOrBelowExcavation) {
        report_.line();
        report_.line("     AN ANCHOR LEVEL OF THE TRAPEZOIDAL EARTH PRESSURE LIES AT OR BELOW THE EXCAVATION LEVEL:");
        report_.line("     THE TRIANGULAR DISTRIBUTION IS USED INSTEAD");
    }
}

}  // namespace

void writeEarthPressureSections(TextOutput& report, TextOutput* notes, bool console, const CaseModel& model,
                                const GeneratedEarthPressure& generated)
{
    using Reached = GeneratedEarthPressure::Reached;
    SectionWriter out(report, notes, console, model, generated);
    // Reached values are ordered, so each later stage also prints the earlier sections: Resultants
    // prints the input and resultant sections but not the trapezoid note.
    if (generated.reached >= Reached::Input) {
        out.wall();
        out.surcharges();
        out.soil();
    }
    if (generated.reached >= Reached::Resultants) {
        out.overburden();
        out.coefficients();
        out.activeResultants();
        out.waterResultants();
        out.netActiveForce();
    }
    if (generated.reached >= Reached::Points)
        out.trapezoid();
    // The stop is rethrown only after the sections above, so the report keeps the values reached
    // before it.
    if (generated.stop)
        throw *generated.stop;
}

}  // namespace truvex
