// Earth-pressure generation from the soil layers.
//
// Method:
//   - active pressure by Rankine's theory with the cohesion term of Bell
//     (1915): sigma_h = sigma_v Ka - 2 c sqrt(Ka), Ka = tan^2(45 - phi/2);
//   - for a sloping backfill Rankine's active coefficient
//     Ka = cos b (cos b - sqrt(cos^2 b - cos^2 phi)) / (cos b + sqrt(...))
//     (W. J. M. Rankine, "On the stability of loose earth", Phil. Trans. Roy.
//     Soc. 147, 1857; in this form in B. M. Das, Principles of Geotechnical
//     Engineering, ch. "Lateral earth pressure");
//   - effective overburden below the backfill water table, with the water
//     pressure of drained layers added separately;
//   - point, line and strip surcharges by the Terzaghi-modified elastic
//     solutions of NAVFAC DM-7 (see surcharge.cpp);
//   - for anchored walls the apparent-pressure trapezoid of FHWA "Ground
//     Anchors and Anchored Systems" (Geotechnical Engineering Circular No. 4,
//     FHWA-IF-99-015, 1999): total load 1.3 times the active force, rising
//     over 2/3 of the depth to the upper anchor and falling over 2/3 of the
//     distance from the lower anchor to the excavation level.
//
// Departures from those sources kept on purpose: 57.2958 degrees per radian;
// the surcharge added to the layer resultants by ten slices per layer, the
// pressure points through the grid of surcharge.cpp; the points spaced one
// length unit apart (1 in, or 0.05 m in SI); the accumulated force of the
// trapezoid is the trapezoidal sum over those points; soil below the
// excavation level carries the overburden of the excavation level, constant
// with depth.
#include "earth_pressure.h"

#include "run_stop.h"
#include "surcharge.h"
#include "units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace truvex {
namespace {

constexpr double kDegreesPerRadian = 57.2958;
constexpr double kGivenCoefficient = 0.0000001;   // a larger optional coefficient replaces Ka
constexpr double kSurchargeMagnitude = 0.0001;    // smaller surcharges add nothing to the layer resultants
constexpr int kSurchargeSlices = 10;
constexpr double kSmallestPressure = 0.00001;     // smaller generated pressures are replaced ...
constexpr double kTinyPressureStep = 1.0E-12;     // ... by the point number times this
constexpr double kSurfaceStress = 0.000001;
constexpr double kApparentLoadFactor = 1.3;

enum SurchargeKind { kPointLoad = 1, kLineLoad = 2, kStripLoad = 3 };

bool isDrained(int soilType) { return soilType >= 4; }

// Rock layers hold other values in the sixth position.
bool hasOptionalCoefficient(int soilType) { return soilType <= 5; }

// The surcharge values in force for the layer resultants: the single
// surcharge of the soil data, then each table row in turn replaces them, so
// that only the last row counts.
struct LayerSurcharge {
    double distance = 0;
    double point = 0;
    double line = 0;
    double strip = 0;
    double width = 0;

