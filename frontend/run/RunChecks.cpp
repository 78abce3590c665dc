/*
 * Checks the project's wall nodes, backfill slope and soil depth against each other before the
 * engine is called, each check giving a warning text or an empty string. FirstRunWarning tries
 * them in a fixed order and returns the first text that is not empty, so one attempt reports one
 * problem. Warning lines are split by a lone CR, and rows and layers are shown counted from one.
 */
#include "RunChecks.h"

#include "project/ProgramData.h"
#include "project/ProjectFormat.h"
#include "entry/Units.h"
#include "util/MorString.h"

namespace truvex {
namespace {

// Lines inside a warning are separated by a bare carriage return, not CR LF.
constexpr char CR = '\r';
constexpr int SandType = 4;
constexpr int SiltType = 5;
// The friction angle in the parameter tables of sand and silt layers; the
// first row holds the values at the top of the layer.
constexpr int FrictionAngleColumn = 1;

// Reals in the warnings look as the user typed them: general format with up
// to 15 significant digits.
std::string Real(long double value)
{
    return FormatGeneral(value, 15);
}

std::string StiffnessNodeWarning(const TProgramData& project)
{
    const int nodes = project.IncrementCount;
    const TGridTable& stiffness = project.Tables().Stiffness();
    for (int row = 0; row < stiffness.RowCount(); ++row) {
        const int fromNode = stiffness.Cell(StiffnessColumn::FromNode, row).GetInt();
        const int toNode = stiffness.Cell(StiffnessColumn::ToNode, row).GetInt();
        std::string start;
        // The start node is tested first, so a row with both nodes out of range names its Initial
        // Node; only the first bad row is reported. With 80 nodes and 81 as the end node of the
        // first row the text begins "End Node, 81 in row 1".
        if (fromNode > nodes)
            start = "Initial Node, " + std::to_string(fromNode);
        else if (toNode > nodes)
            start = "End Node, " + std::to_string(toNode);
        else
            continue;
        return start + " in row " + std::to_string(row + 1) + " of Wall Stiffness definition" + CR +
               "is greater than number of nodes defined, " + std::to_string(nodes) + "." + CR +
               "Please check on Wall Properties Windows and Wall Stiffness Table";
    }
    return {};
}

std::string BackfillSlopeWarning(const TProgramData& project)
{
    const long double slope = project.BackfillSlope;
    // Written as a negated comparison so that a zero, negative or NaN slope skips the check.
    if (!(slope > 0))
        return {};
    const TGridTable& layers = project.Tables().SoilLayers();
    for (int row = 0; row < layers.RowCount(); ++row) {
        const int soilType = layers.Cell(SoilLayerColumn::SoilType, row).GetInt();
        if (soilType != SandType && soilType != SiltType)
            continue;
        const long double friction =
            layers.Cell(SoilLayerColumn::Parameters, row).GetTable().Cell(FrictionAngleColumn, 0).GetFloat();
        // A friction angle equal to the slope passes, as does a NaN one; the first sand or silt
        // layer that fails is reported.
        if (!(friction < slope))
            continue;
        const std::string layer = std::to_string(row + 1);
        // The sand text adds degree units and points to the wall configuration too; the silt text
        // does not.
        if (soilType == SandType)
            return "Slope of the Backfill: " + Real(slope) + " deg." + CR + "is greater than friction angle, " +
                   Real(friction) + " deg.," + CR + "in layer " + layer + CR +
                   "Please check on Wall Configuration and Soil Layers Windows";
        return "Slope of the Backfill: " + Real(slope) + CR + "is greater than friction angle, " + Real(friction) +
               "," + CR + "in layer " + layer + CR + "Please check Soil Layers";
    }
    return {};
}

std::string SoilDepthWarning(const TProgramData& project)
{
    // The check applies only when p-y curves or earth pressures are generated; a soil table
    // without rows also passes.
    if (!project.GeneratePYCurves && !project.EarthPressureGenerated)
        return {};
    const TGridTable& layers = project.Tables().SoilLayers();
    if (layers.RowCount() == 0)
        return {};
    const bool english = project.Units() == UnitsEnglish;
    // The wall depth is the increment count times the increment length; in English units it is
    // divided by format::FeetToInches so it compares with the layer depths, shown in feet.
    long double wallDepth = project.IncrementCount * project.IncrementLength;
    if (english)
        wallDepth /= format::FeetToInches;
    // Only the bottom depth of the last layer row is compared, and a bottom equal to the wall
    // depth passes.
    const long double soilBottom = layers.Cell(SoilLayerColumn::BottomDepth, layers.RowCount() - 1).GetFloat();
    if (!(soilBottom < wallDepth))
        return {};
    const std::string unit = english ? " ft" : " m";
    return "Depth of Bottom of Soil Layering: " + Real(soilBottom) + unit + CR +
           "should extend at least below Depth of Wall: " + Real(wallDepth) + unit + CR +
           "Please check Soil Layer Data and/or Wall Properties Windows";
}

}  // namespace

std::string FirstRunWarning(const TProgramData& project)
{
    // Later checks do not run once one has returned a warning.
    for (auto check : {StiffnessNodeWarning, BackfillSlopeWarning, SoilDepthWarning}) {
        std::string warning = check(project);
        if (!warning.empty())
            return warning;
    }
    return {};
}

}  // namespace truvex
