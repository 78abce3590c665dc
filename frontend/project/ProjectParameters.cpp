/*
 * Names every value of a project that can be read or changed from outside, with its meaning, unit
 * code and allowed range, and where it lives: a TProgramData field, the increment count, a table
 * cell, a surcharge magnitude, or a soil layer's cell. A name with K, such as "restraint3.node",
 * selects row K-1. FindParameter turns a name into a TParameterRef pointing into the one static
 * list; HasParameter, GetParameter, SetParameter and RestoreParameter then use it on a project.
 * Values are given in the file's unit: a held value times the parameter's factor for the project's
 * unit system.
 */
#include "ProjectParameters.h"

#include "ProjectFormat.h"
#include "entry/Units.h"
#include "util/MorString.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace truvex {

namespace {

using enum TParameterPlace;

constexpr long double Unlimited = std::numeric_limits<long double>::infinity();
// The station tables hold stations -3 to n+3 in 414 places.
constexpr long double MostIncrements = 407;
constexpr long double HighestNode = 2147483600;

// The third member excludes the lowest value, the fourth the highest, the fifth asks for a whole
// number; so AboveZero refuses 0 but takes 0.001, and Angle takes 0 but refuses 90.
constexpr TParameterRange AnyValue{-Unlimited, Unlimited};
constexpr TParameterRange AtLeastZero{0, Unlimited};
constexpr TParameterRange AboveZero{0, Unlimited, true};
constexpr TParameterRange Angle{0, 90, false, true};
constexpr TParameterRange NodeNumber{0, HighestNode, false, false, true};

// Bit n-1 stands for soil type n, as SoilCellOf tests it: Clays covers types 1 to 3, Sand type 4,
// Silt 5, StrongRock 6 and WeakRock 7.
constexpr unsigned Clays = 0b0000111;
constexpr unsigned Sand = 0b0001000;
constexpr unsigned Silt = 0b0010000;
constexpr unsigned StrongRock = 0b0100000;
constexpr unsigned WeakRock = 0b1000000;
constexpr unsigned AllSoils = 0b1111111;

constexpr long double InchesPerFoot = format::FeetToInches;

// A field is read and written as project.*field with no unit factor.
TProjectParameter FieldParameter(const char* name, const char* meaning, const char* unit, TParameterRange range,
                                 long double TProgramData::*field)
{
    TProjectParameter parameter{name, meaning, unit, range, Field};
    parameter.Field = field;
    return parameter;
}

// A field of the wall-and-water record.
TProjectParameter InSoilRecords(TProjectParameter parameter)
{
    parameter.SoilRecord = true;
    return parameter;
}

// A depth that may not lie below the tip of the wall.
TProjectParameter OnWall(TProjectParameter parameter)
{
    parameter.DepthOnWall = true;
    return parameter;
}

// The factors turn the held cell value into the file's unit: GetParameter multiplies by the factor
// of the project's unit system and RestoreParameter divides by it; any other system uses 1. A
// depth held as 3 with factor InchesPerFoot reads as 3 × InchesPerFoot.
template <typename Named>
TProjectParameter CellParameter(const char* name, const char* meaning, const char* unit, TParameterRange range,
                                const char* table, Named column, long double englishFactor = 1,
                                long double siFactor = 1)
{
    TProjectParameter parameter{name, meaning, unit, range, Cell};
    parameter.Table = table;
    parameter.Column = static_cast<int>(column);
    parameter.EnglishFactor = englishFactor;
    parameter.SIFactor = siFactor;
    return parameter;
}

// The position indexes format::SoilPositions of the layer's soil type, which gives the column in
// the layer's own parameter table; soilTypes is the mask of soil types that have the value.
TProjectParameter SoilParameter(const char* name, const char* meaning, const char* unit, TParameterRange range,
                                int position, unsigned soilTypes)
{
    TProjectParameter parameter{name, meaning, unit, range, SoilCell};
    parameter.Table = TableNames::SoilLayers;
    parameter.SoilPosition = position;
    parameter.SoilTypes = soilTypes;
    return parameter;
}

// The bottom of a soil layer: a cell of the layer table itself (position
// -1), set in the long-term layers as the layer's parameters are.
TProjectParameter LayerDepthParameter()
{
    // This cell is in the layer table itself, so it exists for every layer whatever its soil, and
    // it takes the .top and .bottom suffixes nowhere.
    TProjectParameter parameter{"layerK.depth", "depth of the bottom of soil layer K", "L", AtLeastZero, SoilCell};
    parameter.Table = TableNames::SoilLayers;
    parameter.Column = static_cast<int>(SoilLayerColumn::BottomDepth);
    parameter.EnglishFactor = InchesPerFoot;
    parameter.SoilPosition = -1;
    parameter.SoilTypes = AllSoils;
    return parameter;
}

TProjectParameter SurchargeMagnitudeParameter()
{
    // The unit code "F" is what the list shows; ParameterUnit gives the row's load-type code when
    // the row exists.
    TProjectParameter parameter{"surcharge-loadK.magnitude",
                                "magnitude of surcharge load K: a force for a point load, per length for a line "
                                "load, per area for a strip load",
                                "F", AnyValue, SurchargeMagnitude};
    parameter.Table = TableNames::Surcharges;
    parameter.Column = static_cast<int>(SurchargeColumn::Magnitude);
    return parameter;
}

std::vector<TProjectParameter> MakeParameters()
{
    using P = TProgramData;
    using T = TableNames;
    // FindParameter takes the first pattern that matches, ParameterListMarkdown lists in this
    // order, and KeepNodes relies on the increment count coming first.
    std::vector<TProjectParameter> list{
        // Wall properties.
        {"increments", "number of increments (nodes) along the wall; the increment length is kept, nodes at the tip "
                       "follow it and nodes below it move up to it",
         "", {1, MostIncrements, false, false, true}, Increments},
        FieldParameter("increment-length", "length of one increment", "L", AboveZero, &P::IncrementLength),
        FieldParameter("max-deflection", "maximum allowable deflection for the iteration", "L", AboveZero,
                       &P::MaxDeflection),
        FieldParameter("closure-tolerance", "deflection closure tolerance", "L", AboveZero, &P::ClosureTolerance),
        OnWall(FieldParameter("free-height", "free height of the wall (excavation depth)", "L", AtLeastZero,
                              &P::FreeHeight)),
        // Wall configuration.
        FieldParameter("active-width", "width for active earth pressure calculation, Wa", "L", AboveZero,
                       &P::ActiveWidth),
        InSoilRecords(FieldParameter("resistance-width", "width for generating p-y soil resistance, Wp", "L", AboveZero,
                       &P::ResistanceWidth)),
        InSoilRecords(FieldParameter("water-depth-backfill", "depth to the water table on the backfill side", "L", AtLeastZero,
                       &P::WaterDepthBackfill)),
        InSoilRecords(FieldParameter("water-depth-excavation", "depth to the water table on the excavation side", "L", AtLeastZero,
                       &P::WaterDepthExcavation)),
        InSoilRecords(FieldParameter("active-pressure-factor", "modification factor for the active earth pressure", "", {0, 1000},
                       &P::ActivePressureFactor)),
        InSoilRecords(FieldParameter("backfill-slope", "slope of the backfill, beta", "deg", {-45, 45}, &P::BackfillSlope)),
        InSoilRecords(FieldParameter("surcharge", "uniform distributed load at the top of the backfill", "F/L^2", AtLeastZero,
                       &P::UniformSurcharge)),
        // Wall stiffness.
        CellParameter("stiffnessK.from", "first node of wall stiffness section K", "", NodeNumber, T::Stiffness,
                      StiffnessColumn::FromNode),
        CellParameter("stiffnessK.to", "last node of wall stiffness section K", "", NodeNumber, T::Stiffness,
                      StiffnessColumn::ToNode),
        CellParameter("stiffnessK.ei", "flexural stiffness EI of wall stiffness section K", "F-L^2", AboveZero,
                      T::Stiffness, StiffnessColumn::EI),
        // Specified deflections and slopes.
        CellParameter("restraintK.node", "node of specified deflection or slope K", "", NodeNumber, T::Restraints,
                      RestraintColumn::Node),
        CellParameter("restraintK.deflection", "specified deflection K", "L", AnyValue, T::Restraints,
                      RestraintColumn::Deflection),
        CellParameter("restraintK.slope", "specified slope K", "", AnyValue, T::Restraints, RestraintColumn::Slope),
        // Concentrated loads.
        CellParameter("loadK.from", "first node of concentrated load row K", "", NodeNumber, T::ConcentratedLoads,
                      ConcentratedLoadColumn::FromNode),
        CellParameter("loadK.to", "last node of concentrated load row K", "", NodeNumber, T::ConcentratedLoads,
                      ConcentratedLoadColumn::ToNode),
        CellParameter("loadK.lateral", "lateral load of concentrated load row K", "F", AnyValue, T::ConcentratedLoads,
                      ConcentratedLoadColumn::LateralLoad),
        CellParameter("loadK.moment", "moment of concentrated load row K", "F-L", AnyValue, T::ConcentratedLoads,
                      ConcentratedLoadColumn::Moment),
        CellParameter("loadK.axial", "axial load of concentrated load row K", "F", AnyValue, T::ConcentratedLoads,
                      ConcentratedLoadColumn::AxialLoad),
        // Lateral and rotational springs.
        CellParameter("springK.from", "first node of spring row K", "", NodeNumber, T::Springs,
                      SpringColumn::FromNode),
        CellParameter("springK.to", "last node of spring row K", "", NodeNumber, T::Springs, SpringColumn::ToNode),
        CellParameter("springK.lateral", "lateral spring stiffness of spring row K", "F/L", AtLeastZero, T::Springs,
                      SpringColumn::LateralStiffness),
        CellParameter("springK.rotational", "rotational spring stiffness of spring row K", "F-L/L3", AtLeastZero,
                      T::Springs, SpringColumn::RotationalStiffness),
        // Tiebacks: depths, lengths and spacing in feet or metres.
        OnWall(CellParameter("tiebackK.depth", "depth of tieback K from the top of the wall", "L2", AtLeastZero,
                             T::Tiebacks, TiebackColumn::Depth)),
        CellParameter("tiebackK.area", "cross-sectional area of the steel of tieback K", "L^2", AboveZero,
                      T::Tiebacks, TiebackColumn::Area, 1, 1 / format::SquareMillimetresPerSquareMetre),
        CellParameter("tiebackK.modulus", "elastic modulus of the steel of tieback K", "F/L^2", AboveZero,
                      T::Tiebacks, TiebackColumn::ElasticModulus),
        CellParameter("tiebackK.unbonded-length", "unbonded length of tieback K", "L2", AtLeastZero, T::Tiebacks,
                      TiebackColumn::UnbondedLength),
        CellParameter("tiebackK.angle", "angle of tieback K from the horizontal", "deg", Angle, T::Tiebacks,
                      TiebackColumn::Angle),
        CellParameter("tiebackK.spacing", "spacing of tieback K in its row", "L2", AboveZero, T::Tiebacks,
                      TiebackColumn::Spacing),
        CellParameter("tiebackK.prestress", "prestressing force of tieback K", "F", AtLeastZero, T::Tiebacks,
                      TiebackColumn::Prestress),
        // p-y modification factors.
        CellParameter("pymodK.depth", "depth of p-y modification row K", "L", AtLeastZero, T::PYModification,
                      PYModificationColumn::Depth, InchesPerFoot),
        CellParameter("pymodK.p-multiplier", "p-multiplier of p-y modification row K", "", AtLeastZero,
                      T::PYModification, PYModificationColumn::PMultiplier),
        CellParameter("pymodK.y-multiplier", "y-multiplier of p-y modification row K", "", AtLeastZero,
                      T::PYModification, PYModificationColumn::YMultiplier),
        // User-specified earth pressure, short-term and long-term.
        CellParameter("pressureK.depth", "depth of user-specified earth pressure point K", "L", AtLeastZero,
                      T::DistributedPressure, PressureColumn::Depth, InchesPerFoot),
        CellParameter("pressureK.load", "lateral distributed line load at earth pressure point K", "F/L", AnyValue,
                      T::DistributedPressure, PressureColumn::Pressure, 1 / InchesPerFoot),
        CellParameter("long-term-pressureK.depth", "depth of long-term earth pressure point K", "L", AtLeastZero,
                      T::LongTermPressure, PressureColumn::Depth, InchesPerFoot),
        CellParameter("long-term-pressureK.load", "lateral distributed line load at long-term earth pressure point K",
                      "F/L", AnyValue, T::LongTermPressure, PressureColumn::Pressure, 1 / InchesPerFoot),
        // Additional surcharge loads.
        SurchargeMagnitudeParameter(),
        CellParameter("surcharge-loadK.distance", "distance X of surcharge load K from the wall", "L1", AtLeastZero,
                      T::Surcharges, SurchargeColumn::Distance),
        CellParameter("surcharge-loadK.width", "width W of strip surcharge load K", "L1", AtLeastZero, T::Surcharges,
                      SurchargeColumn::StripWidth),
        // Soil layers (and the long-term layers alike).
        LayerDepthParameter(),
        SoilParameter("layerK.unit-weight", "total unit weight of soil layer K", "F/L^3", AboveZero, 0, AllSoils),
        SoilParameter("layerK.c", "cohesive strength of clay or silt layer K; uniaxial compressive strength of rock "
                                  "layer K",
                      "F/L^2", AtLeastZero, 1, Clays | Silt | StrongRock | WeakRock),
        SoilParameter("layerK.phi", "friction angle of sand or silt layer K", "deg", Angle, 2, Sand | Silt),
        SoilParameter("layerK.e50", "strain E50 of clay or silt layer K", "", AtLeastZero, 3, Clays | Silt),
        SoilParameter("layerK.krm", "strain constant krm of weak rock layer K", "", AtLeastZero, 3, WeakRock),
        SoilParameter("layerK.k", "p-y modulus k of soil layer K", "F/L^3", AtLeastZero, 4, Clays | Sand | Silt),
        SoilParameter("layerK.modulus", "elastic modulus of weak rock layer K", "F/L^2", AtLeastZero, 4, WeakRock),
        SoilParameter("layerK.coefficient", "optional earth pressure coefficient of soil layer K (short-term)", "",
                      AtLeastZero, 5, Clays | Sand | Silt),
        SoilParameter("layerK.rqd", "RQD of weak rock layer K, in per cent", "", {0, 100}, 5, WeakRock),
        // External p-y curves and moment-EI ranges (their points are not named).
        CellParameter("py-curveK.node", "node of external p-y curve K", "", {-2147483648.0L, 2147483647.0L, false,
                                                                             false, true},
                      T::ExternalPYCurves, ExternalPYColumn::Node),
        CellParameter("py-curveK.p-multiplier", "p-multiplier of external p-y curve K", "", AtLeastZero,
                      T::ExternalPYCurves, ExternalPYColumn::PMultiplier),
        CellParameter("py-curveK.y-multiplier", "y-multiplier of external p-y curve K", "", AtLeastZero,
                      T::ExternalPYCurves, ExternalPYColumn::YMultiplier),
        CellParameter("moment-eiK.from", "first node of moment-EI range K", "", {0, 1000, false, false, true},
                      T::MomentEICurves, MomentEIColumn::FromNode),
        CellParameter("moment-eiK.to", "last node of moment-EI range K", "", {0, 1000, false, false, true},
                      T::MomentEICurves, MomentEIColumn::ToNode),
    };
    return list;
}

// The node columns that follow a changed increment count.
struct NodeColumn {
    const char* table;
    int column;
};
// Example of SetIncrements over these columns: going from 40 to 30 increments, a node of 40 or 35
// becomes 30 and a node of 20 stays; going from 40 to 50, 40 becomes 50 and 35 stays.
constexpr NodeColumn NodeColumns[] = {
    {TableNames::Stiffness, static_cast<int>(StiffnessColumn::FromNode)},
    {TableNames::Stiffness, static_cast<int>(StiffnessColumn::ToNode)},
    {TableNames::Restraints, static_cast<int>(RestraintColumn::Node)},
    {TableNames::ConcentratedLoads, static_cast<int>(ConcentratedLoadColumn::FromNode)},
    {TableNames::ConcentratedLoads, static_cast<int>(ConcentratedLoadColumn::ToNode)},
    {TableNames::Springs, static_cast<int>(SpringColumn::FromNode)},
    {TableNames::Springs, static_cast<int>(SpringColumn::ToNode)},
    {TableNames::ExternalPYCurves, static_cast<int>(ExternalPYColumn::Node)},
    {TableNames::MomentEICurves, static_cast<int>(MomentEIColumn::FromNode)},
    {TableNames::MomentEICurves, static_cast<int>(MomentEIColumn::ToNode)},
};

// Unit systems other than English and SI hold values as given.
long double FileFactor(const TProgramData& project, const TProjectParameter& parameter)
{
    switch (project.Units()) {
    case UnitsEnglish: return parameter.EnglishFactor;
    case UnitsSI: return parameter.SIFactor;
    default: return 1;
    }
}

// The column of a soil value in a layer's parameter table and its factor
// from the held to the file's unit; no column when the soil has no such value.
struct SoilCellPlace {
    int column = -1;
    long double factor = 1;
};

SoilCellPlace SoilCellOf(const TProgramData& project, const TProjectParameter& parameter, int soilType)
{
    // A soil type out of range or outside the mask gives column -1. Example: soil type 4 tests bit
    // 0b0001000, so "layerK.phi" has a column and "layerK.e50" has none.
    if (soilType < 1 || soilType > format::SoilTypeCount || !(parameter.SoilTypes & (1u << (soilType - 1))))
        return {};
    const format::SoilPosition& position =
        format::SoilPositions(soilType)[static_cast<std::size_t>(parameter.SoilPosition)];
    const bool english = project.Units() == UnitsEnglish;
    long double factor = 1;
    // Only unit weight and cohesion in English units get a factor other than 1.
    if (english && position.value == format::SoilValue::UnitWeight)
        factor = 1 / format::CubicFeetPerCubicInch;
    else if (english && position.value == format::SoilValue::Cohesion)
        factor = 1 / format::SquareInchesPerSquareFoot;
    return {position.column, factor};
}

std::string SurchargeCode(const TProgramData& project, int row)
{
    // Any load type other than a line or strip load takes the force code.
    switch (static_cast<SurchargeType>(project.Tables().Surcharges().Cell(SurchargeColumn::LoadType, row).GetInt())) {
    case SurchargeType::LineLoad: return "F/L";
    case SurchargeType::StripLoad: return "F/L^2";
    default: return "F";
    }
}

std::string ValueText(long double value, const std::string& unit)
{
    return FormatNumber(value) + (unit.empty() ? "" : " " + unit);
}

std::string RangeText(const TParameterRange& range, const std::string& unit)
{
    const std::string in = unit.empty() ? "" : " " + unit;
    // Whole ranges name their bounds as integers and leave out the unit. Example: AboveZero with
    // "ft" reads "greater than 0 ft"; Angle with "deg" reads "at least 0 and less than 90 deg".
    if (range.Whole)
        return "a whole number from " + std::to_string(static_cast<long long>(range.Lowest)) + " to " +
               std::to_string(static_cast<long long>(range.Highest));
    const bool low = std::isfinite(range.Lowest);
    const bool high = std::isfinite(range.Highest);
    if (!low && !high)
        return "any finite number";
    const std::string lowText = (range.LowestExcluded ? "greater than " : "at least ") + FormatNumber(range.Lowest);
    const std::string highText = (range.HighestExcluded ? "less than " : "at most ") + FormatNumber(range.Highest);
    if (low && high)
        return lowText + " and " + highText + in;
    return (low ? lowText : highText) + in;
}

bool WithinRange(const TParameterRange& range, long double value)
{
    // Infinity and NaN fail even an unlimited range, and a whole range refuses fractions: 2.5 is
    // no node number.
    if (!std::isfinite(value) || (range.Whole && value != std::floor(value)))
        return false;
    const bool aboveLowest = range.LowestExcluded ? value > range.Lowest : value >= range.Lowest;
    const bool belowHighest = range.HighestExcluded ? value < range.Highest : value <= range.Highest;
    return aboveLowest && belowHighest;
}

// The tables a soil value is set in: the short-term layers, and the
// long-term ones of a project with a long-term case.
std::vector<TGridTable*> LayerTables(const TProgramData& project)
{
    // The long-term layers are included only while a long-term case is on, so RestoreParameter
    // sets a soil value in both when it is.
    std::vector<TGridTable*> tables{&project.Tables().SoilLayers()};
    if (project.LongTermAnalysis)
        tables.push_back(&project.Tables().LongTermSoilLayers());
    return tables;
}

std::vector<int> ParameterRows(TLayerRows rows)
{
    // Row 0 of a layer's parameter table holds the top values and row 1 the bottom ones; Both
    // writes the two.
    switch (rows) {
    case TLayerRows::Top: return {0};
    case TLayerRows::Bottom: return {1};
    default: return {0, 1};
    }
}

// Why the project's file does not hold a value that the project has; null
// when it holds it.
const char* NotSavedReason(const TProgramData& project, const TProjectParameter& parameter)
{
    const char* const noSoilRecords = "no earth pressure or p-y curves are generated";
    // Soil-record fields and every soil cell, the layer depth included, are written only when
    // SavesSoilRecords holds, whatever their table.
    if (parameter.SoilRecord || parameter.Place == SoilCell)
        return project.SavesSoilRecords() ? nullptr : noSoilRecords;
    if (!parameter.Table)
        return nullptr;
    const std::string_view table = parameter.Table;
    const auto off = [](bool on) { return on ? nullptr : "its table is switched off"; };
    if (table == TableNames::Restraints)
        return off(project.ApplyRestraints);
    if (table == TableNames::ConcentratedLoads)
        return off(project.ApplyConcentratedLoads);
    if (table == TableNames::Springs)
        return off(project.ApplyLateralSprings);
    if (table == TableNames::Tiebacks)
        return off(project.ApplyTiebacks);
    if (table == TableNames::PYModification)
        return off(project.ApplyPYModification);
    if (table == TableNames::ExternalPYCurves)
        return off(project.ApplyExternalPY);
    if (table == TableNames::MomentEICurves)
        return off(project.ApplyMomentEI);
    if (table == TableNames::DistributedPressure)
        return off(project.DerivedEarthPressureCode() == 1);
    if (table == TableNames::LongTermPressure)
        return off(project.DerivedEarthPressureCode() == 1 && project.LongTermAnalysis);
    // A surcharge row needs both the soil records and the surcharge switch.
    if (table == TableNames::Surcharges)
        return project.SavesSoilRecords() ? off(project.ApplySurcharge) : noSoilRecords;
    return nullptr;
}

// Why the project lacks the value.
std::string MissingText(const TProgramData& project, const TParameterRef& ref)
{
    const TProjectParameter& p = *ref.Parameter;
    // Example: with two restraint rows, "restraint3.node" gives "restraint3.node: the project has
    // no such value (its table has 2 rows)"; a switched-off table's reason is given first.
    std::string text = ref.Name + ": the project has no such value";
    if (const char* reason = NotSavedReason(project, p))
        return text + " (" + reason + ")";
    if (p.Place == SoilCell && ref.Row < project.Tables().SoilLayers().RowCount())
        return text + " (the soil of layer " + std::to_string(ref.Row + 1) + " has none)";
    if (p.Table) {
        const int rows = project.Table(p.Table).RowCount();
        return text + " (its table has " + std::to_string(rows) + (rows == 1 ? " row)" : " rows)");
    }
    return text;
}

void SetIncrements(TProgramData& project, int increments)
{
    for (const NodeColumn& nodes : NodeColumns) {
        const TGridTable& table = project.Table(nodes.table);
        for (int row = 0; row < table.RowCount(); ++row) {
            const TData cell = table.Cell(nodes.column, row);
            // A node at the old tip follows the new tip, and a node beyond the new count is pulled
            // back to it; the count is changed last so the comparison uses the old one.
            if (cell.GetInt() == project.IncrementCount || cell.GetInt() > increments)
                cell.SetInt(increments);
        }
    }
    project.IncrementCount = increments;
}

}  // namespace

