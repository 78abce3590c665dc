#include "ProjectSession.h"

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
    project_->SetEvents(events_);
}

void ProjectSession::New()
{
    project_.emplace(*tables_, events_);
    project_->New();
    designSettings_ = design::parseDesignSettings("");
    hasDesignFile_ = false;
}

void ProjectSession::Open(const std::string& fileName, FileLayout layout)
{
    // A copy: the name may be the FileName of the project about to be freed.
    const std::string name = fileName;
    project_.emplace(*tables_, events_);
    project_->Open(name, layout);
    designSettings_ = design::parseDesignSettings("");
    hasDesignFile_ = false;
}

void ProjectSession::SetDesignSettings(const design::DesignSettings& settings)
{
    designSettings_ = settings;
    hasDesignFile_ = true;
    project_->Modified = true;
}

void ProjectSession::ReadResults(const std::string& plotFileName)
{
    ReadPlotData(plotFileName, PlotProjectOf(*project_), graphs_, project_->Results);
}

}  // namespace truvex