    bool any() const
    {
        return point > kSurchargeMagnitude || line > kSurchargeMagnitude || strip > kSurchargeMagnitude;
    }
};

LayerSurcharge surchargeForResultants(const SoilData& soil)
{
    LayerSurcharge in{soil.singleSurcharge[0], soil.singleSurcharge[1], soil.singleSurcharge[2],
                      soil.singleSurcharge[3], soil.singleSurcharge[4]};
    for (const SurchargeRow& row : soil.surcharges) {
        switch (row.loadType) {
        case kPointLoad:
            in = {row.distance, row.magnitude, 0, 0, in.width};
            break;
        case kLineLoad:
            in = {row.distance, 0, row.magnitude, 0, in.width};
            break;
        case kStripLoad:
            in = {row.distance, 0, 0, row.magnitude, row.stripWidth};
            break;
        default:
            break;
        }
    }
    return in;
}

// Lateral pressure of the surcharges at depth z, evaluated at z itself.
double slicePressure(const LayerSurcharge& s, double freeHeight, double z)
{
    const double m = s.distance / freeHeight;
    const double n = z / freeHeight;
    const double m2 = m * m;
    const double n2 = n * n;
    double pressure = 0;
    if (s.point > kSurchargeMagnitude)
        pressure += m <= 0.4 ? 0.28 * s.point * n2 / (freeHeight * freeHeight * std::pow(0.16 + n2, 3))
                             : 1.77 * s.point * m2 * n2 / (freeHeight * freeHeight * std::pow(m2 + n2, 3));
    if (s.line > kSurchargeMagnitude)
        pressure += m <= 0.4 ? 0.203 * s.line * n / (freeHeight * std::pow(0.16 + n2, 2))
                             : 1.273 * s.line * m2 * n / (freeHeight * std::pow(m2 + n2, 2));
    if (s.strip > kSurchargeMagnitude) {
        const double halfWidth = s.width / (2 * freeHeight);
        const double a1 = std::atan((m + halfWidth) / n);
        const double a2 = std::atan((m - halfWidth) / n);
        const double beta = a1 - a2;
        const double twoAlpha = a1 + a2;
        pressure += 0.6366 * s.strip * (beta - std::sin(beta) * std::cos(twoAlpha));
    }
    return pressure;
}

class Generator {
public:
    explicit Generator(CaseModel& model);

    GeneratedEarthPressure run();

private:
    void checkInput();
    void checkProfile();
    void computeOverburden();
    void computeCoefficients();
    void computeActiveResultants();
    void computeWaterResultants();
    void checkNetActiveForce();
    void generatePoints();
    void applyTrapezoid();
    void buildRecords();

    double gammaEffective(const WorkingLayer& layer) const;

    CaseModel& model_;
    const SoilData& soil_;
    UnitSystem units_;
    double gammaW_;
    double freeHeight_;
    double waterDepth_;
    GeneratedEarthPressure result_;
    std::vector<PressurePoint> points_;
    std::size_t excavationPoints_ = 0;   // points down to the excavation level, the surface point included
};

Generator::Generator(CaseModel& model)
    : model_(model), soil_(model.soil), units_(model.control.units), gammaW_(model.control.units == UnitSystem::SI ? 9.81 : 0.036),
      freeHeight_(model.soil.freeHeight), waterDepth_(model.soil.waterDepthBackfill)
{
}

// Each stage that completes lets the report print its sections; a stop
// leaves the stage it ends and what was reached before it.
GeneratedEarthPressure Generator::run()
{
    using Reached = GeneratedEarthPressure::Reached;
    try {
        checkInput();
        result_.reached = Reached::Input;
        checkProfile();
        computeOverburden();
        computeCoefficients();
        computeActiveResultants();
        computeWaterResultants();
        checkNetActiveForce();
        result_.reached = Reached::Resultants;
        generatePoints();
        applyTrapezoid();
        buildRecords();
        result_.reached = Reached::Points;
    } catch (const RunStop& stop) {
        result_.stop = stop;
    }
    return std::move(result_);
}

void Generator::checkInput()
{
    if (soil_.layers.size() > static_cast<std::size_t>(kMaxSoilLayers))
        throw RunStop(kTooMuchData);
    for (std::size_t i = 0; i < soil_.layers.size(); ++i) {
        const int type = soil_.layers[i].soilType;
        if (type < 1 || type > 7)
            stopRun("ERROR -- SOIL LAYER " + std::to_string(i + 1) + ": SOIL TYPE " + std::to_string(type) +
                 " IS NOT ONE OF 1 TO 7");
    }
    result_.layers = splitLayers(soil_.layers, freeHeight_, waterDepth_);
    for (WorkingLayer& layer : result_.layers)
        layer.modification = soil_.activePressureFactor;
    result_.waterFlag = soil_.soilControlCode;
    result_.waterUnitWeight = gammaW_;
}

double Generator::gammaEffective(const WorkingLayer& layer) const
{
    return layer.submerged && layer.drained ? layer.unitWeight - gammaW_ : layer.unitWeight;
}

// The excavation level must start a layer; checked after the input is
// taken so that the report shows the layers.
void Generator::checkProfile()
{
    auto& layers = result_.layers;
    const auto excavation = std::find_if(layers.begin(), layers.end(), [this](const WorkingLayer& layer) {
        return std::abs(layer.ztop - freeHeight_) < kDepthTolerance;
    });
    if (excavation == layers.end())
        stopRun("ERROR STOP 1 -- NO SOIL LAYER STARTS AT THE EXCAVATION LEVEL: THE SOIL LAYERS MUST REACH BELOW "
             "THE FREE HEIGHT OF WALL",
             true);
    result_.excavationLayer = static_cast<int>(excavation - layers.begin());
    const auto water = std::find_if(layers.begin(), layers.end(), [this](const WorkingLayer& layer) {
        return std::abs(layer.ztop - waterDepth_) < kDepthTolerance;
    });
    result_.waterLayer = water == layers.end() ? -1 : static_cast<int>(water - layers.begin());
    // The surcharge solutions are written in terms of depth over free height.
    if (!soil_.surcharges.empty() && !(freeHeight_ > 0))
        stopRun("ERROR -- SURCHARGE LOADS NEED A FREE HEIGHT OF WALL GREATER THAN ZERO");
}

void Generator::computeOverburden()
{
    auto& layers = result_.layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        WorkingLayer& layer = layers[i];
        layer.submerged = layer.ztop >= waterDepth_ - kDepthTolerance;
        layer.sigmaV = i == 0 ? soil_.uniformSurcharge
                              : layers[i - 1].sigmaV + layers[i - 1].thickness * layers[i - 1].unitWeight;
    }
    // The total stresses are summed first; the pore pressure comes off each
    // submerged layer's own value.
    for (WorkingLayer& layer : layers)
        if (layer.submerged)
            layer.sigmaV -= (layer.ztop - waterDepth_) * gammaW_;
    for (WorkingLayer& layer : layers)
        layer.overburden = layer.sigmaV;

