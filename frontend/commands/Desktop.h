// Handing files to other programs: the user's text editor for the project's
// text files, and the help documents of the program's directory.
#pragma once

#include "Commands.h"

#include <QString>

#include <string>

namespace truvex {

inline constexpr const char* EditorErrorMessage = "An error occurred in running the Word Processor";

// Starts the editor on the file without waiting: the file is one argument,
// never part of a shell command. False when the editor cannot be started.
bool StartTextEditor(const std::string& editor, const std::string& fileName);

// The help document a Help command opens, in the program's directory.
QString HelpDocumentName(Command command);
QString HelpDocumentPath(Command command, const QString& programDirectory);
// The message shown when the document is not there.
QString MissingDocumentMessage(const QString& path);

// The page that tells whether a newer version exists.
inline constexpr const char* UpdatePage = "https://truvex.example.org/updates";
// What Check for Updates did: the page opened in the browser, or not.
QString UpdateCheckMessage(bool pageOpened);

}  // namespace truvex
