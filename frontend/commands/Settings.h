// The program's settings: the text editor and the recent files, stored
// under the key "SOFTWARE\Morvel\TRUVEX\2015.5.17" of the current user (the
// registry on Windows, an INI file in the user's configuration folder
// elsewhere) with the value names "Word Processor" and "File1" ... "File10".
#pragma once

#include "RecentFiles.h"

#include <QSettings>

#include <memory>
#include <string>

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
};

// The user's settings store, opened at the program's key.
std::unique_ptr<QSettings> OpenUserSettings();

// Reads the editor (an empty value keeps the current one) and the recent
// files. A store that cannot be read clears the editor and the list.
void ReadSettings(QSettings& store, TProgramSettings& settings);
// Writes every value; errors of the store are ignored.
void WriteSettings(QSettings& store, const TProgramSettings& settings);

}  // namespace truvex
