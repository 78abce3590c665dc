// The views' tests: an example project analysed in a temporary folder and
// opened with its results, as the main window holds it after a run.
#pragma once

#include "session/ProjectSession.h"
#include "truvex/engine.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace truvex::test {

// An anchored sheet pile in sand over silt (SI): p-y curves generated from
// the soil layers, a tieback row, water behind the wall.
inline constexpr const char* AnchoredSI = "anchored-sheet-pile-sand-over-silt-si.tx5d";

// Copies the example into `dir`, analyses it there and opens it with its
// results; false when the analysis failed.
inline bool OpenAnalysed(ProjectSession& session, const QTemporaryDir& dir, const char* example = AnchoredSI)
{
    const std::filesystem::path project = dir.filePath(example).toStdString();
    std::filesystem::copy_file(std::filesystem::path(TRUVEX_EXAMPLES_DIR) / example, project,
                               std::filesystem::copy_options::overwrite_existing);
    RunRequest request = requestForProject(project);
    request.workDir = dir.path().toStdString();
    if (runProject(request).status != RunSummary::Status::Completed)
        return false;
    session.Open(project.string(), FileLayout::Current);
    session.ReadResults(request.plotFile.string());
    return true;
}

}  // namespace truvex::test
