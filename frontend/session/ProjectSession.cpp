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
    ForgetDesignSettings();
}

void ProjectSession::Open(const std::string& fileName, FileLayout layout)
{
    // A copy: the name may be the FileName of the project about to be freed.
    const std::string name = fileName;
    project_.emplace(*tables_, events_);
    project_->Open(name, layout);
    ForgetDesignSettings();
}

void ProjectSession::ForgetDesignSettings()
{
    designSettings_ = design::parseDesignSettings("");
    hasDesignFile_ = false;
    designChanged_ = false;
}

void ProjectSession::ReadDesignFile()
{
    ForgetDesignSettings();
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

void ProjectSession::WriteDesignFile(const std::string& projectFile)
{
    if (!hasDesignFile_)
        return;
    const std::string target = design::designFileFor(projectFile).string();
    const std::string own = design::designFileFor(project_->FileName).string();
    if (!designChanged_) {
        // The user's own file, comments and all, stays as they wrote it; a
        // new name takes a copy of it.
        if (target == own)
            return;
        if (FileExists(own)) {
            WriteTextFile(target, ReadFileContent(own));
            return;
        }
    }
    WriteTextFile(target, design::designSettingsText(designSettings_));
    // The file now gives every setting: none is assumed any more.
    designSettings_.assumed.clear();
    designChanged_ = false;
}

void ProjectSession::SetDesignSettings(const design::DesignSettings& settings)
{
    designSettings_ = settings;
    hasDesignFile_ = true;
    designChanged_ = true;
    project_->Modified = true;
}

void ProjectSession::ReadResults(const std::string& plotFileName)
{
    ReadPlotData(plotFileName, PlotProjectOf(*project_), graphs_, project_->Results);
}

}  // namespace truvex