const std::vector<TProjectParameter>& ProjectParameters()
{
    // Built once on first call and never changed, so the TParameterRef pointers into it stay valid
    // for the whole run.
    static const std::vector<TProjectParameter> parameters = MakeParameters();
    return parameters;
}

bool TParameterRef::Overlaps(const TParameterRef& other) const
{
    // Example: "layer2.c.top" and "layer2.c" overlap, "layer2.c.top" and "layer2.c.bottom" do not,
    // and different rows never do.
    return Parameter == other.Parameter && Row == other.Row &&
           (LayerRows == TLayerRows::Both || other.LayerRows == TLayerRows::Both || LayerRows == other.LayerRows);
}

TParameterRef FindParameter(std::string_view name)
{
    for (const TProjectParameter& parameter : ProjectParameters()) {
        const std::string_view pattern = parameter.Name;
        // Example: "stiffness3.ei" matches "stiffnessK.ei" with prefix "stiffness", number 3 and
        // suffix ".ei", giving row 2.
        const std::size_t k = pattern.find('K');
        if (k == std::string_view::npos) {
            if (name == pattern)
                return {std::string(name), &parameter};
            continue;
        }
        const std::string_view prefix = pattern.substr(0, k);
        const std::string_view suffix = pattern.substr(k + 1);
        if (!name.starts_with(prefix))
            continue;
        unsigned number = 0;
        const char* first = name.data() + prefix.size();
        const auto [end, error] = std::from_chars(first, name.data() + name.size(), number);
        // from_chars takes digits only, so a sign fails; row numbers run from 1 to 1000.
        if (error != std::errc() || number == 0 || number > 1000)
            continue;
        std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
        if (!rest.starts_with(suffix))
            continue;
        rest.remove_prefix(suffix.size());
        TLayerRows rows = TLayerRows::Both;
        // The .top and .bottom suffixes are taken only by values in a layer's parameter table;
        // anything else left over skips the pattern.
        const bool layerValue = parameter.Place == SoilCell && parameter.SoilPosition >= 0;
        if (layerValue && rest == ".top")
            rows = TLayerRows::Top;
        else if (layerValue && rest == ".bottom")
            rows = TLayerRows::Bottom;
        else if (!rest.empty())
            continue;
        return {std::string(name), &parameter, static_cast<int>(number) - 1, rows};
    }
    // No pattern matched the whole name.
    throw EParameterError("unknown name \"" + std::string(name) + "\"");
}

