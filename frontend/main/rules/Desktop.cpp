/*
 * Launches the configured text editor on a file, and maps each help command to a document file
 * name, its full path in the program's folder and the message shown when that document is absent.
 * HelpDocumentPath builds on HelpDocumentName, so it throws for non-help commands in the same way.
 */
#include "Desktop.h"

#include <QDir>
#include <QProcess>

#include <stdexcept>

namespace truvex {

bool StartTextEditor(const std::string& editor, const std::string& fileName)
{
    // An empty editor setting means none is configured, so no process is started and false is
    // returned.
    if (editor.empty())
        return false;
    return QProcess::startDetached(QString::fromStdString(editor), {QString::fromStdString(fileName)});
}

QString HelpDocumentName(Command command)
{
    switch (command) {
    case Command::HelpContents: return "TRUVEX_2015.html";
    case Command::HelpUsersManual: return "TRUVEX 2015 Users Manual.pdf";
#ifdef Q_OS_WIN
    case Command::HelpTechnicalManual: return "TruvexTechnicalManual.bat";
#else
    // A batch file does not run here; the manual itself is opened instead.
    case Command::HelpTechnicalManual: return "TruvexTechnicalManual.pdf";
#endif
    // Only the three help commands have documents. Any other command throws std::invalid_argument,
    // and HelpDocumentPath lets that exception through.
    default: throw std::invalid_argument("Not a help document command");
    }
}

QString HelpDocumentPath(Command command, const QString& programDirectory)
{
    return QDir(programDirectory).filePath(HelpDocumentName(command));
}

QString MissingDocumentMessage(const QString& path)
{
    // Native separators make the path read as the platform shows it, such as backslashes on
    // Windows.
    return "The help document \"" + QDir::toNativeSeparators(path) + "\" is not installed.";
}

}  // namespace truvex
