/*
 * Builds the texts and paths the desktop commands use, and starts the user's text editor as a
 * separate process that is not waited for.
 */
#include "Desktop.h"

#include <QDir>
#include <QProcess>

#include <stdexcept>

namespace truvex {

bool StartTextEditor(const std::string& editor, const std::string& fileName)
{
    // An empty editor setting gives false at once, without trying to start anything.
    if (editor.empty())
        return false;
    // The file name is the only element of the argument list, so spaces in it need no quoting;
    // false comes back when the process cannot be started.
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
    // Only the three help-document commands are accepted; any other command, HelpAbout or
    // HelpCheckUpdates included, throws std::invalid_argument.
    default: throw std::invalid_argument("Not a help document command");
    }
}

QString HelpDocumentPath(Command command, const QString& programDirectory)
{
    return QDir(programDirectory).filePath(HelpDocumentName(command));
}

QString MissingDocumentMessage(const QString& path)
{
    // Native separators make the path read the way the platform's file dialogs show it.
    return "The help document \"" + QDir::toNativeSeparators(path) + "\" is not installed.";
}

QString UpdateCheckMessage(bool pageOpened)
{
    const QString page = QString::fromLatin1(UpdatePage);
    if (pageOpened)
        return "The page that tells whether a newer version of TRUVEX exists has been opened in your web browser:\n"
            + page;
    return "No web browser could be started. Whether a newer version of TRUVEX exists is shown on the page\n" + page;
}

}  // namespace truvex
