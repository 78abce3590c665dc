/*
 * Builds the p-y curves of a case from its soil profile. It first builds the profile and stops
 * early when no layer reaches below the excavation and there are no user curves. It then runs each
 * layer, in order, through the generator of its soil type on one shared PyGeneration. A stop in
 * either stage is caught and stored, not thrown, so the caller gets the profile and any curves
 * finished before the stop.
 */
#include "py_profile.h"

#include "py_clay.h"
#include "py_rock.h"
#include "py_sand_silt.h"
#include "run_stop.h"

namespace truvex {
namespace {

using Generator = void (*)(PyGeneration&, int);

// Soil types 1 to 6 each choose their own generator; any other value, 7 included, goes to weak
// rock.
Generator generatorFor(int soilType)
{
    switch (soilType) {
    case 1:
        return generateSoftClay;
    case 2:
        return generateStiffClayWithFreeWater;
    case 3:
        return generateStiffClayWithoutFreeWater;
    case 4:
        return generateSand;
    case 5:
        return generateSilt;
    case 6:
        return generateStrongRock;
    default:
        return generateWeakRock;
    }
}

}  // namespace

GeneratedPyCurves generatePyCurves(const CaseModel& model, const std::vector<UserPyCurve>& userCurves)
{
    GeneratedPyCurves generated;
    try {
        PyProfile profile(model);
        if (profile.layers().empty() && userCurves.empty())
            stopRun("ERROR -- NO SOIL LAYER REACHES BELOW THE EXCAVATION LEVEL: NO P-Y CURVES CAN BE GENERATED");
        generated.profile = std::move(profile);
    } catch (const RunStop& stop) {
        generated.stop = stop;
        return generated;
    }
    const PyProfile& profile = *generated.profile;
    PyGeneration generation(profile, model.soil.excavationStress);
    try {
        for (std::size_t i = 0; i < profile.layers().size(); ++i)
            generatorFor(profile.layers()[i].soilType)(generation, static_cast<int>(i));
    } catch (const RunStop& stop) {
        generated.stop = stop;
    }
    // These are moved out even after a stop, so the curves of the layers finished before it still
    // reach the curve table and the report.
    generated.curves = std::move(generation.curves());
    generated.printed = std::move(generation.printed());
    return generated;
}

}  // namespace truvex
