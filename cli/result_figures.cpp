#include "result_figures.h"

#include <cmath>
#include <cstdio>

namespace truvex {
namespace {

void keepLarger(Extreme& extreme, double value, double depth, int caseNumber)
{
    if (extreme.caseNumber == 0 || std::fabs(value) > std::fabs(extreme.value))
        extreme = {value, depth, caseNumber};
}

}  // namespace

ResultFigures resultFigures(const RunSummary& summary)
{
    ResultFigures figures;
    figures.closed = !summary.cases.empty();
    for (const CaseResults& results : summary.cases) {
        ++figures.cases;
        figures.iterations += results.iterations;
        figures.closed = figures.closed && results.closed;
        figures.units = results.units;
        // The last station lies below the tip of the wall: not reported.
        const std::size_t onWall = results.stations.empty() ? 0 : results.stations.size() - 1;
        for (std::size_t i = 0; i < onWall; ++i) {
            const StationResults& row = results.stations[i];
            keepLarger(figures.deflection, row.deflection, row.x, results.number);
            keepLarger(figures.moment, row.moment, row.x, results.number);
            keepLarger(figures.shear, row.shear, row.x, results.number);
        }
        figures.headDeflection = results.stations.empty() ? 0 : results.stations.front().deflection;
        if (figures.tiebackForces.size() < results.tiebacks.size())
            figures.tiebackForces.resize(results.tiebacks.size());
        for (std::size_t i = 0; i < results.tiebacks.size(); ++i)
            if (std::fabs(results.tiebacks[i].forcePerTieback) > std::fabs(figures.tiebackForces[i]))
                figures.tiebackForces[i] = results.tiebacks[i].forcePerTieback;
    }
    return figures;
}

std::string runOutcomeText(const RunSummary& summary)
{
    switch (summary.status) {
    case RunSummary::Status::InputError:
        return "stopped: " + summary.message;
    case RunSummary::Status::FileError:
        return "failed: " + summary.message;
    case RunSummary::Status::Completed:
        break;
    }
    return "completed";
}

std::string shortNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

}  // namespace truvex
