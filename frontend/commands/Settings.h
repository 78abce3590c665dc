// The program's settings: the text editor and the recent files, stored
// under the key "SOFTWARE\Morvel\TRUVEX\2015.5.17" of the current user (the
// registry on Windows, an INI file in the user's configuration folder
// elsewhere) with the value names "Word Processor", "File1" ... "File10" and
// "Section Library" (the user's section library files, added to the built-in
// library at start in this order; none by default).
#pragma once

#include "RecentFiles.h"

#include <QSettings>

#include <memory>
#include <string>
#include <vector>

namespace truvex {

// The editor used when none is configured: the desktop opens the file with
// its default application.
#ifdef Q_OS_WIN
inline constexpr const char* DefaultEditor = "notepad.exe";
#else
inline constexpr const char* DefaultEditor = "xdg-open";
#endif

struct TProgramSettings {
    std::string EditorPath = DefaultEditor;
    TRecentFiles RecentFiles;
    std::vector<std::string> SectionLibraryPaths;
};

// The user's settings store, opened at the program's key.
std::unique_ptr<QSettings> OpenUserSettings();

// Reads the editor (an empty value keeps the current one), the recent files
// and the section library. A store that cannot be read clears them all.
void ReadSettings(QSettings& store, TProgramSettings& settings);
// Writes every value; errors of the store are ignored.
void WriteSettings(QSettings& store, const TProgramSettings& settings);

}  // namespace truvex
