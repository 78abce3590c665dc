/*
 * Writes the iteration monitor into the run-notes text: a heading after three blank lines, then
 * one line per iteration record, whose layout depends on the record's offCurve flag.
 */
#include "run_notes.h"

namespace truvex {
namespace {

constexpr const char* kMonitorLine = "(3X, I4, 7X, 'NO', 7X, I4, 2X, 5E10.3)";
// 'YES' plus 6X fills the same nine columns as 'NO' plus 7X, so both layouts keep the columns
// aligned.
constexpr const char* kMonitorLineOffCurve = "(3X, I4, 7X, 'YES', 6X, I4, 2X, 5E10.3)";

}  // namespace

void writeIterationMonitor(TextOutput& notes, const std::vector<IterationRecord>& records)
{
    notes.blankLines(3);
    notes.line("     ITERATION MONITOR DATA");
    notes.line("     ----------------------");
    for (const IterationRecord& record : records) {
        const auto& y = record.deflections;
        // Five deflections are read, so each record needs at least five.
        notes.write(record.offCurve ? kMonitorLineOffCurve : kMonitorLine, record.iteration, record.stationsNotClosed,
                    y[0], y[1], y[2], y[3], y[4]);
    }
}

}  // namespace truvex
