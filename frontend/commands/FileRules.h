// File-name rules of the main window: the display name and window title,
// the open and save dialogs' filters and presets, the files that lie beside
// a project, and the project named on the command line.
#pragma once

#include "project/ProgramData.h"

#include <QString>
#include <QStringList>

#include <string>

namespace truvex {

inline constexpr const char* ProgramName = "TRUVEX 2015.5.17";

// The file name without its directory; a name ending in ".txd" (any case)
// loses everything from its first "."; a name longer than one character
// starts with a capital.
QString DisplayName(const std::string& fileName);
// "TRUVEX 2015.5.17 - " and the display name.
QString WindowTitle(const std::string& fileName);
// Empty for one stage, otherwise "Construction Stage Number: " and the stage.
QString StageStatusText(int stageCount, int currentStage);

// The open dialog's filters; their positions 1 to 5 select the layout.
QStringList OpenFilters();
// The filter position (1 to 5) of a filter text; 1 for an unknown text.
int OpenFilterPosition(const QString& filter);
// The save dialog's filters.
QStringList SaveFilters();
inline constexpr const char* SaveDefaultSuffix = "tx5d";

// A project that has never been saved, or one in an older layout, is saved
// through Save As.
bool NeedsSaveAs(const std::string& fileName);
// The name the Save As dialog starts with: the extension becomes ".tx5d".
std::string SaveAsPreset(const std::string& fileName);
// "Save " + display name + " As".
QString SaveAsTitle(const std::string& fileName);

// The file beside the project with another extension (".tx5o", ".tx5p",
// ".tx5r").
std::string SiblingFile(const std::string& projectFile, const char* extension);
inline constexpr const char* ReportExtension = ".tx5o";
inline constexpr const char* PlotDataExtension = ".tx5p";
inline constexpr const char* RunNotesExtension = ".tx5r";

// The project file named on the command line: a name without "." gets
// ".tx5d".
std::string ProjectFileFromArgument(const std::string& argument);

}  // namespace truvex
