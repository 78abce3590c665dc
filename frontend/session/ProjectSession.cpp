#include "ProjectSession.h"

#include "project/TextFile.h"
#include "project/WordRead.h"
#include "results/PlotReader.h"

#include <filesystem>
#include <stdexcept>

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

void ProjectSession::ReadDesignFile()
{
    designSettings_ = design::parseDesignSettings("");
    hasDesignFile_ = false;
    const std::filesystem::path projectFile = project_->FileName;
    std::error_code error;
    if (!std::filesystem::exists(design::designFileFor(projectFile), error))
        return;
    try {
        designSettings_ = design::readDesignSettings(projectFile);
        hasDesignFile_ = true;
    } catch (const std::runtime_error& problem) {
        throw EInOutError(std::string(problem.what()) + "\nThe default design settings are used.");
    }
}

void ProjectSession::WriteDesignFile(const std::string& projectFile) const
{
    if (hasDesignFile_)
        WriteTextFile(design::designFileFor(projectFile).string(), design::designSettingsText(designSettings_));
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
