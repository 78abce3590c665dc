// ProjectSession: one open project with everything that belongs to it: its
// input tables (with their own table registries), its TProgramData and its
// result graphs. The main window holds one; a conversion, a comparison or a
// test may hold more, side by side or on other threads, without touching
// each other.
#pragma once

#include "entry/InputTables.h"
#include "project/ProgramData.h"
#include "results/PltData.h"
#include "truvex/design/design_settings.h"

#include <memory>
#include <optional>
#include <string>

namespace truvex {

class ProjectSession {
public:
    // Tables from the built-in definition and a new project with the defaults.
    explicit ProjectSession(TProjectEvents events = {});
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    // New and Open replace the project in place: a reference taken from
    // Project() stays valid and then refers to the replacement.
    TProgramData& Project() { return *project_; }
    const TProgramData& Project() const { return *project_; }
    TInputTables& Tables() { return *tables_; }
    const TInputTables& Tables() const { return *tables_; }
    TResultGraphs& Graphs() { return graphs_; }
    const TResultGraphs& Graphs() const { return graphs_; }

    // How the project's wall is designed: the settings of its design file
    // (beside the project file) when it has one, else the defaults, every
    // setting assumed.
    const design::DesignSettings& DesignSettings() const { return designSettings_; }
    // The user's settings: the project counts as modified, and its next save
    // writes the design file.
    void SetDesignSettings(const design::DesignSettings& settings);
    // Whether the project has a design file that a save writes: it was
    // opened with one, or its settings were set since.
    bool HasDesignFile() const { return hasDesignFile_; }

    // The window layer's callbacks, for this project and its replacements.
    void SetEvents(TProjectEvents events);

    // File New: frees the project and creates its replacement with the
    // defaults (child windows closed, tables at their minimum rows).
    void New();
    // File Open: frees the project and reads its replacement from the file.
    // A reading error raises EInOutError with the reader's message; the
    // project is still usable then, with what was read and at least the
    // minimum rows in every table. The design settings are the defaults
    // until ReadDesignFile.
    void Open(const std::string& fileName, FileLayout layout);
    // Reads the design file beside the project file. No file: the defaults.
    // A file that cannot be read or holds a bad setting leaves the defaults
    // and raises EInOutError naming the file; the file is not counted as the
    // project's, so a save leaves it as it is until settings are set.
    // Either way the project is not marked modified.
    void ReadDesignFile();
    // Writes the design file beside `projectFile` when the project has one
    // (HasDesignFile), whole or not at all: the settings when they were set
    // since the file was read or written, else a copy of the project's own
    // file for a new name (a save under the same name leaves that file as
    // the user wrote it). A failed write raises EInOutError as a failed
    // project save does.
    void WriteDesignFile(const std::string& projectFile);

    // Reads the plot-data file of a run into Graphs() and the project's
    // result arrays. Raises EInOutError with the message shown to the user
    // when the file cannot be read to its end.
    void ReadResults(const std::string& plotFileName);

private:
    // The defaults, without a design file.
    void ForgetDesignSettings();

    std::unique_ptr<TInputTables> tables_;
    TProjectEvents events_;
    std::optional<TProgramData> project_;
    TResultGraphs graphs_;
    design::DesignSettings designSettings_;
    bool hasDesignFile_ = false;
    bool designChanged_ = false;   // set since the design file was read or written
};

}  // namespace truvex
