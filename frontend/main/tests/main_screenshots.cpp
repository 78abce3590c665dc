// truvex_screenshots OUTDIR EXAMPLES: opens copies of two bundled examples
// in the real main window (settings in a temporary folder) and saves what
// the screen shows, every window opened by its menu command or tool button
// at the size it opens with:
// - the staged basement: main-window.png, the menus (file-, data-,
//   options-, computation-, graphics-menu.png), after-run.png with the
//   completion message, stage-dialog.png, every graph window
//   (graph-py.png ... graph-pressure-combined.png; graph-window.png is the
//   deflection graph, graph-window-zoomed.png zoomed in with the legend
//   dragged, graph-window-legend-hidden.png with a stage hidden), the graph
//   window's dialogs (change-line-names.png, save-attributes.png,
//   page-setup.png) and export-dialog.png;
// - the anchored wall: after its run design-check.png, side-view.png, view3d-undeformed.png,
//   deformed-shape-dialog.png, view3d-deformed.png, view3d-rotated.png,
//   its graph windows again (graph-py.png among them); then every Data dialog and table window (data-*.png, with
//   wall-configuration.png, soil-layers.png with a layer's parameters and
//   py-curve.png with a curve's chart), design-settings.png, the Design
//   Settings dialog with the example's design file, and section-picker.png:
//   the section picker opened from Wall Properties with a section clicked.
// Each picture is the part of the screen that the main window and the
// windows above it cover.
#include "graphs/PlotForm.h"
#include "graphs/SaveAttb.h"
#include "main/MainForm.h"
#include "main/dialogs/ModelDialogs.h"
#include "main/dialogs/SectionPicker.h"
#include "main/windows/DeformedShapeDialog.h"
#include "main/windows/TableForm.h"
#include "main/windows/View3DWindow.h"
#include "truvex/design/design_settings.h"
#include "widgets/GraphWidget.h"
#include "widgets/LegendList.h"
#include "widgets/TableGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <functional>

namespace {

using truvex::Command;
using truvex::TMainForm;
using truvex::TDlgSectionPicker;
using truvex::TDlgWallProperties;

QDir outDir;

// The screen where the main window and every window shown above it lie.
bool SaveScreen(const QString& name)
{
    QTest::qWait(400);  // let the window system draw what was shown
    QRect covered;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            covered |= top->frameGeometry();
    QScreen* screen = QGuiApplication::primaryScreen();
    covered &= screen->geometry();
    const QPixmap picture = screen->grabWindow(0, covered.x(), covered.y(), covered.width(), covered.height());
    if (!picture.save(outDir.filePath(name))) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(name));
        return false;
    }
    return true;
}

bool SaveWithMenuOpen(TMainForm& window, const char* title, const QString& name)
{
    QMenu* menu = window.Menus().Menu(title);
    window.menuBar()->setActiveAction(menu->menuAction());
    QTest::qWait(200);
    const bool saved = SaveScreen(name);
    menu->hide();
    return saved;
}

// Handles the first modal `Dialog` to come up within ten seconds, once;
// stopped early by deleting the returned timer.
template <class Dialog>
QTimer* WhenModalUp(const std::function<void(Dialog&)>& handle)
{
    auto* poll = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, handle] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && waited->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        // Keys and clicks reach a dialog only once it is shown and active;
        // under load the poll can find it before that.
        if (dialog && QTest::qWaitForWindowActive(dialog))
            handle(*dialog);
        else
            std::fprintf(stderr, "No window came up\n");
    });
    poll->start(20);
    return poll;
}

// Starts `open`, which shows a modal window; once it is up, `whileUp` runs
// and the window is closed. Returns what `whileUp` returned.
bool WhileModalUp(const std::function<void()>& open, const std::function<bool()>& whileUp)
{
    bool result = false;
    const QPointer<QTimer> poll = WhenModalUp<QWidget>([&result, &whileUp](QWidget& modal) {
        result = whileUp();
        modal.close();
    });
    open();
    QTest::qWait(50);
    delete poll.data();
    return result;
}

bool SaveModal(const std::function<void()>& open, const QString& name)
{
    return WhileModalUp(open, [&name] { return SaveScreen(name); });
}

// Runs the analysis from its tool button; the picture, when named, is taken
// while the completion message is up.
bool RunAnalysis(TMainForm& window, const QString& name = {})
{
    return WhileModalUp([&window] { window.Action(Command::RunAnalysis)->trigger(); },
                        [&name] { return name.isEmpty() || SaveScreen(name); });
}

void CloseChildren(TMainForm& window)
{
    window.MdiArea().closeAllSubWindows();
    QApplication::processEvents();
}

