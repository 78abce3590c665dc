// p-y curve generation for a profile of all seven soil types below the
// excavation level (35 curves of two sides each): the time per curve,
// including the report and the curve file.
#include "py_profile.h"
#include "py_report.h"
#include "scratch_files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using truvex::SoilLayer;

// Builds one layer from its soil type, its bottom depth and the six parameter values at its top
// and at its base, kept in that order.
SoilLayer layer(int soilType, double bottom, std::array<double, 6> top, std::array<double, 6> base)
{
    SoilLayer result;
    result.soilType = soilType;
    result.depthBottom = bottom;
    result.parameters = {top, base};
    return result;
}

// The profile of the example bored-pile-wall-seven-soil-types-si: a 6 m cut
// in an 18 m wall, soft clay down to strong rock.
std::unique_ptr<truvex::CaseModel> sevenSoilTypes()
{
    // The model is made by hand, without reading a project, so the benchmark times only the curve
    // generation and what is written from it.
    auto model = std::make_unique<truvex::CaseModel>();
    model->control.units = truvex::UnitSystem::SI;
    model->control.unitsCode = 2;
    model->control.kpyop = 2;
    model->control.n = 72;
    model->control.h = 0.25;
    truvex::SoilData& soil = model->soil;
    soil.present = true;
    soil.freeHeight = 6;
    soil.activeWidth = 1.2;
    soil.resistanceWidth = 0.9;
    soil.waterDepthBackfill = 9;
    soil.waterDepthExcavation = 9;
    soil.excavationStress = 110;
    // The layers are listed downward, their bottoms rising from 7 to 25, and each of the soil
    // types 1 to 7 occurs exactly once.
    soil.layers = {layer(1, 7, {17, 20, 0, 0.02, 0, 0}, {17, 30, 0, 0.02, 0, 0}),
                   layer(3, 9, {19, 60, 0, 0.007, 0, 0}, {19, 70, 0, 0.007, 0, 0}),
                   layer(2, 11, {19.5, 90, 0, 0.005, 136000, 0}, {19.5, 100, 0, 0.005, 136000, 0}),
                   layer(4, 13, {20, 0, 36, 0, 33900, 0}, {20, 0, 36, 0, 33900, 0}),
                   layer(5, 15, {19.5, 15, 28, 0.01, 20000, 0}, {19.5, 20, 30, 0.01, 20000, 0}),
                   layer(7, 17, {22, 4000, 0, 0.0005, 200000, 40}, {22, 6000, 0, 0.0005, 200000, 40}),
                   layer(6, 25, {25, 40000, 0, 0, 0, 0}, {25, 40000, 0, 0, 0, 0})};
    return model;
}

void generateSevenSoilTypes(benchmark::State& state)
{
    // Built once, outside the timed loop, so that each iteration generates curves from the same
    // model.
    const auto model = sevenSoilTypes();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "truvex-bench-py";
    std::filesystem::create_directories(folder);
    std::size_t curves = 0;
    for (auto _ : state) {
        // Made inside the loop, so the report's construction is timed in every iteration along
        // with the generation and both writings.
        truvex::TextOutput report(folder / "report.txt");
        const truvex::GeneratedPyCurves generated = truvex::generatePyCurves(*model, {});
        truvex::writePyCurveSections(report, generated);
        truvex::writeCurveFile(folder / truvex::kCurveFileName, {}, generated.curves);
        // The model never changes, so the count is the same in every iteration; the last one's
        // value is kept.
        curves = generated.curves.size();
    }
    state.counters["curves"] = static_cast<double>(curves);
    // The library multiplies the count by the iterations and divides by the elapsed time, then
    // inverts that rate; for example, 35 curves in 700 microseconds per iteration give 20
    // microseconds per curve.
    state.counters["time_per_curve"] = benchmark::Counter(static_cast<double>(curves),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
    // Removed only after all iterations, so every iteration writes into a folder that already
    // exists.
    std::filesystem::remove_all(folder);
}

BENCHMARK(generateSevenSoilTypes)->Unit(benchmark::kMicrosecond);

}  // namespace