bool HasParameter(const TProgramData& project, const TParameterRef& ref)
{
    const TProjectParameter& p = *ref.Parameter;
    // A value the file would not hold counts as missing even when the project has it.
    if (NotSavedReason(project, p))
        return false;
    switch (p.Place) {
    case Field:
    case Increments: return true;
    case Cell:
    case SurchargeMagnitude: return ref.Row < project.Table(p.Table).RowCount();
    case SoilCell: {
        const TGridTable& layers = project.Tables().SoilLayers();
        if (ref.Row >= layers.RowCount())
            return false;
        if (p.SoilPosition < 0)
            return true;
        // The soil type is taken from the short-term layer, though RestoreParameter also writes
        // the long-term layer.
        const int soilType = layers.Cell(SoilLayerColumn::SoilType, ref.Row).GetInt();
        return SoilCellOf(project, p, soilType).column >= 0;
    }
    }
    return false;
}

long double GetParameter(const TProgramData& project, const TParameterRef& ref)
{
    if (!HasParameter(project, ref))
        throw EParameterError(MissingText(project, ref));
    const TProjectParameter& p = *ref.Parameter;
    switch (p.Place) {
    case Field: return project.*p.Field;
    case Increments: return project.IncrementCount;
    case Cell:
    case SurchargeMagnitude: {
        const TData cell = project.Table(p.Table).Cell(p.Column, ref.Row);
        // Whole values are read as integers before the factor is applied.
        return (p.Range.Whole ? cell.GetInt() : cell.GetFloat()) * FileFactor(project, p);
    }
    case SoilCell: {
        const TGridTable& layers = project.Tables().SoilLayers();
        if (p.SoilPosition < 0)
            return layers.Cell(p.Column, ref.Row).GetFloat() * FileFactor(project, p);
        const SoilCellPlace place =
            SoilCellOf(project, p, layers.Cell(SoilLayerColumn::SoilType, ref.Row).GetInt());
        // Both reads the top row of the layer's parameter table.
        const int row = ref.LayerRows == TLayerRows::Bottom ? 1 : 0;
        return layers.Cell(SoilLayerColumn::Parameters, ref.Row).GetTable().Cell(place.column, row).GetFloat() *
               place.factor;
    }
    }
    return 0;
}

