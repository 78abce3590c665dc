#include "FileCommands.h"

#include "FileRules.h"
#include "project/TextFile.h"
#include "project/WordRead.h"
#include "run/AnalysisRun.h"
#include "session/ProjectSession.h"
#include "truvex/design/design_settings.h"

#include <filesystem>

namespace truvex {

TFileCommands::TFileCommands(ProjectSession& session, TProgramSettings& settings, QSettings& store,
                             TFileDialogs& dialogs)
    : session_(session), settings_(settings), store_(store), dialogs_(dialogs)
{
}

QString TFileCommands::ReadMessage(const std::string& fileName)
{
    return "Data file: " + DisplayName(fileName) + ", has been read by TRUVEX 2015";
}

void TFileCommands::ShowReadingError(const std::function<void()>& read)
{
    try {
        read();
    } catch (const EInOutError& error) {
        dialogs_.ShowInformation(QString::fromStdString(error.what()));
    }
}

bool TFileCommands::SavePromptAllows()
{
    if (!session_.Project().IsModified())
        return true;
    switch (dialogs_.AskSaveChanges()) {
    case SaveAnswer::No: return true;
    case SaveAnswer::Cancel: return false;
    case SaveAnswer::Yes: break;
    }
    // Only a project that was really written may be replaced: a cancelled
    // Save As keeps it, whatever its name.
    return Save();
}

void TFileCommands::New()
{
    if (!SavePromptAllows())
        return;
    // The windows write back what they show as they close: into the project
    // they show, before it is replaced.
    dialogs_.CloseChildWindows();
    session_.New();
    resultsLoaded_ = false;
    dialogs_.ProjectChanged();
}

void TFileCommands::Open()
{
    if (!SavePromptAllows())
        return;
    if (const auto choice = dialogs_.ChooseFileToOpen())
        OpenFile(choice->fileName, LayoutFromFilter(choice->filter), Announce::Yes);
}

void TFileCommands::OpenRecent(int index)
{
    const std::string fileName = settings_.RecentFiles.Entry(index);
    if (fileName.empty() || !SavePromptAllows())
        return;
    OpenFile(fileName, LayoutFromExtension(fileName), Announce::Yes);
}

void TFileCommands::OpenDropped(const std::string& fileName)
{
    if (!SavePromptAllows())
        return;
    OpenFile(fileName, LayoutFromExtension(fileName), Announce::Yes);
}

void TFileCommands::OpenAtStart(const std::string& argument)
{
    const std::string fileName = ProjectFileFromArgument(argument);
    if (FileExists(fileName))
        OpenFile(fileName, LayoutFromExtension(fileName), Announce::No);
    else
        New();
}

void TFileCommands::OpenFile(const std::string& name, FileLayout layout, Announce announce)
{
    // The file is named absolutely: the current directory moves to it.
    const std::filesystem::path path = std::filesystem::absolute(name).lexically_normal();
    const std::string fileName = path.string();
    dialogs_.CloseChildWindows();
    std::error_code ignored;
    std::filesystem::current_path(path.parent_path(), ignored);

    // A reading error leaves the project with what was read; the file still
    // counts as read.
    ShowReadingError([&] { session_.Open(fileName, layout); });
    ShowReadingError([&] { session_.ReadDesignFile(); });
    ReadResultsBeside();
    if (announce == Announce::Yes) {
        Remember(fileName);
        dialogs_.ShowInformation(ReadMessage(fileName));
    }
    // The stage files are the working copies of a staged project; without
    // them switching stages or saving would use stale data.
    TProgramData& project = session_.Project();
    if (project.StageCount > 1)
        ShowReadingError([&] { project.SplitStagedProject(layout); });
    dialogs_.ProjectChanged();
}

void TFileCommands::ReadResultsBeside()
{
    resultsLoaded_ = LoadExistingResults(session_);
}

bool TFileCommands::Save()
{
    TProgramData& project = session_.Project();
    if (NeedsSaveAs(project.FileName))
        return SaveAs();
    // The design file goes first: when it cannot be written nothing was
    // saved, and the project stays modified.
    session_.WriteDesignFile(project.FileName);
    project.SaveProject();
    return true;
}

bool TFileCommands::SaveAs()
{
    TProgramData& project = session_.Project();
    const auto chosen = dialogs_.ChooseFileToSave(SaveAsPreset(project.FileName), SaveAsTitle(project.FileName));
    if (!chosen)
        return false;
    const std::string fileName = std::filesystem::absolute(*chosen).lexically_normal().string();
    const std::string oldFileName = project.FileName;
    const std::string oldStageFileName = project.StageFileName;
    try {
        session_.WriteDesignFile(fileName);
        project.SaveProjectAs(fileName);
    } catch (const EInOutError&) {
        // Nothing was saved under the new name: the project keeps its own.
        project.FileName = oldFileName;
        project.StageFileName = oldStageFileName;
        throw;
    }
    ForgetOtherDesignFile(fileName, oldFileName);
    Remember(fileName);
    dialogs_.CloseChildWindows();
    dialogs_.ProjectChanged();
    return true;
}

void TFileCommands::ForgetOtherDesignFile(const std::string& fileName, const std::string& oldFileName)
{
    // A project saved over another one takes its place: the other's design
    // settings would otherwise be read as this project's the next time.
    const std::filesystem::path designFile = design::designFileFor(fileName);
    if (session_.HasDesignFile() || designFile == design::designFileFor(oldFileName))
        return;
    std::error_code ignored;
    std::filesystem::remove(designFile, ignored);
}

void TFileCommands::Remember(const std::string& fileName)
{
    if (settings_.RecentFiles.PutFirst(fileName))
        WriteSettings(store_, settings_);
}

}  // namespace truvex
