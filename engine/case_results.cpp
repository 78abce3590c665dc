/*
 * Builds a CaseResults summary from a case line, its model and its solution: the kind, number,
 * trimmed title, iteration count, closure flag, solver messages without leading blanks, unit
 * names, and the station and tieback results.
 */
#include "case_results.h"

#include "units.h"

#include <string>

namespace truvex {
namespace {

// Removes every blank, not only the padding, so "A B " becomes "AB".
std::string withoutBlanks(const std::string& label)
{
    std::string text;
    for (char c : label)
        if (c != ' ')
            text += c;
    return text;
}

// Unit names as the report's unit line builds them, without its padding.
ResultUnits resultUnits(UnitSystem units)
{
    const UnitLabels labels = unitLabels(units);
    const std::string length = withoutBlanks(labels.length);
    const std::string force = withoutBlanks(labels.force);
    // Moment units are force-length and flexural rigidity units are force-length**2, both built
    // from the stripped names.
    return {length, force, force + "-" + length, force + "-" + length + "**2"};
}

// Title lines map to Single, and this mapping never produces ShortTerm.
CaseResults::Kind kindOf(const CaseLine& caseLine)
{
    switch (caseLine.kind) {
    case CaseLine::Kind::LongTerm:
        return CaseResults::Kind::LongTerm;
    case CaseLine::Kind::Stage:
        return CaseResults::Kind::Stage;
    case CaseLine::Kind::Title:
        break;
    }
    return CaseResults::Kind::Single;
}

}  // namespace

const char* caseKindName(CaseResults::Kind kind)
{
    switch (kind) {
    case CaseResults::Kind::ShortTerm:
        return "short-term";
    case CaseResults::Kind::LongTerm:
        return "long-term";
    case CaseResults::Kind::Stage:
        return "stage";
    case CaseResults::Kind::Single:
        break;
    }
    return "single";
}

CaseResults caseResults(const CaseLine& caseLine, const CaseModel& model, const Solution& solution)
{
    CaseResults results;
    results.kind = kindOf(caseLine);
    results.number = caseLine.caseNumber;
    results.title = trimRight(caseLine.title);
    results.iterations = solution.iterations;
    // The case counts as closed only when no station failed to close.
    results.closed = solution.stationsNotClosed == 0;
    for (const std::string& line : solverMessages(solution))
        results.messages.push_back(line.substr(line.find_first_not_of(' ')));
    results.units = resultUnits(model.control.units);
    results.stations = solution.stations;
    results.tiebacks = solution.tiebacks;
    return results;
}

}  // namespace truvex
