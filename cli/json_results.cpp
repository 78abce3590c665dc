#include "json_results.h"

#include "result_figures.h"
#include "platform/AtomicOutputFile.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace truvex {
namespace {

using nlohmann::ordered_json;

const char* statusName(RunSummary::Status status)
{
    switch (status) {
    case RunSummary::Status::InputError:
        return "input-error";
    case RunSummary::Status::FileError:
        return "file-error";
    case RunSummary::Status::Completed:
        break;
    }
    return "completed";
}

ordered_json unitsJson(const ResultUnits& units)
{
    return {{"depth", units.length},       {"deflection", units.length},
            {"slope", "RAD"},              {"moment", units.moment},
            {"shear", units.force},        {"netReaction", units.force},
            {"ei", units.flexuralRigidity}, {"tiebackForce", units.force}};
}

ordered_json caseJson(const CaseResults& results)
{
    ordered_json stations = ordered_json::array();
    for (const StationResults& row : results.stations)
        stations.push_back({{"station", row.station},
                            {"depth", row.x},
                            {"deflection", row.deflection},
                            {"slope", row.slope},
                            {"moment", row.moment},
                            {"shear", row.shear},
                            {"netReaction", row.netReaction},
                            {"ei", row.ei}});
    ordered_json tiebacks = ordered_json::array();
    for (const TiebackResults& tie : results.tiebacks)
        tiebacks.push_back({{"number", tie.number},
                            {"station", tie.station},
                            {"depth", tie.depth},
                            {"horizontalForcePerStation", tie.horizontalForce},
                            {"axialForcePerStation", tie.axialForce},
                            {"forcePerTieback", tie.forcePerTieback}});
    return {{"kind", caseKindName(results.kind)},
            {"number", results.number},
            {"title", results.title},
            {"iterations", results.iterations},
            {"closed", results.closed},
            {"messages", results.messages},
            {"units", unitsJson(results.units)},
            {"stations", std::move(stations)},
            {"tiebacks", std::move(tiebacks)}};
}

std::string extremeText(const char* name, const Extreme& extreme, const std::string& unit,
                        const std::string& depthUnit)
{
    return std::string(name) + " " + shortNumber(extreme.value) + " " + unit + " at " + shortNumber(extreme.depth) +
           " " + depthUnit + " (case " + std::to_string(extreme.caseNumber) + ")";
}

}  // namespace

std::filesystem::path jsonFileFor(const std::filesystem::path& projectFile)
{
    return std::filesystem::path(projectFile).replace_extension(".json");
}

std::string resultsJson(const std::filesystem::path& projectFile, const RunSummary& summary)
{
    ordered_json cases = ordered_json::array();
    for (const CaseResults& results : summary.cases)
        cases.push_back(caseJson(results));
    const ordered_json document = {{"project", projectFile.string()},
                                   {"status", statusName(summary.status)},
                                   {"message", summary.message},
                                   {"cases", std::move(cases)}};
    // Text that is not UTF-8 (a title in an old code page) is replaced, not
    // a reason to lose the results.
    return document.dump(1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

void writeResultsJson(const std::filesystem::path& projectFile, const RunSummary& summary)
{
    const std::filesystem::path target = jsonFileFor(projectFile);
    if (target == projectFile)
        throw std::runtime_error("its JSON file " + target.string() + " is the project file; not written");
    WriteFileAtomically(target, TExistingFile::Replace, resultsJson(projectFile, summary));
}

std::string summaryText(const RunSummary& summary)
{
    const ResultFigures figures = resultFigures(summary);
    // Closure is a property of solved cases; a run that stopped says why first.
    std::string text = summary.status == RunSummary::Status::Completed ? "" : runOutcomeText(summary) + "; ";
    text += std::to_string(figures.cases) + (figures.cases == 1 ? " case, " : " cases, ") +
            std::to_string(figures.iterations) + " iterations";
    if (figures.cases == 0)
        return text;
    text += figures.closed ? ", closed" : ", NOT closed";
    const ResultUnits& units = figures.units;
    text += "; " + extremeText("deflection", figures.deflection, units.length, units.length) + "; " +
            extremeText("moment", figures.moment, units.moment, units.length);
    if (!figures.tiebackForces.empty()) {
        text += "; tieback forces";
        for (double force : figures.tiebackForces)
            text += " " + shortNumber(force);
        text += " " + units.force;
    }
    return text;
}

}  // namespace truvex