void CheckParameterValue(const TProgramData& project, const TParameterRef& ref, long double value)
{
    // The range is checked in the file's unit, before any conversion to the held value.
    const TParameterRange& range = ref.Parameter->Range;
    if (WithinRange(range, value))
        return;
    const std::string unit = ParameterUnit(project, ref);
    throw EParameterError(ref.Name + ": " + ValueText(value, unit) + " is beyond its limit (" +
                          RangeText(range, unit) + ")");
}

void SetParameter(TProgramData& project, const TParameterRef& ref, long double value)
{
    CheckParameterValue(project, ref, value);
    RestoreParameter(project, ref, value);
}

// Sets the value with no range check, as RestoreNodes needs to put kept values back; a missing
// value still raises EParameterError.
void RestoreParameter(TProgramData& project, const TParameterRef& ref, long double value)
{
    const TProjectParameter& p = *ref.Parameter;
    if (!HasParameter(project, ref))
        throw EParameterError(MissingText(project, ref));
    switch (p.Place) {
    case Field: project.*p.Field = value; return;
    case Increments: SetIncrements(project, static_cast<int>(value)); return;
    case Cell:
    case SurchargeMagnitude: {
        const TData cell = project.Table(p.Table).Cell(p.Column, ref.Row);
        // Whole values are stored as integers without the unit factor.
        if (p.Range.Whole)
            cell.SetInt(static_cast<int>(value));
        else
            cell.SetFloat(value / FileFactor(project, p));
        return;
    }
    case SoilCell:
        // A long-term layer with fewer rows or without the value for its soil is skipped, with no
        // error.
        for (TGridTable* layers : LayerTables(project)) {
            if (ref.Row >= layers->RowCount())
                continue;
            if (p.SoilPosition < 0) {
                layers->Cell(p.Column, ref.Row).SetFloat(value / FileFactor(project, p));
                continue;
            }
            const SoilCellPlace place =
                SoilCellOf(project, p, layers->Cell(SoilLayerColumn::SoilType, ref.Row).GetInt());
            if (place.column < 0)
                continue;
            const TGridTable& parameters = layers->Cell(SoilLayerColumn::Parameters, ref.Row).GetTable();
            // A parameter table with only one row takes the top value alone.
            for (int row : ParameterRows(ref.LayerRows))
                if (row < parameters.RowCount())
                    parameters.Cell(place.column, row).SetFloat(value / place.factor);
        }
        return;
    }
}

