// truvex_screenshots OUTDIR PROJECT: opens a copy of PROJECT in the real
// main window, with settings in a temporary folder, and saves what the
// screen shows: main-window.png, data-menu.png, options-menu.png and,
// after Run Analysis with its completion message up, after-run.png.
#include "MainForm.h"
#include "windows/View3DWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

bool SaveScreen(const QString& fileName)
{
    QTest::qWait(400);  // let the window system draw what was shown
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!picture.save(fileName)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(fileName));
        return false;
    }
    return true;
}

bool SaveWithMenuOpen(truvex::TMainForm& window, const char* title, const QString& fileName)
{
    QMenu* menu = window.Menus().Menu(title);
    window.menuBar()->setActiveAction(menu->menuAction());
    QTest::qWait(200);
    const bool saved = SaveScreen(fileName);
    menu->hide();
    return saved;
}

// Runs the analysis; the picture is taken while the completion message is
// up, then the message is closed.
bool SaveAfterRun(truvex::TMainForm& window, const QString& fileName)
{
    bool saved = false;
    QTimer::singleShot(0, &window, [&saved, fileName] {
        saved = SaveScreen(fileName);
        if (QWidget* message = QApplication::activeModalWidget())
            message->close();
    });
    window.Action(truvex::Command::RunAnalysis)->trigger();
    return saved;
}

// After a run: the side view, then the 3D view undeformed, with the
// deflected wall magnified, and turned, each maximized in the main window.
bool SaveModelViews(truvex::TMainForm& window, const QDir& outDir)
{
    using truvex::Command;
    window.Action(Command::ToolSoilProfile)->trigger();
    window.MdiArea().activeSubWindow()->showMaximized();
    if (!SaveScreen(outDir.filePath("side-view.png")))
        return false;
    window.MdiArea().closeAllSubWindows();
    window.Action(Command::View3D)->trigger();
    window.MdiArea().activeSubWindow()->showMaximized();
    auto* view = window.MdiArea().findChild<truvex::TDlgBlock*>();
    if (!view || !SaveScreen(outDir.filePath("view3d-undeformed.png")))
        return false;
    truvex::TSceneOptions options = view->Options();
    options.DeformedShape = true;
    options.UndeformedModel = true;
    options.DeformedFactor = 500;
    view->SetOptions(options);
    if (!SaveScreen(outDir.filePath("view3d-deformed.png")))
        return false;
    view->View().SetState({20, 0, -35, 1.5, {}});
    view->RedrawComplete();
    return SaveScreen(outDir.filePath("view3d-rotated.png"));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool views = argc == 4 && QByteArray(argv[3]) == "views";
    if (argc != 3 && !views) {
        std::fprintf(stderr, "usage: truvex_screenshots OUTDIR PROJECT [views]\n");
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    const QFileInfo source(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir work;
    const QString project = work.filePath(source.fileName());
    if (!outDir.exists() || !QFile::copy(source.filePath(), project)) {
        std::fprintf(stderr, "Cannot use %s or %s\n", argv[1], argv[2]);
        return 1;
    }

    truvex::TMainForm window(std::make_unique<QSettings>(work.filePath("settings.ini"), QSettings::IniFormat));
    window.move(0, 0);
    window.resize(1100, 760);
    window.show();
    window.Start({"truvex", project});
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.activateWindow();

    if (views) {
        bool ran = false;
        QTimer::singleShot(0, &window, [&ran] {
            if (QWidget* message = QApplication::activeModalWidget())
                message->close();
            ran = true;
        });
        window.Action(truvex::Command::RunAnalysis)->trigger();
        return ran && SaveModelViews(window, outDir) ? 0 : 1;
    }
    const bool saved = SaveScreen(outDir.filePath("main-window.png")) &&
                       SaveWithMenuOpen(window, "Da&ta", outDir.filePath("data-menu.png")) &&
                       SaveWithMenuOpen(window, "&Options", outDir.filePath("options-menu.png")) &&
                       SaveAfterRun(window, outDir.filePath("after-run.png"));
    return saved ? 0 : 1;
}
