// The views' tests (and the rules test of an analysed project): an example
// project analysed in a temporary folder and opened with its results, as the
// main window holds it after a run.
#pragma once

#include "results_test_support.h"
#include "session/ProjectSession.h"

#include <QTemporaryDir>

namespace truvex::test {

// An anchored sheet pile in sand over silt (SI): p-y curves generated from
// the soil layers, a tieback row, water behind the wall.
inline constexpr const char* AnchoredSI = "anchored-sheet-pile-sand-over-silt-si.tx5d";

// Copies the example into `dir`, analyses it there and opens it with its
// results; false when the analysis failed.
inline bool OpenAnalysed(ProjectSession& session, const QTemporaryDir& dir, const char* example = AnchoredSI)
{
    const ExampleRun run = RunExample(example, dir);
    if (run.summary.status != RunSummary::Status::Completed)
        return false;
    session.Open(run.projectFile.string(), FileLayout::Current);
    session.ReadResults(run.plotFile.string());
    return true;
}

}  // namespace truvex::test
