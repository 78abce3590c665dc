// The File commands on the session's project: New, Open, recent and dropped
// files, the file named at start, Save, Save As and the save prompt before
// anything replaces or closes a modified project. The window supplies the
// dialogs and questions through TFileDialogs; input/output errors of a save
// pass to the caller as EInOutError, with the project as it was.
#pragma once

#include "project/ProgramData.h"
#include "Settings.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace truvex {

class ProjectSession;

enum class SaveAnswer { Yes, No, Cancel };

struct TOpenChoice {
    std::string fileName;
    int filter = 1;  // the open dialog's filter position, 1 to 5
};

class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // "Do you want to save any changes?" with Yes, No and Cancel.
    virtual SaveAnswer AskSaveChanges() = 0;
    virtual std::optional<TOpenChoice> ChooseFileToOpen() = 0;
    virtual std::optional<std::string> ChooseFileToSave(const std::string& preset, const QString& title) = 0;
    // A message with the information icon and an OK button.
    virtual void ShowInformation(const QString& text) = 0;
    virtual void CloseChildWindows() = 0;
    // The project was replaced or renamed: title, status bar, menus and tool
    // bar show it again.
    virtual void ProjectChanged() = 0;
};

class TFileCommands {
public:
    TFileCommands(ProjectSession& session, TProgramSettings& settings, QSettings& store, TFileDialogs& dialogs);

    void New();
    void Open();
    void OpenRecent(int index);
    void OpenDropped(const std::string& fileName);
    // The project named on the command line, or a new project when that
    // file does not exist. No prompt, message or recent-list entry.
    void OpenAtStart(const std::string& argument);
    // True when the project was written (false when Save As was cancelled).
    bool Save();
    bool SaveAs();
    // The save prompt before the window closes: false keeps it open.
    bool MayClose() { return SavePromptAllows(); }

    // The last reading of the project's plot-data file succeeded.
    bool ResultsLoaded() const { return resultsLoaded_; }
    void SetResultsLoaded(bool loaded) { resultsLoaded_ = loaded; }

    static QString ReadMessage(const std::string& fileName);

private:
    bool SavePromptAllows();
    enum class Announce { No, Yes };
    void OpenFile(const std::string& fileName, FileLayout layout, Announce announce);
    void ReadResultsBeside();
    // Runs a reading step; its input/output error is shown and reading goes on.
    void ShowReadingError(const std::function<void()>& read);
    void Remember(const std::string& fileName);
    // After a Save As of a project without a design file: the design file
    // left beside the file it replaced is removed.
    void ForgetOtherDesignFile(const std::string& fileName, const std::string& oldFileName);

    ProjectSession& session_;
    TProgramSettings& settings_;
    QSettings& store_;
    TFileDialogs& dialogs_;
    bool resultsLoaded_ = false;
};

}  // namespace truvex