    model_.soil.excavationStress = layers[static_cast<std::size_t>(result_.excavationLayer)].sigmaV;

    // A given coefficient in clay works on the total stress.
    for (WorkingLayer& layer : layers)
        if (layer.kopt > kGivenCoefficient && !layer.drained && layer.submerged)
            layer.sigmaV += (layer.ztop - waterDepth_) * gammaW_;
}

void Generator::computeCoefficients()
{
    const double slope = soil_.backfillSlope;
    for (WorkingLayer& layer : result_.layers) {
        layer.ka = activeCoefficient(layer.phi, slope);
        layer.rankineKa = layer.ka;
        layer.sqrtKa = std::sqrt(layer.ka);
        layer.slopeSteeperThanFriction =
            std::abs(slope) > 0 && std::abs(slope) >= layer.phi && layer.ztop < freeHeight_ - kDepthTolerance;
        layer.sqrtKp = std::tan((45 + layer.phi / 2) / kDegreesPerRadian);
        layer.kp = layer.sqrtKp * layer.sqrtKp;
        if (layer.kopt > kGivenCoefficient) {
            layer.ka = layer.kopt;
            layer.sqrtKa = 0;
        }
    }
}

void Generator::computeActiveResultants()
{
    auto& layers = result_.layers;
    const LayerSurcharge surcharge = surchargeForResultants(soil_);
    for (int i = 0; i < result_.excavationLayer; ++i) {
        WorkingLayer& layer = layers[static_cast<std::size_t>(i)];
        const WorkingLayer& next = layers[static_cast<std::size_t>(i) + 1];
        const double t = layer.thickness;
        const double m = layer.modification;
        layer.pa1 = layer.sigmaV * layer.ka * t * m;
        if (surcharge.any()) {
            const double slice = t / kSurchargeSlices;
            for (int k = 1; k <= kSurchargeSlices; ++k)
                layer.pa1 += slice * slicePressure(surcharge, freeHeight_, layer.ztop + k * slice);
        }
        layer.pa2 = 0.5 * gammaEffective(layer) * t * t * layer.ka * m;
        layer.pa3 = -2 * layer.cohesion * layer.sqrtKa * t * m;
        layer.z1 = layer.ztop + t / 2;
        layer.z2 = layer.ztop + 2 * t / 3;
        if (layer.pa1 + layer.pa3 < 0) {
            // The cohesion holds the upper part of the layer: only the
            // triangle below the tension crack pushes on the wall.
            layer.pa1 = layer.pa2 = layer.pa3 = 0;
            const double cohesionTerm = 2 * layer.cohesion * layer.sqrtKa;
            const double top = cohesionTerm - layer.sigmaV * layer.ka;
            const double bottom = next.sigmaV * layer.ka - cohesionTerm;
            if (bottom > 0 && bottom + top > 0) {
                layer.zc = bottom * t / (bottom + top);
                layer.pa4 = m * layer.zc * bottom / 2;
                layer.z3 = next.ztop - layer.zc / 3;
            }
        }
    }
}

