#include "scratch_files.h"

#include "free_format.h"
#include "run_stop.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace truvex {
namespace {

std::string number(double value)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

// The shortest text of a finite number reads back as that number, sign of
// zero included, unless the reader refuses its size or it lies below the
// normal range (which the reader need not resolve exactly).
bool shortestTextReadsBack(double value)
{
    const double magnitude = std::fabs(value);
    return magnitude == 0.0 ||
           (magnitude >= std::numeric_limits<double>::min() && magnitude <= kLargestReadableMagnitude);
}

// Seventeen significant digits (the curve file's 1P,E24.16 fields) identify
// a double, so a finite value well inside the field's exponent range and the
// reader's size limit reads back as the very value written, but for the
// sign of a zero.
bool curveFieldReadsBack(double value)
{
    const double magnitude = std::fabs(value);
    return magnitude == 0.0 || (magnitude >= 1.0E-90 && magnitude <= 0.5 * kLargestReadableMagnitude);
}

bool curveFieldsReadBack(std::span<const CurvePoint> points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const CurvePoint& point) { return curveFieldReadsBack(point.p) && curveFieldReadsBack(point.y); });
}

// A zero is written without its sign, and so reads back as plain zero.
double asReadBack(double value) { return value == 0.0 ? 0.0 : value; }

}  // namespace

void writePressureText(TextOutput& file, const GeneratedEarthPressure& pressure)
{
    file.line(' ' + std::to_string(pressure.count));
    for (const PressurePoint& record : pressure.records)
        file.line(' ' + number(record.depth) + ' ' + number(record.total) + ' ' + number(record.soil) + ' ' +
                  number(record.surcharge));
}

void writeCurveText(TextOutput& file, const std::vector<UserPyCurve>& userCurves,
                    const std::vector<GeneratedPyCurve>& curves)
{
    constexpr const char* kPointLayout = "(I4, 2(1X, 1P, E24.16))";
    file.write("(I6)", userCurves.size() + curves.size());
    for (const UserPyCurve& curve : userCurves) {
        file.write("(2I6)", curve.station, curve.points.size());
        for (std::size_t i = 0; i < curve.points.size(); ++i)
            file.write(kPointLayout, i + 1, curve.points[i].p, curve.points[i].y);
    }
    for (const GeneratedPyCurve& curve : curves) {
        file.write("(1P, E24.16, I6)", curve.depth, 2 * kPointsPerSide);
        for (const auto* side : {&curve.excavation, &curve.backfill})
            for (int i = 0; i < kPointsPerSide; ++i)
                file.write(kPointLayout, i + 1, (*side)[i].p, (*side)[i].y);
    }
}

void writePressureFile(const std::filesystem::path& path, const GeneratedEarthPressure& pressure)
{
    TextOutput file;
    if (!file.open(path))
        stopRun("ERROR -- CANNOT WRITE THE PRESSURE FILE " + path.string());
    writePressureText(file, pressure);
    if (!file.commit())
        stopRun("ERROR -- CANNOT WRITE THE PRESSURE FILE " + path.string());
}

void writeCurveFile(const std::filesystem::path& path, const std::vector<UserPyCurve>& userCurves,
                    const std::vector<GeneratedPyCurve>& curves)
{
    TextOutput file;
    if (!file.open(path))
        stopRun("ERROR -- CANNOT CREATE THE P-Y CURVE FILE " + path.string());
    writeCurveText(file, userCurves, curves);
    if (!file.commit())
        stopRun("ERROR -- CANNOT WRITE THE P-Y CURVE FILE " + path.string());
}

bool pressureReadsBackExactly(const GeneratedEarthPressure& pressure)
{
    return pressure.records.size() == static_cast<std::size_t>(pressure.count) &&
           std::all_of(pressure.records.begin(), pressure.records.end(), [](const PressurePoint& record) {
               return shortestTextReadsBack(record.depth) && shortestTextReadsBack(record.total) &&
                      shortestTextReadsBack(record.soil) && shortestTextReadsBack(record.surcharge);
           });
}

bool curvesReadBackExactly(const std::vector<UserPyCurve>& userCurves, const std::vector<GeneratedPyCurve>& curves)
{
    return std::all_of(userCurves.begin(), userCurves.end(),
                       [](const UserPyCurve& curve) { return curveFieldsReadBack(curve.points); }) &&
           std::all_of(curves.begin(), curves.end(), [](const GeneratedPyCurve& curve) {
               return curveFieldReadsBack(curve.depth) && curveFieldsReadBack(curve.excavation) &&
                      curveFieldsReadBack(curve.backfill);
           });
}

CurvePoint asReadBack(const CurvePoint& point) { return {asReadBack(point.y), asReadBack(point.p)}; }

}  // namespace truvex