template <class Child>
Child* ActiveChild(TMainForm& window)
{
    QMdiSubWindow* active = window.MdiArea().activeSubWindow();
    return active ? dynamic_cast<Child*>(active->widget()) : nullptr;
}

QAction* MenuItem(QMenu* menu, const QString& caption)
{
    for (QAction* item : menu->actions())
        if (item->text() == caption)
            return item;
    std::fprintf(stderr, "No menu item %s\n", qPrintable(caption));
    return nullptr;
}

struct GraphPicture {
    Command command;
    const char* name;
};

constexpr GraphPicture Graphs[] = {
    {Command::GraphPY, "graph-py.png"},
    {Command::GraphDeflection, "graph-deflection.png"},
    {Command::GraphMoment, "graph-moment.png"},
    {Command::GraphShear, "graph-shear.png"},
    {Command::GraphReaction, "graph-reaction.png"},
    {Command::GraphDMS, "graph-dms.png"},
    {Command::GraphPressure, "graph-pressure.png"},
    {Command::GraphPressureCombined, "graph-pressure-combined.png"},
};

// Each graph alone in its window as the Graphics menu opens it; the graphs
// a project does not offer are left for another.
bool SaveGraphs(TMainForm& window)
{
    for (const GraphPicture& graph : Graphs) {
        CloseChildren(window);
        if (!window.Action(graph.command)->isEnabled())
            continue;
        window.Action(graph.command)->trigger();
        if (!SaveScreen(graph.name))
            return false;
    }
    return true;
}

// The deflection graph: as it opens, zoomed in with the legend dragged to
// the upper left, a stage hidden; then its dialogs.
bool SaveGraphWindow(TMainForm& window)
{
    CloseChildren(window);
    window.Action(Command::GraphDeflection)->trigger();
    auto* form = ActiveChild<truvex::TPlotForm>(window);
    if (!form || !SaveScreen("graph-window.png"))
        return false;
    truvex::TGraphWidget* surface = form->Surface();
    const truvex::TPixelRect plot = surface->View().Layout.Plot;
    const QPoint from(plot.Left + plot.Width() / 3, plot.Top + 5);
    const QPoint to(plot.Right - 5, plot.Top + plot.Height() / 2);
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    truvex::TLegendList* legend = form->Legend();
    const QPoint corner(plot.Left + 30, plot.Top + 30);
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(legend, legend->mapFromParent(corner));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, legend->mapFromParent(corner));
    if (!SaveScreen("graph-window-zoomed.png"))
        return false;
    if (form->CurveEntries().size() > 1)
        form->CurveEntries().at(1)->trigger();
    if (!SaveScreen("graph-window-legend-hidden.png"))
        return false;

    QMenu* plotMenu = form->PlotMenu();
    const auto plotCommand = [plotMenu](const char* caption) {
        return [plotMenu, caption] {
            if (QAction* item = MenuItem(plotMenu, caption))
                item->trigger();
        };
    };
    if (!SaveModal(plotCommand("&Edit Legend"), "change-line-names.png") ||
        !SaveModal(plotCommand("P&age Setup"), "page-setup.png"))
        return false;
    // Save To Disk: a name typed into the file dialog, then Save Attributes
    // (cancelled: nothing is saved).
    bool saved = false;
    const QPointer<QTimer> files = WhenModalUp<QFileDialog>([](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        if (name && buttons) {
            // A bare name in the temporary folder: a whole path typed in
            // would have its folders selected in the list as the file
            // system model reaches them, and Save would open the first.
            dialog.setDirectory(QDir::temp());
            QTest::keyClicks(name, "truvex-screenshot-graph");
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        }
    });
    const QPointer<QTimer> attributes = WhenModalUp<truvex::TdlgFormat>([&saved](truvex::TdlgFormat& dialog) {
        saved = SaveScreen("save-attributes.png");
        dialog.close();
    });
    plotCommand("&Save To Disk...")();
    QTest::qWait(50);
    delete files.data();
    delete attributes.data();
    return saved;
}

bool SaveStaged(TMainForm& window)
{
    return SaveScreen("main-window.png") && SaveWithMenuOpen(window, "&File", "file-menu.png") &&
           SaveWithMenuOpen(window, "Da&ta", "data-menu.png") &&
           SaveWithMenuOpen(window, "&Options", "options-menu.png") &&
           SaveModal([&window] { window.Action(Command::StagedConstruction)->trigger(); }, "stage-dialog.png") &&
           RunAnalysis(window, "after-run.png") &&
           SaveWithMenuOpen(window, "&Computation", "computation-menu.png") &&
           SaveWithMenuOpen(window, "&Graphics", "graphics-menu.png") && SaveGraphs(window) &&
           SaveGraphWindow(window) &&
           SaveModal([&window] { window.Action(Command::ExportPlots)->trigger(); }, "export-dialog.png");
}

