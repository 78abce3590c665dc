/*
 * Owns the input tables, the current project and its result graphs. New and Open each discard the
 * old project and build a fresh one on the same tables and the stored events, so events given to
 * SetEvents take effect only from the next New or Open. ReadResults fills the graphs for the
 * current project.
 */
#include "ProjectSession.h"

#include "project/WordRead.h"
#include "results/PlotReader.h"

namespace truvex {

ProjectSession::ProjectSession(TProjectEvents events)
    : tables_(TInputTables::FromResource()), events_(std::move(events))
{
    New();
}

void ProjectSession::SetEvents(TProjectEvents events)
{
    events_ = std::move(events);
}

void ProjectSession::New()
{
    project_.reset();
    project_.emplace(*tables_, events_);
    project_->New();
}

void ProjectSession::Open(const std::string& fileName, FileLayout layout)
{
    // The old project is gone even if opening then fails, and the new one keeps whatever Open left
    // in it.
    project_.reset();
    project_.emplace(*tables_, events_);
    const std::string error = project_->Open(fileName, layout);
    if (!error.empty())
        throw EInOutError(error);
}

void ProjectSession::ReadResults(const std::string& plotFileName)
{
    // A false from ReadPlotData becomes an EInOutError carrying the fixed PlotReadErrorMessage.
    if (!ReadPlotData(plotFileName, PlotProjectOf(*project_), graphs_, project_->Results))
        throw EInOutError(PlotReadErrorMessage);
}

}  // namespace truvex
