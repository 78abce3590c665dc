// The project's numeric inputs by name: every number that the model dialogs
// and the input tables edit, named once in one table (ProjectParameters())
// with what it is, its unit and its range. Sweeps, scripts and the
// documentation take the names from here.
//
// A value is given and taken in the units of the project file for the
// project's unit system: lengths in inches or metres (free height, water
// depths, layer bottoms and depths of the pressure tables too), the
// tieback table's depths, lengths and spacing in feet or metres, pressures
// and strengths in lb/in2 or kN/m2, unit weights in lb/in3 or kN/m3.
// Setting converts into the units the project holds (feet in the English
// soil tables, for example), so the file written carries the value given.
// In the other unit system nothing is converted.
#pragma once

#include "ProgramData.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace truvex {

// A name that is unknown, a value beyond its range, a row the project does
// not have; the message names the parameter.
class EParameterError : public std::runtime_error {
public:
    explicit EParameterError(const std::string& message) : std::runtime_error(message) {}
};

// Where a parameter's value lives.
enum class TParameterPlace {
    Field,          // a real field of TProgramData
    Increments,     // the increment count: nodes at the tip follow it
    Cell,           // a cell of row K of an input table
    SoilCell,       // a cell of soil layer K's parameter table, by soil type
    SurchargeMagnitude,  // its unit follows the row's load type
};

// The values a parameter accepts: from Lowest to Highest, either end left
// out when Excluded; Whole for node numbers and counts.
struct TParameterRange {
    long double Lowest;
    long double Highest;
    bool LowestExcluded = false;
    bool HighestExcluded = false;
    bool Whole = false;
};

struct TProjectParameter {
    // "free-height", or with K for a row number counted from 1:
    // "stiffnessK.ei". Soil layer values also take ".top" or ".bottom" for
    // one row of the layer's parameters; without it both rows are set.
    const char* Name;
    const char* Meaning;
    // The unit code of the value (units of the project file); "deg" for
    // angles, empty for numbers without unit.
    const char* Unit;
    TParameterRange Range;
    TParameterPlace Place;
    // Field: the member. Cell: the table's component name and the column.
    long double TProgramData::*Field = nullptr;
    const char* Table = nullptr;
    int Column = 0;
    // The file's value is the held value times this factor in English units
    // (12 for a depth held in feet and written in inches), and in SI units.
    long double EnglishFactor = 1;
    long double SIFactor = 1;
    // SoilCell: the position (0 to 5) on the file's parameter line, and the
    // soil types (bit t-1 for type t) that have the value there.
    int SoilPosition = 0;
    unsigned SoilTypes = 0;
    // The value is a depth on the wall: it may not lie below its tip.
    bool DepthOnWall = false;
    // A field that the file holds only in the wall-and-water record, which
    // a project without generated earth pressure or p-y curves lacks.
    bool SoilRecord = false;
};

// Every parameter, once, in the order the documentation lists them.
const std::vector<TProjectParameter>& ProjectParameters();

enum class TLayerRows { Both, Top, Bottom };

// A parameter name resolved: the parameter, its row (K - 1) and, for soil
// values, the rows of the layer's parameter table.
struct TParameterRef {
    std::string Name;
    const TProjectParameter* Parameter = nullptr;
    int Row = 0;
    TLayerRows LayerRows = TLayerRows::Both;

    // Whether the two set a value in common.
    bool Overlaps(const TParameterRef& other) const;
};

// Resolves a name; EParameterError "unknown name" when it is none of the
// table's.
TParameterRef FindParameter(std::string_view name);

// Whether the project has the value and its file holds it: the row
// exists, the layer's soil has it, the table is switched on (a save empties
// a switched-off table), the record is written.
bool HasParameter(const TProgramData& project, const TParameterRef& ref);
// The value in the project file's units; EParameterError when the project
// has no such value.
long double GetParameter(const TProgramData& project, const TParameterRef& ref);
// EParameterError naming the parameter, the value and its range when the
// value is beyond the range.
void CheckParameterValue(const TProgramData& project, const TParameterRef& ref, long double value);
// Checks the value against the parameter's range and sets it; a soil value
// is set in the long-term soil layers as well when the project has a
// long-term case. EParameterError, the project unchanged, when the value
// is beyond the range or the project has no such value.
void SetParameter(TProgramData& project, const TParameterRef& ref, long double value);
// Sets a value the project had before, as it was: no range is checked.
void RestoreParameter(TProgramData& project, const TParameterRef& ref, long double value);
// The parameter's unit named for the project's unit system ("in", "kN/m^2",
// "deg"); empty for a number without unit.
std::string ParameterUnit(const TProgramData& project, const TParameterRef& ref);

// Limits that depend on the rest of the model, checked once every value of
// a change is set: a depth below the tip of the wall. Empty when the value
// is within them, else the message ("free-height: 45 m is below the tip of
// the wall (20 m)").
std::string ModelLimitProblem(const TProgramData& project, const TParameterRef& ref);

// The parameter list as a Markdown table, for the user guide.
std::string ParameterListMarkdown();

}  // namespace truvex
