// truvex: the desktop program. An optional argument names the project file
// to open.
#include "MainForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Fractional scale factors are drawn as they are, not rounded.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    QApplication::setApplicationName("TRUVEX");
    QApplication::setOrganizationName("Morvel");

    truvex::TMainForm window(truvex::OpenUserSettings());
    window.show();
    window.Start(QApplication::arguments());
    return QApplication::exec();
}