void Generator::computeWaterResultants()
{
    const int water = result_.waterLayer;
    if (water >= result_.excavationLayer)
        return;
    result_.waterFlag = 1;
    for (int i = std::max(water, 0); i < result_.excavationLayer; ++i) {
        WorkingLayer& layer = result_.layers[static_cast<std::size_t>(i)];
        if (!layer.drained || layer.ztop < waterDepth_ - kDepthTolerance)
            continue;
        const double t = layer.thickness;
        layer.pw1 = (layer.ztop - waterDepth_) * gammaW_ * t;
        layer.pw2 = 0.5 * gammaW_ * t * t;
        layer.waterResultant = true;
    }
}

void Generator::checkNetActiveForce()
{
    double force = 0;
    for (int i = 0; i < result_.excavationLayer; ++i) {
        const WorkingLayer& layer = result_.layers[static_cast<std::size_t>(i)];
        force += layer.pa1 + layer.pa2 + layer.pa3 + layer.pa4 + layer.pw1 + layer.pw2;
    }
    result_.netActiveForce = force;
}

// The pressure at closely spaced points down the wall. The file holds the
// points down to the wall tip: the count is that of the points of every
// layer but the last, and of the last layer down to the wall tip. A last
// layer that ends above the wall tip is carried on down to it with its own
// spacing, so that the file always holds the records it counts.
void Generator::generatePoints()
{
    const auto& layers = result_.layers;
    const std::size_t excavation = static_cast<std::size_t>(result_.excavationLayer);
    const double pointsPerLength = units_ == UnitSystem::SI ? 20.0 : 1.0;
    const double wallLength = model_.control.n * model_.control.h;
    const double dwe = soil_.waterDepthExcavation;

    long count = 1;
    long excavationPoints = 1;
    for (std::size_t i = 0; i + 1 < layers.size(); ++i)
        count += nearestInteger(layers[i].thickness * pointsPerLength);
    for (std::size_t i = 0; i < excavation; ++i)
        excavationPoints += nearestInteger(layers[i].thickness * pointsPerLength);
    const long lastLayerPoints = nearestInteger((wallLength - layers.back().ztop) * pointsPerLength);
    count = std::max(1L, count + lastLayerPoints);
    if (count > kMaxPressurePoints || excavationPoints > kMaxPressurePoints)
        throw RunStop(kTooMuchData);
    result_.count = static_cast<int>(count);
    excavationPoints_ = static_cast<std::size_t>(excavationPoints);

    const WorkingLayer& first = layers.front();
    const double surfaceStress = first.sigmaV;
    const double surfacePressure = surfaceStress > 0 ? surfaceStress * first.ka * first.modification : 0.0;
    points_.push_back({0.0, surfacePressure, 0.0, surfacePressure});

    const double sigmaAtExcavation = layers[excavation].sigmaV;
    double previousTotal = 0;
    double excavationWater = 0;
    double force = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const WorkingLayer& layer = layers[i];
        const bool above = i < excavation;
        const bool last = i + 1 == layers.size();
        const double t = layer.thickness;
        const double m = layer.modification;
        const double cohesionTerm = 2 * layer.cohesion * layer.sqrtKa;
        const double waterGradient =
            layer.submerged && layer.drained && result_.waterFlag == 1 ? gammaW_ : 0.0;
        const double slope = above ? 0.5 * gammaEffective(layer) * layer.ka * m + 0.5 * waterGradient : 0.0;
        const double stressAtTop = above ? layer.sigmaV : sigmaAtExcavation;
        const double atTop = (stressAtTop * layer.ka - cohesionTerm) * m + (layer.ztop - waterDepth_) * waterGradient * m;
        double surfaceTerm = (surfaceStress * layer.ka - cohesionTerm) * m;
        if (surfaceStress < kSurfaceStress || surfaceTerm < 0)
            surfaceTerm = 0;

        const double bottom = last ? layer.zbottom() : layers[i + 1].ztop;   // exactly the key depth of a split
        const long steps = nearestInteger(t * pointsPerLength);
        const double spacing = steps > 0 ? t / static_cast<double>(steps) : 1.0 / pointsPerLength;
        const long pointsHere = last ? std::max(0L, lastLayerPoints) : steps;
        for (long k = 1; k <= pointsHere; ++k) {
            if (!above && points_.size() >= static_cast<std::size_t>(count))
                break;
            const double local = k == steps ? t : static_cast<double>(k) * spacing;
            const double z = k == steps ? bottom : layer.ztop + local;
            const double pointNumber = static_cast<double>(points_.size() + 1);

            const double p = 2 * slope * local + atTop;
            const double surchargePart =
                soil_.surcharges.empty() ? 0.0
                                         : m * surchargePressure(soil_.surcharges, freeHeight_, wallLength, z);
            PressurePoint point{z, p + surchargePart, p, surchargePart};

            // Water standing on the excavation side.
            if (z > dwe && z < freeHeight_)
                excavationWater = (z - dwe) * gammaW_;
            if (z > freeHeight_)
                excavationWater = z > dwe ? (waterDepth_ - dwe) * gammaW_ : 0.0;
            if (layer.submerged) {
                point.total -= excavationWater * m;
                point.soil -= excavationWater * m;
            }
            if (point.total < kSmallestPressure)
                point.total = pointNumber * kTinyPressureStep;
            if (point.soil < kSmallestPressure)
                point.soil = pointNumber * kTinyPressureStep;
            if (above) {
                force += 0.5 * (previousTotal + point.total) / pointsPerLength;
                previousTotal = point.total;
            }
            // The pressure from the uniform surface load counts as surcharge.
            point.surcharge += surfaceTerm;
            point.soil -= surfaceTerm;
            if (point.soil < 0)
                point.soil = pointNumber * kTinyPressureStep;
            points_.push_back(point);
        }
    }
    result_.accumulatedActiveForce = force;
}