// After the run: the Design Check window as its tool button opens it.
bool SaveDesignCheck(TMainForm& window)
{
    CloseChildren(window);
    QWidget* button = window.Menus().ToolBar()->widgetForAction(window.Action(Command::DesignCheck));
    QTest::mouseClick(button, Qt::LeftButton);
    return SaveScreen("design-check.png");
}

// After the run: the side view, then the 3D view as it opens, its deformed
// shape chosen in the Deformed Shape dialog, and turned.
bool SaveModelViews(TMainForm& window)
{
    CloseChildren(window);
    window.Action(Command::ViewWallGeometry)->trigger();
    if (!SaveScreen("side-view.png"))
        return false;
    CloseChildren(window);
    window.Action(Command::View3D)->trigger();
    auto* view = ActiveChild<truvex::TDlgBlock>(window);
    if (!view || !SaveScreen("view3d-undeformed.png"))
        return false;
    if (QAction* deformed = MenuItem(window.Menus().Menu("Show 3DView"), "Deformed Shape"))
        deformed->trigger();
    auto* dialog = ActiveChild<truvex::TDlgDeformedShape>(window);
    if (!dialog)
        return false;
    // Clicked on their boxes (the check boxes span the dialog's width).
    const auto onBox = [](QWidget* box) { return QPoint(box->height() / 2, box->height() / 2); };
    QTest::mouseClick(dialog->ShowDeformed(), Qt::LeftButton, {}, onBox(dialog->ShowDeformed()));
    QTest::mouseClick(dialog->ShowUndeformed(), Qt::LeftButton, {}, onBox(dialog->ShowUndeformed()));
    dialog->FactorEdit()->selectAll();
    QTest::keyClicks(dialog->FactorEdit(), "500");
    if (!SaveScreen("deformed-shape-dialog.png"))
        return false;
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);  // Close
    if (!SaveScreen("view3d-deformed.png"))
        return false;
    view->View().SetState({20, 0, -35, 1.5, {}});
    view->RedrawComplete();
    return SaveScreen("view3d-rotated.png");
}

truvex::TTableForm* ActiveTableForm(TMainForm& window) { return ActiveChild<truvex::TTableForm>(window); }

