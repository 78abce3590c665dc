// Reading and echo of one case of the project file: the control and
// increment records, restraints, the stiffness, load, spring and tieback
// rows with their distribution over the stations, earth pressure, soil
// data, p-y curves and moment-EI ranges. Writes the plot-data sections of
// earth pressure and p-y curves as the case is read.
#pragma once

#include "earth_pressure.h"
#include "free_format.h"
#include "model.h"
#include "plot_data.h"
#include "py_profile.h"
#include "text_output.h"
#include "units.h"

#include <array>
#include <filesystem>
#include <istream>
#include <optional>
#include <vector>

namespace truvex {

// Record 2. Throws RunStop on a negative count.
void readControl(FreeFormatReader& in, Control& control);

class CaseReader {
public:
    // `scratchFolder` receives the scratch files of the generation modules;
    // without one none is written (scratch_files). `notes` (the run-notes
    // file) receives their warnings when given, and standard error those it
    // takes when `console` is set.
    CaseReader(FreeFormatReader& in, TextOutput& report, TextOutput& plot, CaseModel& model,
               std::optional<std::filesystem::path> scratchFolder = ".", TextOutput* notes = nullptr,
               bool console = true);

    // Everything after record 2, once the case header has been printed.
    void readRest();

private:
    void echoControl();
    void readIncrements();
    void readRestraints();
    void readStationTables();
    void readPyModifications();
    void readEarthPressure();
    void echoPressureHeads();
    void takeGeneratedPressure(const GeneratedEarthPressure& generated);
    void readGeneratedPressure(std::istream& pressureText);
    void useGeneratedPressure(const std::vector<PressurePoint>& records);
    void readSoilData();
    void applyUserPressureSurcharges();
    void addPressureLoads(double deepestDepth);
    void checkDataBeyondEnd() const;
    void readPyCurves();
    void readGeneratedPyCurves(std::vector<PlotCurve>& plotCurves);
    void readPyCurveText(std::istream& curveText, std::vector<PlotCurve>& plotCurves);
    void setUserCurveStation(std::size_t curveIndex, int station, std::vector<PlotCurve>& plotCurves);
    void addGeneratedCurve(double depth, const std::array<CurvePoint, 2 * kPointsPerSide>& rows,
                           std::vector<PlotCurve>& plotCurves);
    void readMomentEi();

    int readCount();
    void checkStation(int station) const;

    FreeFormatReader& in_;
    TextOutput& report_;
    TextOutput& plot_;
    CaseModel& model_;
    Control& control_;
    UnitLabels labels_;
    std::optional<std::filesystem::path> scratchFolder_;
    TextOutput* notes_;
    bool console_;
};

}  // namespace truvex