void Generator::applyTrapezoid()
{
    if (model_.control.koutpt != 3)
        return;
    const AnchorLevels& anchors = model_.anchors;
    if (anchors.singleStationRows == 0) {
        result_.trapezoidFallback = GeneratedEarthPressure::TrapezoidFallback::NoAnchorLevel;
        return;
    }
    // Rows may come in any order of depth.
    const double upper = std::min(anchors.firstDepth, anchors.lastDepth);
    const double lower = std::max(anchors.firstDepth, anchors.lastDepth);
    const double h = freeHeight_;
    if (!(lower < h)) {
        result_.trapezoidFallback = GeneratedEarthPressure::TrapezoidFallback::AnchorAtOrBelowExcavation;
        return;
    }
    // One anchor level is the case upper == lower of the same formulas.
    const double rise = 2 * upper / 3;
    const double fall = 2 * (h - lower) / 3;
    const double flat = h - rise - fall;
    const double peak = kApparentLoadFactor * result_.accumulatedActiveForce / (h - (rise + fall) / 2);
    auto pressureAt = [&](double z) {
        if (z < rise)
            return peak * z / rise;
        if (z <= rise + flat)
            return peak;
        return std::max(0.0, peak - (z - rise - flat) * peak / fall);
    };
    const std::size_t replaced = std::min(excavationPoints_, points_.size());
    for (std::size_t j = 1; j < replaced; ++j)
        points_[j].total = pressureAt(points_[j].depth);
    result_.trapezoidal = true;
}

