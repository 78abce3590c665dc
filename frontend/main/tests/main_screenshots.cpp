// truvex_screenshots OUTDIR PROJECT: opens a copy of PROJECT in the real
// main window, with settings in a temporary folder, and saves what the
// screen shows: main-window.png, data-menu.png, options-menu.png and,
// after Run Analysis with its completion message up, after-run.png; then
// the editing windows: soil-layers.png (the soil layers with a layer's
// parameters), py-curve.png (an external p-y curve with its chart),
// wall-configuration.png and stage-dialog.png. With a third argument
// "views", only the model views after the run: side-view.png and
// view3d-undeformed.png, view3d-deformed.png, view3d-rotated.png.
#include "MainForm.h"
#include "windows/View3DWindow.h"
#include "widgets/TableGrid.h"
#include "windows/TableForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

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

// Runs the analysis; `whileUp` is done while the completion message is up,
// then the message is closed. Returns what `whileUp` returned.
bool RunAnalysis(truvex::TMainForm& window, const std::function<bool()>& whileUp)
{
    bool done = false;
    QTimer::singleShot(0, &window, [&done, &whileUp] {
        done = whileUp();
        if (QWidget* message = QApplication::activeModalWidget())
            message->close();
    });
    window.Action(truvex::Command::RunAnalysis)->trigger();
    return done;
}

// The picture is taken while the run's completion message is up.
bool SaveAfterRun(truvex::TMainForm& window, const QString& fileName)
{
    return RunAnalysis(window, [&fileName] { return SaveScreen(fileName); });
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

truvex::TTableForm* ActiveTableForm(truvex::TMainForm& window)
{
    QMdiSubWindow* active = window.MdiArea().currentSubWindow();
    return active ? dynamic_cast<truvex::TTableForm*>(active->widget()) : nullptr;
}

// Opens a table window and the sub-table window of its first row beside it.
bool OpenWithSubTable(truvex::TMainForm& window, truvex::Command command, int buttonColumn, int row)
{
    window.MdiArea().closeAllSubWindows();
    window.Action(command)->trigger();
    truvex::TTableForm* owner = ActiveTableForm(window);
    auto* button = owner ? qobject_cast<QPushButton*>(owner->Grid().cellWidget(row, buttonColumn)) : nullptr;
    if (!button) {
        std::fprintf(stderr, "No table window or no sub-table button for command %d\n", static_cast<int>(command));
        return false;
    }
    owner->parentWidget()->move(0, 0);
    button->click();
    truvex::TTableForm* subTable = ActiveTableForm(window);
    if (!subTable || subTable == owner)
        return false;
    subTable->parentWidget()->move(0, owner->parentWidget()->height() + 10);
    return true;
}

bool SaveSoilLayers(truvex::TMainForm& window, const QString& fileName)
{
    // The soil layers are used once the program generates the p-y curves.
    if (!window.Action(truvex::Command::ToolSoilLayers)->isEnabled())
        window.Action(truvex::Command::GeneratePYCurves)->trigger();
    return OpenWithSubTable(window, truvex::Command::ToolSoilLayers, 3, 0) && SaveScreen(fileName);
}

// A p-y curve of a medium dense sand pasted into the second curve set.
bool SavePYCurve(truvex::TMainForm& window, const QString& fileName)
{
    window.Action(truvex::Command::ApplyExternalPY)->trigger();
    if (!OpenWithSubTable(window, truvex::Command::DataExternalPY, 2, 1))
        return false;
    auto* curve = dynamic_cast<truvex::TTableChartForm*>(ActiveTableForm(window));
    if (!curve)
        return false;
    QApplication::clipboard()->setText("y (m), p (kN/m)\n-0.05, 310\n-0.02, 280\n-0.008, 190\n-0.002, 70\n0, 0\n"
                                       "0.002, -70\n0.008, -190\n0.02, -280\n0.05, -310\n");
    curve->PasteValuesFromClipboard();
    curve->parentWidget()->resize(curve->parentWidget()->sizeHint());
    return SaveScreen(fileName);
}

bool SaveDialog(truvex::TMainForm& window, truvex::Command command, const QString& fileName)
{
    window.MdiArea().closeAllSubWindows();
    window.Action(command)->trigger();
    if (QMdiSubWindow* active = window.MdiArea().currentSubWindow()) {
        active->move(0, 0);
        active->resize(active->sizeHint());
    }
    const bool saved = SaveScreen(fileName);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && top->isVisible() && top->inherits("QDialog"))
            top->close();
    return saved;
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

    if (views)
        return RunAnalysis(window, [] { return true; }) && SaveModelViews(window, outDir) ? 0 : 1;
    const bool saved = SaveScreen(outDir.filePath("main-window.png")) &&
                       SaveWithMenuOpen(window, "Da&ta", outDir.filePath("data-menu.png")) &&
                       SaveWithMenuOpen(window, "&Options", outDir.filePath("options-menu.png")) &&
                       SaveAfterRun(window, outDir.filePath("after-run.png")) &&
                       SaveSoilLayers(window, outDir.filePath("soil-layers.png")) &&
                       SavePYCurve(window, outDir.filePath("py-curve.png")) &&
                       SaveDialog(window, truvex::Command::DataWallConfiguration, outDir.filePath("wall-configuration.png")) &&
                       SaveDialog(window, truvex::Command::ToolStageOption, outDir.filePath("stage-dialog.png"));
    return saved ? 0 : 1;
}
