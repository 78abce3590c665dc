// Stand-in for the project session that the session branch provides, with
// the same interface, so that the main window can be built before it
// lands. Deleted on rebase.
#pragma once

#include "entry/InputTables.h"
#include "project/ProgramData.h"
#include "results/PltData.h"

#include <memory>
#include <optional>
#include <string>

namespace truvex {

class ProjectSession {
public:
    explicit ProjectSession(TProjectEvents events = {});
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    TProgramData& Project() { return *project_; }
    const TProgramData& Project() const { return *project_; }
    TInputTables& Tables() { return *tables_; }
    const TInputTables& Tables() const { return *tables_; }
    TResultGraphs& Graphs() { return graphs_; }
    const TResultGraphs& Graphs() const { return graphs_; }

    void SetEvents(TProjectEvents events);
    void New();
    void Open(const std::string& fileName, FileLayout layout);
    void ReadResults(const std::string& plotFileName);

private:
    std::unique_ptr<TInputTables> tables_;
    TProjectEvents events_;
    std::optional<TProgramData> project_;
    TResultGraphs graphs_;
};

}  // namespace truvex