std::string ParameterUnit(const TProgramData& project, const TParameterRef& ref)
{
    const TProjectParameter& p = *ref.Parameter;
    // Degrees keep their name in English and SI, and show no unit in the third system.
    if (std::string_view(p.Unit) == "deg")
        return project.Units() == UnitsOther ? "" : "deg";
    // A surcharge magnitude shows the unit of its row's load type; without the row, the generic
    // force code is used.
    if (p.Place == SurchargeMagnitude && HasParameter(project, ref))
        return UnitText(SurchargeCode(project, ref.Row), project.Units());
    return UnitText(p.Unit, project.Units());
}

std::string ModelLimitProblem(const TProgramData& project, const TParameterRef& ref)
{
    if (!ref.Parameter->DepthOnWall || !HasParameter(project, ref))
        return {};
    // The wall's length in the parameter's unit: the tieback table's depths
    // are in feet in English units, the free height in inches.
    const bool feet = project.Units() == UnitsEnglish && std::string_view(ref.Parameter->Unit) == "L2";
    // Example in English units: 40 increments of 6 inches put the tip at 240 inches, or 20 feet
    // for a tieback depth, so a depth of 25 feet is reported below it.
    const long double tip = project.IncrementCount * project.IncrementLength / (feet ? InchesPerFoot : 1);
    const long double depth = GetParameter(project, ref);
    if (depth <= tip)
        return {};
    const std::string unit = ParameterUnit(project, ref);
    return ref.Name + ": " + ValueText(depth, unit) + " is below the tip of the wall (" + ValueText(tip, unit) + ")";
}

std::string ParameterListMarkdown()
{
    std::string text = "| Name | What it is | Unit (English, SI) | Range |\n|---|---|---|---|\n";
    for (const TProjectParameter& parameter : ProjectParameters()) {
        const std::string_view code = parameter.Unit;
        // Degrees and unitless values keep one entry; other codes are shown in English and SI.
        std::string unit = code == "deg" ? "deg" : code.empty() ? "-" : UnitText(code, UnitsEnglish) + ", " +
                                                                          UnitText(code, UnitsSI);
        if (parameter.Place == SurchargeMagnitude)
            unit = "by load type: lbs, lbs/in, lbs/in^2; kN, kN/m, kN/m^2";
        // The range is written without a unit, since the unit has its own column.
        std::string range = RangeText(parameter.Range, "");
        if (parameter.DepthOnWall)
            range += ", not below the tip of the wall";
        text += std::string("| `") + parameter.Name + "` | " + parameter.Meaning + " | " + unit + " | " + range +
                " |\n";
    }
    return text;
}

}  // namespace truvex
