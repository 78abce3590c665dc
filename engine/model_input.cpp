/*
 * Reads one case of the project file, after its control record, into a CaseInput, checking counts,
 * codes, stations and magnitudes as it goes and stopping on the first bad value. CaseReader walks
 * the parts of the case in a fixed order and calls enter before each, so a stop leaves stoppedIn
 * naming the part it happened in. readCaseInput catches that stop and returns what was read up to
 * it. Stiffness, load, spring and tieback rows are spread over the stations by StationDistributor,
 * and tiebacks and user p-y curves are turned into springs, loads and scaled points. The order
 * matters: the increments must come first, and the stiffness rows must come before the loads,
 * springs and tiebacks.
 */
#include "model_input.h"

#include "run_stop.h"

#include <cmath>
#include <string>

namespace truvex {
namespace {

// The engine's angle conversion uses 3.1416, not pi to full precision.
constexpr double kEnginePi = 3.1416;

// Where the value just read stands, for the messages that refuse it.
std::string onLine(const FreeFormatReader& in)
{
    return " ON LINE " + std::to_string(in.lineNumber()) + " OF THE PROJECT FILE";
}

// A count that is not negative, as every count and code of the file must be.
int checkedCount(int value, const FreeFormatReader& in)
{
    // Zero passes; only negative values stop. The value is returned so that readCount can check
    // and use it in one step.
    if (value < 0)
        stopRun("ERROR -- NEGATIVE COUNT " + std::to_string(value) + onLine(in));
    return value;
}

// Lengths and stiffnesses below this, in any unit system, describe no wall:
// dividing by them only overflows the solution into infinities.
constexpr double kSmallestUsableValue = 1.0E-9;

// `value` must be at least the smallest usable value. `what` names it in the
// message and `where` (may be empty) tells where it was read; `zeroMessage`
// is the message for a value that is not positive.
void checkUsable(double value, const std::string& what, const std::string& where, const std::string& zeroMessage)
{
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // gets the not-positive message.
    if (!(value > 0))
        stopRun(zeroMessage);
    // A value such as 5E-10 passes the positive test above but stops here.
    if (value < kSmallestUsableValue)
        stopRun("ERROR -- " + what + " " + shownNumber(value) + where + " IS TOO SMALL TO ANALYSE (LESS THAN 1E-9)");
}

void checkUsableEi(double ei, const FreeFormatReader& in)
{
    // The same message serves stiffness rows and moment-EI points, placed by the reader's current
    // line.
    checkUsable(ei, "EI", onLine(in), "ERROR -- EI" + onLine(in) + " MUST BE GREATER THAN ZERO");
}

// A code with a documented range of values.
void checkCode(int value, int lowest, int highest, const char* name, const FreeFormatReader& in)
{
    // Both bounds are inclusive: with a range of 0 to 3, the values 0 and 3 pass and 4 stops.
    if (value < lowest || value > highest)
        stopRun("ERROR -- " + std::string(name) + " " + std::to_string(value) + onLine(in) + " MUST BE " +
             std::to_string(lowest) + " TO " + std::to_string(highest));
}

void checkInterpolateCode(int code, const FreeFormatReader& in)
{
    if (code != 1 && code != 2)
        stopRun("ERROR -- INTERPOLATION CODE " + std::to_string(code) + onLine(in) + " MUST BE 1 OR 2");
}

// Reads the records of a case into a CaseInput, part by part, noting the
// part it is in so that a stop can be placed.
class CaseReader {
public:
    // model_ and control_ refer into the case's own model, so the increment record read later
    // writes n and h straight into the model's control.
    CaseReader(FreeFormatReader& in, CaseInput& input)
        : in_(in), input_(input), model_(*input.model), control_(input.model->control)
    {
    }

    void read();

private:
    void readIncrements();
    void readRestraints();
    void readStationTables();
    void readPyModifications();
    void readEarthPressureTable();
    void readSoilData();
    void readUserCurves();
    void readMomentEi();

    // The part is recorded before its records are read, so a stop thrown inside leaves stoppedIn
    // at this part; readPast and stopIfStoppedBy compare parts by their order in the enum.
    void enter(CasePart part) { input_.stoppedIn = part; }
    int readCount();
    void checkStation(int station) const;

