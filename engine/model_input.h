// Reading and echo of one case of the project file: the control and
// increment records, restraints, the stiffness, load, spring and tieback
// rows with their distribution over the stations, earth pressure, soil
// data, p-y curves and moment-EI ranges, and the generated earth pressure
// and p-y curves taken into the model through their scratch files. Writes
// the plot-data sections of earth pressure and p-y curves as the case is
// read. Runs no generation: case_input does, between the reading's stages.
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

// The records of a case after record 2, read in file order in stages, with
// the generated earth pressure and p-y curves taken in between where the
// case asks for them (case_input runs the stages and the generation).
class CaseReader {
public:
    // `scratchFolder` receives the scratch files through which the
    // generated tables are taken; without one none is written
    // (scratch_files).
    CaseReader(FreeFormatReader& in, TextOutput& report, TextOutput& plot, CaseModel& model,
               std::optional<std::filesystem::path> scratchFolder = ".");

    // The records up to the earth-pressure table and the soil data.
    void readThroughSoilData();

    // The earth pressure of the user's table (option 1), or none.
    void takeUserPressure();

    // The generated earth pressure (options 2 and 3), through the pressure
    // file.
    void takeGeneratedPressure(const GeneratedEarthPressure& generated);

    // The user's p-y curves, as they are handed on with generated curves.
    std::vector<UserPyCurve> readUserPyCurves();

    // The generated p-y curves (option 2) with the user's, through the curve
    // file.
    void takeGeneratedPyCurves(const std::vector<UserPyCurve>& userCurves,
                               const std::vector<GeneratedPyCurve>& generated);

    // The plot data of the curves and the moment-EI ranges.
    void readRest();

private:
    void echoControl();
    void readIncrements();
    void readRestraints();
    void readStationTables();
    void readPyModifications();
    void readEarthPressureTable();
    void echoPressureHeads();
    void readGeneratedPressure(std::istream& pressureText);
    void useGeneratedPressure(const std::vector<PressurePoint>& records);
    void readSoilData();
    void applyUserPressureSurcharges();
    void addPressureLoads(double deepestDepth);
    void checkDataBeyondEnd() const;
    void readUserCurveRecords();
    void readPyCurveText(std::istream& curveText);
    void setUserCurveStation(std::size_t curveIndex, int station);
    void addGeneratedCurve(double depth, const std::array<CurvePoint, 2 * kPointsPerSide>& rows);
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
    std::vector<PlotCurve> plotCurves_;   // the p-y section of the plot data, as the curves are taken
};

}  // namespace truvex
