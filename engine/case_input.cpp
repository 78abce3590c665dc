/*
 * Turns a case's records after record 2 into the model the solution takes, running the phases in
 * file order: read, echo, earth pressure, user p-y curves, generated p-y curves, and the plot
 * curve section. Between phases, stopIfStoppedBy ends the case at the part where reading stopped,
 * once everything before that part has been echoed or generated.
 */
#include "case_input.h"

#include "case_echo.h"
#include "case_tables.h"
#include "earth_pressure.h"
#include "earth_pressure_report.h"
#include "model_input.h"
#include "plot_data.h"
#include "py_profile.h"
#include "py_report.h"

#include <utility>
#include <vector>

namespace truvex {
namespace {

// The earth pressure of the case: generated (options 2 and 3), the user's
// table (option 1), or none; its plot-data section, and its loads on the
// stations.
void takeEarthPressure(CaseModel& model, const CaseOutputs& out)
{
    const Control& control = model.control;
    // Generated pressure is built, reported, taken into the model, echoed and then applied as
    // loads down to the soil's free height; the echo reads model.pressure, so it must come after
    // the taking.
    if (control.koutpt == 2 || control.koutpt == 3) {
        const GeneratedEarthPressure pressure = generateEarthPressure(model);
        writeEarthPressureSections(out.report, out.notes, out.console, model, pressure);
        takeGeneratedPressure(model, pressure, out.scratchFolder);
        writeGeneratedPressure(out.report, out.plot, model);
        addPressureLoads(model, model.soil.freeHeight);
        return;
    }
    // For the user's table, surcharges are added before the plot section and loads are written,
    // and loads reach down to the table's last depth; an empty table adds no loads. With option 0,
    // only the plot section is written.
    if (control.koutpt == 1)
        addUserPressureSurcharges(model);
    writePressureSection(out.plot, model.pressure);
    if (control.koutpt == 1 && !model.pressure.empty())
        addPressureLoads(model, model.pressure.back().depth);
}

}  // namespace

std::unique_ptr<CaseModel> prepareCase(FreeFormatReader& in, const Control& control, const CaseOutputs& out)
{
    CaseInput input = readCaseInput(in, control);
    CaseModel& model = *input.model;
    const Control& read = model.control;   // record 2 and the increments
    writeInputEcho(out.report, input);
    input.stopIfStoppedBy(CasePart::PressureTable);

    takeEarthPressure(model, out);
    // The check runs only when the case has pressure or generated p-y curves, and only after the
    // pressure has been taken into the model.
    if (read.koutpt > 0 || read.kpyop == 2)
        checkNoDataBeyondEnd(model);
    input.stopIfStoppedBy(CasePart::UserCurveCount);

    writeUserCurveEcho(out.report, input);
    input.stopIfStoppedBy(CasePart::UserCurves);

    std::vector<PlotCurve> plotCurves;
    for (const UserCurveRecord& curve : input.userCurves)
        plotCurves.push_back({false, 0, curve.station, curve.points});
    if (read.kpyop == 2) {
        std::vector<UserPyCurve> userCurves;
        for (const UserCurveRecord& curve : input.userCurves)
            userCurves.push_back({curve.station, curve.points});
        const GeneratedPyCurves curves = generatePyCurves(model, userCurves);
        writePyCurveSections(out.report, curves);
        takeGeneratedPyCurves(model, userCurves, curves.curves, out.scratchFolder, plotCurves);
    }
    // The curve section is written in every case; when kpyop is not 2 it carries only the user's
    // curves.
    writeCurveSection(out.plot, read.unitsCode, plotCurves);
    input.stopIfStoppedBy(CasePart::MomentEi);
    // Ownership of the model passes to the caller.
    return std::move(input.model);
}

}  // namespace truvex
