#include "case_input.h"

#include "earth_pressure.h"
#include "earth_pressure_report.h"
#include "model_input.h"
#include "py_profile.h"
#include "py_report.h"

#include <utility>
#include <vector>

namespace truvex {

void readCase(FreeFormatReader& in, TextOutput& report, TextOutput& plot, CaseModel& model,
              std::optional<std::filesystem::path> scratchFolder, TextOutput* notes, bool console)
{
    const Control& control = model.control;
    CaseReader reader(in, report, plot, model, std::move(scratchFolder));
    reader.readThroughSoilData();
    if (control.koutpt == 2 || control.koutpt == 3) {
        const GeneratedEarthPressure pressure = generateEarthPressure(model);
        writeEarthPressureSections(report, notes, console, model, pressure);
        reader.takeGeneratedPressure(pressure);
    } else {
        reader.takeUserPressure();
    }
    const std::vector<UserPyCurve> userCurves = reader.readUserPyCurves();
    if (control.kpyop == 2) {
        const GeneratedPyCurves curves = generatePyCurves(model, userCurves);
        writePyCurveSections(report, curves);
        reader.takeGeneratedPyCurves(userCurves, curves.curves);
    }
    reader.readRest();
}

}  // namespace truvex
