/*
 * Carries out the curve loop that every soil type shares, plus the common point transformation.
 * For each curve depth X of a layer, generateLayer calls prepareDepth, then side for the
 * excavation side (z = X) and then the backfill side (z = H + X), then resistanceGrowth. It adds
 * that growth to the layer's total before addCurve keeps the curve. resistanceAbove reads only
 * those totals, so a layer sees just the layers already generated above it.
 */
#include "py_curve.h"

#include "layout_format.h"
#include "run_stop.h"

#include <cmath>
#include <utility>

namespace truvex {

PyGeneration::PyGeneration(const PyProfile& profile, double excavationStress)
    : profile_(profile),
      excavationStress_(excavationStress),
      labels_(unitLabels(profile.units()))
{
    // Room for every layer's curves, so pushing them never reallocates during a generation.
    curves_.reserve(profile.layers().size() * kCurvesPerLayer);
    printed_.reserve(profile.layers().size() * kCurvesPerLayer);
}

double PyGeneration::sideDepth(CurveSide side, double x) const
{
    // With H = 3 and X = 2, the excavation side gets z = 2 and the backfill side z = 5.
    return side == CurveSide::Excavation ? x : profile_.freeHeight() + x;
}

double PyGeneration::resistanceAbove(int layer) const
{
    // Layers below `layer` are not summed; layer 0 gets zero.
    double sum = 0;
    for (int i = 0; i < layer; ++i)
        sum += accumulated_[static_cast<std::size_t>(i)];
    return sum;
}

void PyGeneration::accumulate(int layer, double amount) { accumulated_[static_cast<std::size_t>(layer)] += amount; }

void PyGeneration::generateLayer(int layer, SoilCurveType& type)
{
    const PyLayer& pyLayer = profile_.layers()[static_cast<std::size_t>(layer)];
    for (int k = 0; k < kCurvesPerLayer; ++k) {
        const double x = pyLayer.curveDepths[k];
        type.prepareDepth(k, x);
        // The excavation side comes first: the clay types record their excavation-side ultimate
        // there, and resistanceGrowth then reads it.
        SideCurve excavation = type.side(CurveSide::Excavation, sideDepth(CurveSide::Excavation, x));
        SideCurve backfill = type.side(CurveSide::Backfill, sideDepth(CurveSide::Backfill, x));
        accumulate(layer, type.resistanceGrowth(k, x));
        addCurve(layer, x, std::move(excavation), std::move(backfill));
    }
}

void PyGeneration::addCurve(int layer, double x, SideCurve excavation, SideCurve backfill)
{
    const PyLayer& pyLayer = profile_.layers()[static_cast<std::size_t>(layer)];
    GeneratedPyCurve curve;
    curve.depth = profile_.freeHeight() + x;
    for (int i = 0; i < kPointsPerSide; ++i) {
        curve.excavation[i] = excavation.points[i];
        curve.backfill[i] = backfill.points[i];
        // The first point that is not finite on either side stops the run, naming X.
        for (const CurvePoint& point : {curve.excavation[i], curve.backfill[i]})
            if (!std::isfinite(point.y) || !std::isfinite(point.p))
                stopForLayer(pyLayer, formatLine("(A, E12.4, A)", std::string("NO P-Y CURVE AT X ="), x,
                                                 labels_.length + " CAN BE BUILT FROM ITS DATA"));
    }
    curves_.push_back(curve);
    printed_.push_back({x, std::move(excavation), std::move(backfill)});
}

LayerCurves::LayerCurves(PyGeneration& generation, int layerIndex)
    : generation_(generation), profile_(generation.profile()), layerIndex_(layerIndex),
      layer_(profile_.layers()[static_cast<std::size_t>(layerIndex)]), b_(profile_.width())
{
}

void LayerCurves::setMultipliers(double x)
{
    // The lookup is at H + X, so both sides of a curve share the same multipliers.
    const double depth = profile_.freeHeight() + x;
    pMultiplier_ = profile_.pMultiplier(depth);
    yMultiplier_ = profile_.yMultiplier(depth);
}

SideCurve LayerCurves::sideWith(std::vector<ParameterColumn> parameters) const
{
    SideCurve curve;
    curve.pMultiplier = pMultiplier_;
    curve.yMultiplier = yMultiplier_;
    curve.parameters = std::move(parameters);
    return curve;
}

CurvePoint transformedPoint(CurveSide side, double y, double p, double pMultiplier, double yMultiplier, double p0)
{
    // With p = 10, p-multiplier 0.5 and p0 = 2, the excavation side gives 3 and the backfill side
    // 7; p0 itself is never scaled.
    return {y * yMultiplier, side == CurveSide::Excavation ? pMultiplier * p - p0 : pMultiplier * p + p0};
}

}  // namespace truvex