void Generator::buildRecords()
{
    auto& records = result_.records;
    records.clear();
    const std::size_t count = static_cast<std::size_t>(result_.count);
    if (result_.trapezoidal) {
        // The points down to the excavation level, then the points from the
        // excavation level on: the excavation point twice, as the reader
        // expects of a trapezoidal diagram.
        const std::size_t excavation = std::min(excavationPoints_, points_.size());
        records.assign(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(excavation));
        const std::size_t end = std::max(excavation, std::min(count, points_.size()));
        records.insert(records.end(), points_.begin() + static_cast<std::ptrdiff_t>(excavation - 1),
                       points_.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
        records.assign(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(std::min(count, points_.size())));
    }
}

}  // namespace

std::vector<WorkingLayer> splitLayers(const std::vector<SoilLayer>& layers, double freeHeight, double waterDepth)
{
    // Key depths below the top of the wall, in order, close ones merged.
    std::vector<double> keys;
    for (double key : {std::min(freeHeight, waterDepth), std::max(freeHeight, waterDepth)})
        if (key > kDepthTolerance && (keys.empty() || key - keys.back() >= kDepthTolerance))
            keys.push_back(key);

    std::vector<WorkingLayer> table;
    auto add = [&table](const WorkingLayer& layer) {
        if (table.size() == static_cast<std::size_t>(kMaxWorkingLayers))
            stopRun("ERROR STOP 2 -- MORE THAN " + std::to_string(kMaxWorkingLayers) +
                     " SOIL LAYERS AFTER SPLITTING AT THE EXCAVATION LEVEL AND AT THE WATER TABLE",
                 true);
        table.push_back(layer);
    };
    std::size_t nextKey = 0;
    double top = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const SoilLayer& input = layers[i];
        const double bottom = input.depthBottom;
        if (!(bottom > top))
            stopRun("ERROR -- SOIL LAYER " + std::to_string(i + 1) + ": THE DEPTH AT ITS BOTTOM MUST BE GREATER THAN " +
                 (i == 0 ? std::string("ZERO") : "THAT OF THE LAYER ABOVE"));

        WorkingLayer layer;
        const auto& values = input.parameters[0];
        layer.unitWeight = values[0];
        layer.cohesion = values[1];
        layer.phi = values[2];
        layer.kopt = hasOptionalCoefficient(input.soilType) ? values[5] : 0.0;
        layer.drained = isDrained(input.soilType);

        // Keys at the top of this layer (a boundary already) need no split.
        while (nextKey < keys.size() && keys[nextKey] <= top + kDepthTolerance)
            ++nextKey;
        double partTop = top;
        while (nextKey < keys.size() && keys[nextKey] < bottom - kDepthTolerance) {
            layer.ztop = partTop;
            layer.thickness = keys[nextKey] - partTop;
            add(layer);
            partTop = keys[nextKey++];
        }
        layer.ztop = partTop;
        layer.thickness = bottom - partTop;
        add(layer);
        top = bottom;
    }
    return table;
}

double activeCoefficient(double phiDegrees, double slopeDegrees)
{
    const double root = std::tan((45 - phiDegrees / 2) / kDegreesPerRadian);
    const double level = root * root;
    const double slope = std::abs(slopeDegrees);
    if (!(slope > 0) || slope >= phiDegrees)
        return level;
    const double cb = std::cos(slope / kDegreesPerRadian);
    const double cp = std::cos(phiDegrees / kDegreesPerRadian);
    const double r = std::sqrt(cb * cb - cp * cp);
    return cb * (cb - r) / (cb + r);
}

GeneratedEarthPressure generateEarthPressure(CaseModel& model)
{
    return Generator(model).run();
}

}  // namespace truvex
