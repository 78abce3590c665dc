// The scratch files through which the generation modules hand their tables
// to the model of the case (case_tables): the pressure file "BMWALL.001"
// (the generated earth pressure) and the curve file "SOILDATA" (the user
// curves, then the generated p-y curves). A run with a working folder writes them there and
// reads them back, as the desktop program's runs always have; an analysis
// in memory writes no file and takes the tables as they are, or through
// the same text in memory where a value would not come back from the text
// unchanged.
#pragma once

#include "earth_pressure.h"
#include "py_profile.h"
#include "text_output.h"

#include <filesystem>
#include <vector>

namespace truvex {

inline constexpr const char* kPressureFileName = "BMWALL.001";
inline constexpr const char* kCurveFileName = "SOILDATA";

// The files' text: the pressure file as the record count and the records
// (depth, total, soil part, surcharge part) in the shortest text that reads
// back as the same number; the curve file as the count, the user curves
// (station, point count, then number, p, y), then every generated curve as
// a header (depth, 34) and the 17 points of each side as (number, p, y).
void writePressureText(TextOutput& file, const GeneratedEarthPressure& pressure);
void writeCurveText(TextOutput& file, const std::vector<UserPyCurve>& userCurves,
                    const std::vector<GeneratedPyCurve>& curves);

// The files themselves. Throw RunStop when a file cannot be written.
void writePressureFile(const std::filesystem::path& path, const GeneratedEarthPressure& pressure);
void writeCurveFile(const std::filesystem::path& path, const std::vector<UserPyCurve>& userCurves,
                    const std::vector<GeneratedPyCurve>& curves);

// Whether the text of the files gives every value back as it is (a zero of
// the curve file without its sign), so that a reader may take the values
// instead of the text.
bool pressureReadsBackExactly(const GeneratedEarthPressure& pressure);
bool curvesReadBackExactly(const std::vector<UserPyCurve>& userCurves, const std::vector<GeneratedPyCurve>& curves);

// A value of the curve file as its text gives it back.
CurvePoint asReadBack(const CurvePoint& point);

}  // namespace truvex
