#include "case_tables.h"

#include "free_format.h"
#include "input_file.h"
#include "run_stop.h"
#include "scratch_files.h"
#include "surcharge.h"
#include "text_output.h"

#include <algorithm>
#include <array>
#include <istream>
#include <sstream>
#include <string>

namespace truvex {
namespace {

void usePressureRecords(CaseModel& model, const std::vector<PressurePoint>& records)
{
    const SoilData& soil = model.soil;
    for (PressurePoint point : records) {
        const double width =
            point.depth > soil.freeHeight + kDepthTolerance ? soil.resistanceWidth : soil.activeWidth;
        point.total *= width;
        point.soil *= width;
        point.surcharge *= width;
        model.pressure.push_back(point);
    }
}

void readPressureText(CaseModel& model, std::istream& pressureText)
{
    FreeFormatReader pressureIn(pressureText, std::string("THE PRESSURE FILE ") + kPressureFileName);
    int count = 0;
    pressureIn.read(count);
    checkStorage(count, kMaxPressurePoints);
    std::vector<PressurePoint> records(static_cast<std::size_t>(count));
    for (PressurePoint& point : records)
        pressureIn.read(point.depth, point.total, point.soil, point.surcharge);
    usePressureRecords(model, records);
}

// The curve table being filled from the user curves and the generated ones.
class CurveTable {
public:
    CurveTable(CaseModel& model, std::vector<PlotCurve>& plotCurves) : model_(model), plotCurves_(plotCurves) {}