    FreeFormatReader& in_;
    CaseInput& input_;
    CaseModel& model_;
    Control& control_;
};

void CaseReader::read()
{
    // Every station starts plain; readRestraints then marks only the stations its rows name.
    model_.specialCode.fill(kPlainStation);
    readIncrements();
    // Needs control_.n from readIncrements to bound the restraint stations.
    readRestraints();
    // Stiffness rows are read before the load and spring rows, which look up the EI at their first
    // station.
    readStationTables();
    readPyModifications();
    readEarthPressureTable();
    readUserCurves();
    readMomentEi();
    // Reached only when no part stopped.
    enter(CasePart::End);
}

int CaseReader::readCount()
{
    int count = 0;
    in_.read(count);
    return checkedCount(count, in_);
}

void CaseReader::checkStation(int station) const
{
    // Relies on control_.n, so it is usable only after readIncrements.
    if (station < 0 || station > control_.n + 3)
        stopRun("ERROR -- STATION " + std::to_string(station) + onLine(in_) + " IS OUTSIDE THE WALL (STATIONS 0 TO " +
             std::to_string(control_.n) + ")");
}

void CaseReader::readIncrements()
{
    enter(CasePart::Increments);
    in_.read(control_.n, control_.h, control_.maxDeflection, control_.closureTolerance, control_.freeHeight,
             control_.activeWidth);
    // The result is dropped; the call only stops the run on a negative n.
    checkedCount(control_.n, in_);
    // The 7LL makes the sum long long, so a very large n cannot overflow before the storage check
    // sees it.
    checkStorage(control_.n + 7LL, kStationCapacity);
    // Zero passes checkedCount, so it is refused separately.
    if (control_.n < 1)
        stopRun("ERROR -- THE WALL NEEDS AT LEAST ONE INCREMENT");
    checkUsable(control_.h, "THE INCREMENT LENGTH", "", "ERROR -- THE INCREMENT LENGTH MUST BE GREATER THAN ZERO");
}

void CaseReader::readRestraints()
{
    enter(CasePart::RestraintCount);
    // nds comes from readControl; its storage check has its own part, so a stop there is told
    // apart from one in the table.
    checkStorage(control_.nds, kMaxSpecifiedValues);
    enter(CasePart::Restraints);
    int previousNode = 0;
    for (int row = 0; row < control_.nds; ++row) {
        RestraintRow restraint;
        in_.read(restraint.rowCase, restraint.station, restraint.value.deflection, restraint.value.slope);
        const int node = restraint.station;
        // Stations must not decrease; equal stations on consecutive rows are accepted.
        if (row > 0 && node < previousNode)
            throw RunStop(kStationsNotInOrder);
        if (node < 0 || node > control_.n)
            stopRun("ERROR -- SPECIFIED DEFLECTION OR SLOPE AT STATION " + std::to_string(node) +
                 " OUTSIDE THE WALL (STATIONS 0 TO " + std::to_string(control_.n) + ")");
        previousNode = node;
        // One specified value is kept per row, in file order, whatever the row's case.
        model_.specified.push_back(restraint.value);
        // Case 0, 1 or anything lower marks the station itself. Case 2 marks only its neighbours,
        // e.g. a slope at station 5 marks 4 as kSlopeAtNext and 6 as kSlopeAtPrevious. Case 3
        // marks all three.
        if (restraint.rowCase <= 1) {
            model_.specialCodeAt(node) = kDeflectionHere;
        } else if (restraint.rowCase == 2) {
            model_.specialCodeAt(node - 1) = kSlopeAtNext;
            model_.specialCodeAt(node + 1) = kSlopeAtPrevious;
        } else {
            model_.specialCodeAt(node - 1) = kSlopeAtNext;
            model_.specialCodeAt(node) = kDeflectionAndSlopeHere;
            model_.specialCodeAt(node + 1) = kSlopeAtPrevious;
        }
        input_.restraints.push_back(restraint);
    }
}

// Records 5 to 8: stiffness, loads, springs and tiebacks, distributed over
// the stations and echoed as rows of one table.
void CaseReader::readStationTables()
{
    enter(CasePart::StationTables);
    auto keepRow = [this](int pattern, const DistributedRow& row, const StationValues& shown) {
        // The pattern returned by the distributor's add is kept, so the echo lays the row out as
        // it was distributed.
        input_.stationRows.push_back({pattern, row.first, row.last, row.interpolate, shown});
    };
    auto readRange = [this](DistributedRow& row) {
        // The interpolation code and both stations are checked before a row reaches a distributor.
        checkInterpolateCode(row.interpolate, in_);
        checkStation(row.first);
        checkStation(row.last);
    };
    // Loads, springs and tiebacks at a single station mark the anchor levels
    // of a trapezoidal pressure diagram.
    auto noteAnchorLevel = [this](const DistributedRow& row) {
        AnchorLevels& anchors = model_.anchors;
        // Rows spread over several stations mark no anchor level.
        if (row.first != row.last)
            return;
        // Example: station 4 with h = 6 gives depth 24. The first such row sets firstDepth, and
        // every one moves lastDepth.
        const double depth = row.first * control_.h;
        if (anchors.singleStationRows++ == 0)
            anchors.firstDepth = depth;
        anchors.lastDepth = depth;
    };

    StationDistributor stiffness(model_);
    for (int i = 0; i < control_.nstiff; ++i) {
        DistributedRow row;
        double ei = 0;
        in_.read(row.first, row.last, row.interpolate, ei);
        readRange(row);
        checkUsableEi(ei, in_);
        // The six values are EI, lateral load, lateral spring, moment, rotational spring and axial
        // load, as the rows below fill them.
        row.values = {ei, 0, 0, 0, 0, 0};
        keepRow(stiffness.add(row), row, row.values);
    }

    // Concentrated loads: the axial load enters P with its sign reversed but
    // is echoed as given.
    const int loadRows = readCount();
    StationDistributor loads(model_);
    for (int i = 0; i < loadRows; ++i) {
        DistributedRow row;
        double lateral = 0, moment = 0, axial = 0;
        // Load rows give the interpolation code first, unlike the stiffness and spring rows.
        in_.read(row.interpolate, row.first, row.last, lateral, moment, axial);
        readRange(row);
        row.values = {0, lateral, 0, moment, 0, -axial};
        // This is the EI distributed by the stiffness rows, all of which were read above.
        const double eiAtFirst = model_.ei[row.first];
        keepRow(loads.add(row), row, {eiAtFirst, lateral, 0, moment, 0, axial});
        noteAnchorLevel(row);
        // Only the first station gets the couple, e.g. moment 1200 with h = 6 gives 100.
        if (moment != 0)
            model_.couples.push_back({row.first, moment / (2 * control_.h)});
    }

    // Springs, then the tiebacks as one-station spring and load rows.
    const int springRows = readCount();
    StationDistributor springs(model_);
    for (int i = 0; i < springRows; ++i) {
        DistributedRow row;
        double lateral = 0, rotational = 0;
        in_.read(row.first, row.last, row.interpolate, lateral, rotational);
        readRange(row);
        row.values = {0, 0, lateral, 0, rotational, 0};
        const double eiAtFirst = model_.ei[row.first];
        keepRow(springs.add(row), row, {eiAtFirst, 0, lateral, 0, rotational, 0});
        noteAnchorLevel(row);
    }
    // Each tieback becomes a one-station row of the springs distributor, carrying both a spring
    // and a load.
    for (int i = 0; i < control_.ntie; ++i) {
        Tieback tie;
        in_.read(tie.depth, tie.area, tie.modulus, tie.unbondedLength, tie.angle, tie.spacing, tie.prestress);
        const double width = control_.activeWidth;
        const std::string tieback = "TIEBACK " + std::to_string(i + 1);
        const std::string notPositive =
            "ERROR -- " + tieback + ": SPACING, UNBONDED LENGTH AND WIDTH FOR EARTH PRESSURE MUST BE GREATER THAN ZERO";
        checkUsable(tie.spacing, tieback + ": THE SPACING", "", notPositive);
        checkUsable(tie.unbondedLength, tieback + ": THE UNBONDED LENGTH", "", notPositive);
        checkUsable(width, tieback + ": THE WIDTH FOR EARTH PRESSURE", "", notPositive);
        // Degrees to radians, e.g. 15° gives cos(0.2618) ≈ 0.966.
        tie.cosAngle = std::cos(tie.angle * kEnginePi / 180.0);
        if (control_.units == UnitSystem::English) {
            // The factor 12 converts the depth, spacing and unbonded length in feet to inches;
            // e.g. depth 10 with h = 6 gives station 20. The spring is A·E·cos divided by the
            // spacing per width of wall times the unbonded length; the load is the prestress per
            // width, with its sign reversed.
            tie.station = nearestInteger(tie.depth * 12 / control_.h);
            tie.spring = tie.area * tie.modulus * tie.cosAngle / ((tie.spacing * 12 / width) * (tie.unbondedLength * 12));
            tie.load = -(width / (tie.spacing * 12)) * tie.prestress * tie.cosAngle;
        } else {
            // No conversion here, e.g. depth 3 with h = 0.5 gives station 6.
            tie.station = nearestInteger(tie.depth / control_.h);
            tie.spring = tie.area * tie.modulus * tie.cosAngle / ((tie.spacing / width) * tie.unbondedLength);
            tie.load = -(width / tie.spacing) * tie.prestress * tie.cosAngle;
        }
        DistributedRow row;
        row.first = row.last = tie.station;
        // Checked before the station indexes model_.ei below.
        checkStation(tie.station);
        row.values = {0, tie.load, tie.spring, 0, 0, 0};
        const double eiAtFirst = model_.ei[row.first];
        keepRow(springs.add(row), row, {eiAtFirst, tie.load, tie.spring, 0, 0, 0});
        noteAnchorLevel(row);
        model_.tiebacks.push_back(tie);
    }
}

void CaseReader::readPyModifications()
{
    // Calls no enter of its own, so a stop here counts as StationTables. The values are kept
    // unchecked.
    for (int i = 0; i < control_.npymod; ++i) {
        PyModification modification;
        in_.read(modification.depth, modification.pMultiplier, modification.yMultiplier);
        model_.pyModifications.push_back(modification);
    }
}

// Option 1: the user's table, pressures per unit length of wall. The soil
// data follows it when the case generates earth pressure or p-y curves.
void CaseReader::readEarthPressureTable()
{
    enter(CasePart::PressureTable);
    // Only option 1 reads a table; its total starts equal to the soil pressure.
    if (control_.koutpt == 1) {
        const int count = readCount();
        checkStorage(count, kMaxPressurePoints);
        for (int i = 0; i < count; ++i) {
            PressurePoint point;
            in_.read(point.depth, point.soil);
            point.total = point.soil;
            model_.pressure.push_back(point);
        }
    }
    // Options 2 and 3, and generated p-y curves, need the soil data.
    if (control_.koutpt > 1 || control_.kpyop == 2)
        readSoilData();
}

void CaseReader::readSoilData()
{
    SoilData& soil = model_.soil;
    soil.present = true;
    in_.read(soil.freeHeight, soil.activeWidth, soil.resistanceWidth, soil.waterDepthBackfill, soil.waterDepthExcavation,
             soil.activePressureFactor, soil.soilControlCode, soil.backfillSlope);
    in_.read(soil.uniformSurcharge, soil.singleSurcharge[0], soil.singleSurcharge[1], soil.singleSurcharge[2],
             soil.singleSurcharge[3], soil.singleSurcharge[4]);

    const int surchargeRows = readCount();
    for (int i = 0; i < surchargeRows; ++i) {
        SurchargeRow row;
        in_.read(row.loadType, row.magnitude, row.distance, row.stripWidth);
        if (control_.units == UnitSystem::SI) {
            row.distance /= 1000;
            row.stripWidth /= 1000;
        }
        soil.surcharges.push_back(row);
    }

    const int layers = readCount();
    double previousBottom = 0;
    for (int i = 0; i < layers; ++i) {
        SoilLayer layer;
        in_.read(layer.soilType, layer.depthBottom);
        // Each parameter set takes six values; the number of sets is that of layer.parameters.
        for (auto& parameters : layer.parameters)
            in_.read(parameters[0], parameters[1], parameters[2], parameters[3], parameters[4], parameters[5]);
        // Thickness comes from successive bottom depths, e.g. bottoms 5 and 12 give 5 and 7. The
        // order of the depths is not checked.
        layer.thickness = i == 0 ? layer.depthBottom : layer.depthBottom - previousBottom;
        previousBottom = layer.depthBottom;
        soil.layers.push_back(layer);
    }
}

// Curves below the excavation level are interpolated towards the next
// curve; with generated curves the user's curves stand alone.
void CaseReader::readUserCurves()
{
    enter(CasePart::UserCurveCount);
    checkStorage(control_.npyc, kMaxPyCurves);
    enter(CasePart::UserCurves);
    int previousFlag = 0;
    for (int c = 0; c < control_.npyc; ++c) {
        UserCurveRecord record;
        in_.read(record.station, record.pointCount, record.pMultiplier, record.yMultiplier);
        checkedCount(record.pointCount, in_);
        checkStorage(record.pointCount, kMaxCurvePoints);
        checkStation(record.station);
        if (record.pointCount < 2)
            stopRun("ERROR -- A P-Y CURVE NEEDS AT LEAST TWO POINTS (LINE " + std::to_string(in_.lineNumber()) +
                 " OF THE PROJECT FILE)");
        // With user curves (kpyop below 2), a curve at or below the free height is continued
        // towards the next.
        const int flag = (control_.kpyop < 2 && record.station * control_.h >= control_.freeHeight) ? 1 : 0;
        record.continued = flag;
        // Patterns 1 to 4 encode the previous and current flags, e.g. previous 0 and current 1
        // give 2, both 1 give 4. Generated curves always give 3.
        record.pattern = control_.kpyop == 2 ? 3 : 2 * previousFlag + flag + 1;
        previousFlag = flag;

        // The record is kept before its points are read, so a stop partway leaves it with the
        // points read so far.
        UserCurveRecord& kept = input_.userCurves.emplace_back(std::move(record));
        PyCurve curve;
        curve.startStation = curve.endStation = kept.station;
        curve.continued = flag;
        for (int i = 0; i < kept.pointCount; ++i) {
            CurvePoint point;
            in_.read(point.y, point.p);
            const CurvePoint scaled{point.y * kept.yMultiplier, point.p * kept.pMultiplier};
            kept.points.push_back(scaled);
            // The model's p is multiplied by the increment length h, while the echo keeps p per
            // unit length of wall.
            curve.points.push_back({scaled.y, scaled.p * control_.h});
        }
        model_.curves.push_back(std::move(curve));
    }
}

void CaseReader::readMomentEi()
{
    enter(CasePart::MomentEi);
    for (int i = 0; i < control_.nmei; ++i) {
        MomentEiRange range;
        int pointCount = 0;
        in_.read(range.firstStation, range.lastStation, pointCount);
        checkedCount(pointCount, in_);
        checkStorage(pointCount, kMaxMomentEiPoints);
        checkStation(range.firstStation);
        checkStation(range.lastStation);
        // As with p-y curves, a range needs at least two points.
        if (pointCount < 2)
            stopRun("ERROR -- A MOMENT-EI RANGE NEEDS AT LEAST TWO POINTS (LINE " + std::to_string(in_.lineNumber()) +
                 " OF THE PROJECT FILE)");
        for (int k = 0; k < pointCount; ++k) {
            MomentEiPoint point;
            in_.read(point.moment, point.ei);
            checkUsableEi(point.ei, in_);
            range.points.push_back(point);
        }
        // A range is kept only once all its points are read; a stop inside it loses the range.
        model_.momentEi.push_back(std::move(range));
    }
}

}  // namespace

void readControl(FreeFormatReader& in, Control& control)
{
    in.read(control.unitsCode, control.nds, control.nstiff, control.npymod, control.koutpt, control.kpyop,
            control.npyc, control.nstages, control.nmei, control.ntie);
    // The loop checks copies, and unitsCode is left to unitSystemFromCode.
    for (int value : {control.nds, control.nstiff, control.npymod, control.koutpt, control.kpyop, control.npyc,
                      control.nstages, control.nmei, control.ntie})
        checkedCount(value, in);
    checkCode(control.koutpt, 0, 3, "EARTH PRESSURE OPTION", in);
    checkCode(control.kpyop, 0, 2, "P-Y CURVE OPTION", in);
    // The number of stages may be zero and at most kMaxStages.
    checkCode(control.nstages, 0, kMaxStages, "NUMBER OF STAGES", in);
    control.units = unitSystemFromCode(control.unitsCode);
}

CaseInput readCaseInput(FreeFormatReader& in, const Control& control)
{
    CaseInput input;
    // The control is copied into the case's model before reading, so checkStation and the unit
    // tests see it.
    input.model->control = control;
    try {
        // Only RunStop is caught; the input comes back with the stop and the part it happened in,
        // and any other exception passes on.
        CaseReader(in, input).read();
    } catch (const RunStop& stop) {
        input.stop = stop;
    }
    return input;
}

}  // namespace truvex
