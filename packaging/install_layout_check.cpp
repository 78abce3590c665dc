// install_layout_check PROGRAM_DIR: checks that an installed program
// directory holds what the desktop program looks for in it: the engine
// library the run command loads and the documents of the Help menu.
#include "commands/Desktop.h"
#include "run/AnalysisRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: install_layout_check PROGRAM_DIR\n";
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    QStringList expected{QDir(directory).filePath(truvex::EngineLibraryName)};
    for (truvex::Command command : {truvex::Command::HelpContents, truvex::Command::HelpUsersManual,
                                    truvex::Command::HelpTechnicalManual})
        expected << truvex::HelpDocumentPath(command, directory);
    int missing = 0;
    for (const QString& path : expected) {
        if (QFileInfo(path).isFile())
            continue;
        QTextStream(stderr) << "missing: " << path << "\n";
        ++missing;
    }
    return missing == 0 ? 0 : 1;
}