    void setUserCurveStation(std::size_t curveIndex, int station);
    void addGeneratedCurve(double depth, const std::array<CurvePoint, 2 * kPointsPerSide>& rows);

private:
    CaseModel& model_;
    std::vector<PlotCurve>& plotCurves_;
};

void CurveTable::setUserCurveStation(std::size_t curveIndex, int station)
{
    PyCurve& curve = model_.curves[curveIndex];
    curve.startStation = curve.endStation = station;
    curve.continued = 0;
    plotCurves_[curveIndex].station = station;
}

// One generated curve from its depth and its rows (the excavation side's 17,
// then the backfill side's), mirrored into 33 points symmetric about the
// origin, the backfill side at negative deflections.
void CurveTable::addGeneratedCurve(double depth, const std::array<CurvePoint, 2 * kPointsPerSide>& rows)
{
    const Control& control = model_.control;
    PlotCurve plotCurve;
    plotCurve.labelledByDepth = control.npyc == 0;
    plotCurve.depth = depth;
    plotCurve.station = nearestInteger(depth / control.h);
    plotCurve.points.reserve(2 * kPointsPerSide - 1);
    for (int row = 2 * kPointsPerSide - 1; row >= kPointsPerSide; --row)
        plotCurve.points.push_back({-rows[row].y, rows[row].p});
    for (int row = 1; row < kPointsPerSide; ++row)
        plotCurve.points.push_back({rows[row].y, -rows[row].p});

    PyCurve curve;
    curve.startStation = curve.endStation = plotCurve.station;
    curve.continued = 1;
    curve.points.reserve(plotCurve.points.size());
    for (const CurvePoint& point : plotCurve.points)
        curve.points.push_back({point.y, point.p * control.h});
    model_.curves.push_back(std::move(curve));
    plotCurves_.push_back(std::move(plotCurve));
}

// The curve table from the curve file, as the engine reads it: the count,
// each user curve's station and point count (its rows skipped), each
// generated curve's depth and point count (ignored) and its 34 rows.
void readCurveText(CurveTable& table, std::size_t userCount, std::istream& curveText)
{
    FreeFormatReader curvesIn(curveText, std::string("THE P-Y CURVE FILE ") + kCurveFileName);
    int total = 0;
    curvesIn.read(total);
    checkStorage(total, kMaxPyCurves);
    for (int c = 0; c < total; ++c) {
        if (static_cast<std::size_t>(c) < userCount) {
            int station = 0, pointCount = 0;
            curvesIn.read(station, pointCount);
            for (int i = 0; i < pointCount; ++i) {
                int number = 0;
                double p = 0, y = 0;
                curvesIn.read(number, p, y);
            }
            table.setUserCurveStation(static_cast<std::size_t>(c), station);
            continue;
        }
        double depth = 0;
        int ignoredCount = 0;
        curvesIn.read(depth, ignoredCount);
        std::array<CurvePoint, 2 * kPointsPerSide> rows;
        for (CurvePoint& row : rows) {
            int number = 0;
            curvesIn.read(number, row.p, row.y);
        }
        table.addGeneratedCurve(depth, rows);
    }
}

}  // namespace

// Written to the scratch folder and read back; with no scratch folder taken
// as it is when its text would give every value back unchanged, else read
// back from that text in memory.
void takeGeneratedPressure(CaseModel& model, const GeneratedEarthPressure& generated,
                           const std::optional<std::filesystem::path>& scratchFolder)
{
    if (scratchFolder) {
        const std::filesystem::path pressureFile = *scratchFolder / kPressureFileName;
        writePressureFile(pressureFile, generated);
        InputFile file;
        if (file.open(pressureFile))
            stopRun("ERROR -- CANNOT OPEN THE PRESSURE FILE " + pressureFile.string());
        return readPressureText(model, file.stream());
    }
    if (pressureReadsBackExactly(generated)) {
        checkStorage(generated.count, kMaxPressurePoints);
        return usePressureRecords(model, generated.records);
    }
    TextOutput text;
    text.keepText();
    writePressureText(text, generated);
    std::istringstream stream(text.takeText());
    readPressureText(model, stream);
}

void addUserPressureSurcharges(CaseModel& model)
{
    const SoilData& soil = model.soil;
    if (soil.surcharges.empty())
        return;
    if (!(soil.freeHeight > 0))
        stopRun("ERROR -- SURCHARGE LOADS NEED A FREE HEIGHT OF WALL GREATER THAN ZERO");
    const double wallLength = model.control.n * model.control.h;
    for (PressurePoint& point : model.pressure) {
        point.surcharge = surchargePressure(soil.surcharges, soil.freeHeight, wallLength, point.depth) *
                          model.control.activeWidth;
        point.total = point.soil + point.surcharge;
    }
}

void addPressureLoads(CaseModel& model, double deepestDepth)
{
    const Control& control = model.control;
    const double h = control.h;
    const auto& points = model.pressure;
    // Loads deeper than the wall length again below the tip cannot belong to
    // this wall; refusing them keeps the station loop within the tables.
    const double wallLength = control.n * h;
    if (deepestDepth > 2 * wallLength)
        stopRun("ERROR -- EARTH PRESSURE DOWN TO DEPTH " + shownNumber(deepestDepth) +
             " IS FAR BELOW THE WALL TIP (WALL LENGTH " + shownNumber(wallLength) + ")");
    const int lastStation = nearestInteger(deepestDepth / h);
    double load = 0;
    for (int k = 1; k <= lastStation; ++k) {
        const double z = k * h;
        std::size_t i = 0;
        while (i < points.size() && points[i].depth < z)
            ++i;
        if (i < points.size()) {
            const double upperDepth = i == 0 ? 0.0 : points[i - 1].depth;
            const double upperLoad = i == 0 ? 0.0 : points[i - 1].total * h;
            const double lowerLoad = points[i].total * h;
            const double span = points[i].depth - upperDepth;
            load = span == 0 ? lowerLoad : upperLoad + (lowerLoad - upperLoad) * (z - upperDepth) / span;
        }
        if (k > control.n + 2) {
            if (load != 0)
                throw RunStop(kDataBeyondEnd);
            continue;
        }
        model.q[k] += load;
    }
}

void checkNoDataBeyondEnd(const CaseModel& model)
{
    const int n = model.control.n;
    double sum = model.q[n + 1] + model.s[n + 1];
    for (int station : {n + 1, n + 2})
        sum += model.ei[station] + model.t[station] + model.r[station] + model.p[station];
    if (sum != 0)
        throw RunStop(kDataBeyondEnd);
}

// The generation hands the user curves and its own curves on through the
// curve file, and the curve table takes them back: the user curves'
// stations, and every generated curve as 33 points. When every value reads
// back as written, the curves are taken from the generation itself, which
// saves reading the file the run has just written (and, with no scratch
// folder, writing it); otherwise from the file's text, whose reading stops
// at the value it cannot take.
void takeGeneratedPyCurves(CaseModel& model, const std::vector<UserPyCurve>& userCurves,
                           const std::vector<GeneratedPyCurve>& generated,
                           const std::optional<std::filesystem::path>& scratchFolder,
                           std::vector<PlotCurve>& plotCurves)
{
    CurveTable table(model, plotCurves);
    const bool exact = curvesReadBackExactly(userCurves, generated);
    if (scratchFolder) {
        const std::filesystem::path curveFile = *scratchFolder / kCurveFileName;
        writeCurveFile(curveFile, userCurves, generated);
        if (!exact) {
            InputFile file;
            if (file.open(curveFile))
                stopRun("ERROR -- CANNOT OPEN THE P-Y CURVE FILE " + curveFile.string());
            return readCurveText(table, userCurves.size(), file.stream());
        }
    } else if (!exact) {
        TextOutput text;
        text.keepText();
        writeCurveText(text, userCurves, generated);
        std::istringstream stream(text.takeText());
        return readCurveText(table, userCurves.size(), stream);
    }

    checkStorage(static_cast<long long>(userCurves.size() + generated.size()), kMaxPyCurves);
    for (std::size_t c = 0; c < userCurves.size(); ++c)
        table.setUserCurveStation(c, userCurves[c].station);
    for (const GeneratedPyCurve& curve : generated) {
        std::array<CurvePoint, 2 * kPointsPerSide> rows;
        const auto readBack = [](const CurvePoint& point) { return asReadBack(point); };
        std::transform(curve.backfill.begin(), curve.backfill.end(),
                       std::transform(curve.excavation.begin(), curve.excavation.end(), rows.begin(), readBack),
                       readBack);
        table.addGeneratedCurve(curve.depth, rows);
    }
}

}  // namespace truvex