// A table window and the sub-table window of one of its rows.
bool OpenWithSubTable(TMainForm& window, Command command, int buttonColumn, int row)
{
    CloseChildren(window);
    window.Action(command)->trigger();
    truvex::TTableForm* owner = ActiveTableForm(window);
    auto* button = owner ? qobject_cast<QPushButton*>(owner->Grid().cellWidget(row, buttonColumn)) : nullptr;
    if (!button) {
        std::fprintf(stderr, "No table window or no sub-table button for command %d\n", static_cast<int>(command));
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    truvex::TTableForm* subTable = ActiveTableForm(window);
    return subTable && subTable != owner;
}

// An external p-y curve of a medium dense sand pasted into the second set.
bool SavePYCurve(TMainForm& window)
{
    if (!OpenWithSubTable(window, Command::DataExternalPY, 2, 1))
        return false;
    auto* curve = dynamic_cast<truvex::TTableChartForm*>(ActiveTableForm(window));
    if (!curve)
        return false;
    QApplication::clipboard()->setText("y (m), p (kN/m)\n-0.05, 310\n-0.02, 280\n-0.008, 190\n-0.002, 70\n0, 0\n"
                                       "0.002, -70\n0.008, -190\n0.02, -280\n0.05, -310\n");
    QPushButton* paste = nullptr;
    for (QPushButton* button : curve->findChildren<QPushButton*>())
        if (button->text().startsWith("Paste values"))
            paste = button;
    if (!paste)
        return false;
    QTest::mouseClick(paste, Qt::LeftButton);
    return SaveScreen("py-curve.png");
}

struct DataPicture {
    Command command;
    Command option;  // the switch that offers it; Count when none is needed
    const char* name;
};

constexpr DataPicture DataWindows[] = {
    {Command::DataTitle, Command::Count, "data-title.png"},
    {Command::DataWallProperties, Command::Count, "data-wall-properties.png"},
    {Command::DataWallConfiguration, Command::Count, "wall-configuration.png"},
    {Command::DataSurcharge, Command::ApplySurcharge, "data-surcharge.png"},
    {Command::DataConcentratedLoads, Command::ApplyConcentratedLoads, "data-concentrated-loads.png"},
    {Command::DataTiebacks, Command::ApplyTiebacks, "data-tiebacks.png"},
    {Command::DataRestraints, Command::ApplyRestraints, "data-restraints.png"},
    {Command::DataPYModification, Command::ApplyPYModification, "data-py-modification.png"},
    {Command::DataSprings, Command::ApplyLateralSprings, "data-springs.png"},
    {Command::DataMomentEI, Command::ApplyMomentEI, "data-moment-ei.png"},
    {Command::DataDistPressure, Command::EarthPressureUser, "data-distributed-pressure.png"},
};

// Each Data window alone, its option switched on first where it needs one.
bool SaveDataWindows(TMainForm& window)
{
    for (const DataPicture& data : DataWindows) {
        CloseChildren(window);
        if (data.option != Command::Count && !window.Action(data.option)->isChecked())
            window.Action(data.option)->trigger();
        if (!window.Action(data.command)->isEnabled()) {
            std::fprintf(stderr, "%s: the window is not offered\n", data.name);
            return false;
        }
        window.Action(data.command)->trigger();
        if (!SaveScreen(data.name))
            return false;
    }
    if (!window.Action(Command::ApplyExternalPY)->isChecked())
        window.Action(Command::ApplyExternalPY)->trigger();
    return OpenWithSubTable(window, Command::DataSoilLayers, 3, 0) && SaveScreen("soil-layers.png") &&
           SavePYCurve(window);
}

// The picker from Wall Properties' Section button, the example's sheet pile
// (AZ 26) clicked in its list.
bool SaveSectionPicker(TMainForm& window)
{
    CloseChildren(window);
    window.Action(Command::DataWallProperties)->trigger();
    QMdiSubWindow* active = window.MdiArea().activeSubWindow();
    auto* properties = active ? qobject_cast<TDlgWallProperties*>(active->widget()) : nullptr;
    if (!properties)
        return false;
    bool saved = false;
    const QPointer<QTimer> poll = WhenModalUp<TDlgSectionPicker>([&saved](TDlgSectionPicker& picker) {
        QTreeWidget& tree = picker.SectionTree();
        const QList<QTreeWidgetItem*> found = tree.findItems("AZ 26", Qt::MatchExactly | Qt::MatchRecursive);
        if (found.size() == 1) {
            tree.scrollToItem(found.front());
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(found.front()).center());
            saved = SaveScreen("section-picker.png");
        }
        picker.reject();
    });
    QTest::mouseClick(&properties->SectionButton(), Qt::LeftButton);
    delete poll.data();
    return saved;
}

bool SaveAnchored(TMainForm& window)
{
    // The staged basement has no p-y curves: its graph comes from here.
    return RunAnalysis(window) && SaveDesignCheck(window) && SaveModelViews(window) && SaveGraphs(window) &&
           SaveDataWindows(window) && SaveSectionPicker(window) &&
           SaveModal([&window] { window.Action(Command::DataDesignSettings)->trigger(); }, "design-settings.png");
}

// Opens a copy of the example in a main window of its own and takes its
// pictures.
bool Pictures(const QDir& examples, const char* example, const std::function<bool(TMainForm&)>& take)
{
    QTemporaryDir work;
    const QString project = work.filePath(example);
    if (!QFile::copy(examples.filePath(example), project)) {
        std::fprintf(stderr, "Cannot copy %s\n", example);
        return false;
    }
    // The design settings go with the project.
    const auto designFile = [](const QString& file) {
        return QString::fromStdString(truvex::design::designFileFor(file.toStdString()).string());
    };
    if (QFile::exists(designFile(examples.filePath(example))))
        QFile::copy(designFile(examples.filePath(example)), designFile(project));
    TMainForm window(std::make_unique<QSettings>(work.filePath("settings.ini"), QSettings::IniFormat));
    window.show();
    window.Start({"truvex", project});
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    const bool taken = take(window);
    window.Session().Project().Modified = false;
    window.Session().Project().ClearModified();
    return taken;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: truvex_screenshots OUTDIR EXAMPLES\n");
        return 2;
    }
    outDir = QDir(QString::fromLocal8Bit(argv[1]));
    const QDir examples(QString::fromLocal8Bit(argv[2]));
    if (!outDir.exists() || !examples.exists()) {
        std::fprintf(stderr, "Cannot use %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    const bool saved = Pictures(examples, "basement-three-stages-si.tx5d", SaveStaged) &&
                       Pictures(examples, "anchored-sheet-pile-sand-over-silt-si.tx5d", SaveAnchored);
    return saved ? 0 : 1;
}
