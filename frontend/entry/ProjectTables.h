// What each input table of a project holds, by name: the component names the
// table definitions use (kept from the program's history, so "SoilLayer"
// holds the restraints and "PileSect" the stiffness) and the order of each
// table's columns.
#pragma once

namespace truvex {

// Component names of the tables in the definition text.
struct TableNames {
    static constexpr const char* Stiffness = "PileSect";
    static constexpr const char* Restraints = "SoilLayer";
    static constexpr const char* ConcentratedLoads = "BoundCond";
    static constexpr const char* Springs = "SoilStrength";
    static constexpr const char* Tiebacks = "TiebackTable1";
    static constexpr const char* PYModification = "PYMod";
    static constexpr const char* DistributedPressure = "DistLoad";
    static constexpr const char* LongTermPressure = "LongDist";
    static constexpr const char* Surcharges = "SurchargeTable";
    static constexpr const char* SoilLayers = "NewSoil";
    static constexpr const char* LongTermSoilLayers = "LongSoil";
    static constexpr const char* ExternalPYCurves = "PYCurves2";
    static constexpr const char* MomentEICurves = "MEICurves2";
};

// The "Constant or Interpolate?" choice of the node-range tables.
enum class NodeRangeChoice { Constant = 1, Interpolate = 2 };

enum class StiffnessColumn { FromNode, ToNode, Interpolation, EI };
enum class RestraintColumn { Case, Node, Deflection, Slope };
enum class ConcentratedLoadColumn { Interpolation, FromNode, ToNode, LateralLoad, Moment, AxialLoad };
enum class SpringColumn { Interpolation, FromNode, ToNode, LateralStiffness, RotationalStiffness };
enum class TiebackColumn { Depth, Area, ElasticModulus, UnbondedLength, Angle, Spacing, Prestress };
enum class PYModificationColumn { Depth, PMultiplier, YMultiplier };
// Short-term and long-term distributed pressure.
enum class PressureColumn { Depth, Pressure };
enum class SurchargeColumn { LoadType, Magnitude, Distance, StripWidth };
// The load type choice; the magnitude's unit follows it.
enum class SurchargeType { PointLoad = 1, LineLoad = 2, StripLoad = 3 };
// Short-term and long-term soil layers; Parameters holds the layer's
// parameter table, chosen by the soil type.
enum class SoilLayerColumn { SoilType, BottomDepth, Parameters };
enum class ExternalPYColumn { Node, Points, PMultiplier, YMultiplier };
enum class MomentEIColumn { FromNode, ToNode, Points };
// The points of one external p-y curve, and of one moment-EI curve.
enum class PYPointColumn { Deflection, Resistance };
enum class MomentEIPointColumn { Moment, EI };

}  // namespace truvex
