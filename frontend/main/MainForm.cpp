/*
 * Implements the main window: an MDI area holding model dialogs, table windows, graph windows and
 * views, plus a status line and menus. Menu commands pass through Guarded, which commits the
 * active child's pending entries, runs the command, shows any exception as a message and refreshes
 * the command states. Execute sends each command to a file action, dialog, table window, graph or
 * view, and ExecuteOption changes project options directly. The session, file, run and
 * table-window handlers reach this window only through callbacks, and children hear of activation,
 * unit changes and stage changes through TChildWindow.
 */
#include "MainForm.h"

#include "ChildWindow.h"
#include "commands/Desktop.h"
#include "commands/FileRules.h"
#include "commands/ProjectOptions.h"
#include "commands/ProjectState.h"
#include "commands/SectionChoice.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookLayout.h"
#include "main/dialogs/ControlOptions.h"
#include "main/dialogs/ExportDlg.h"
#include "main/dialogs/ModelDialogSet.h"
#include "main/dialogs/StageDialog.h"
#include "main/windows/View3DWindow.h"
#include "widgets/ChildFrames.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

namespace truvex {

namespace {

// Settings key under which the window geometry is saved on close and restored in Start.
constexpr const char* GeometryValue = "Window Geometry";

}  // namespace

// The constructor only builds widgets and connections. Start later loads the settings, section
// libraries, saved geometry and any file named on the command line.
TMainForm::TMainForm(std::unique_ptr<QSettings> store, QWidget* parent)
    : QMainWindow(parent),
      store_(std::move(store)),
      mdiArea_(new QMdiArea(this)),
      status_(new QLabel(this)),
      menus_(new TMainMenus(*this)),
      plotWindows_(mdiArea_),
      session_(WindowEvents()),
      files_(session_, settings_, *store_, *this),
      run_(session_, RunCallbacks()),
      tableWindows_(
          *mdiArea_, [this](const QString& file) { OpenInEditor(file.toStdString()); },
          [this](QWidget* parent, const QString& text) { showInformation_(parent, text); })
{
    setWindowIcon(QIcon(":/icons/truvex.svg"));
    setCentralWidget(mdiArea_);
    // Children that lie beyond the work area can be scrolled to.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport is watched so that eventFilter can act on every resize.
    mdiArea_->viewport()->installEventFilter(this);
    // A dialog made active keeps its size beside a maximised window.
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    statusBar()->addWidget(status_, 1);
    setAcceptDrops(true);
    resize(1024, 720);

    // Menu commands and recent-file picks go through Guarded, so an invalid pending entry stops
    // them and their exceptions become messages.
    connect(menus_, &TMainMenus::commandTriggered, this, [this](Command command) {
        Guarded([this, command] { Execute(command); });
    });
    connect(menus_, &TMainMenus::recentFileTriggered, this,
            [this](int index) { Guarded([this, index] { files_.OpenRecent(index); }); });
    connect(menus_, &TMainMenus::menuAboutToShow, this, &TMainForm::PrepareMenu);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::SubWindowActivated);
    connect(this, &TMainForm::unitsChanged, this, &TMainForm::ShowUnitsInChildren);
    BuildShow3DMenu();
    // Title, status and command states are set for the session as constructed, before Start runs.
    ProjectChanged();
}

TMainForm::~TMainForm()
{
    // The child windows are deleted after the members, by the base class;
    // the area must not report their activation to a half-destroyed window.
    disconnect(mdiArea_, nullptr, this, nullptr);
    // Child windows read the session: they go while it still exists.
    qDeleteAll(mdiArea_->subWindowList());
}

TProjectEvents TMainForm::WindowEvents()
{
    TProjectEvents events;
    // Unit changes reach the children through the unitsChanged signal, which is connected to
    // ShowUnitsInChildren.
    events.CloseChildWindows = [this] { CloseChildWindows(); };
    events.UnitsChanged = [this] { emit unitsChanged(); };
    events.ShowStatus = [this](const std::string& text) { status_->setText(QString::fromStdString(text)); };
    events.AskYesNo = [this](const std::string& question) {
        // Only a Yes answer returns true; any other way of closing the box returns false.
        return QMessageBox::question(this, ProgramName, QString::fromStdString(question)) == QMessageBox::Yes;
    };
    return events;
}

void TMainForm::Start(const QStringList& arguments)
{
    // Settings are read first, because LoadUserSections takes the library paths from them.
    ReadSettings(*store_, settings_);
    LoadUserSections();
    restoreGeometry(store_->value(GeometryValue).toByteArray());
    Guarded([this, &arguments] {
        // The first argument is the program itself; a second one names a file to open at start,
        // and any further ones are ignored.
        if (arguments.size() > 1)
            files_.OpenAtStart(arguments.at(1).toStdString());
        ProjectChanged();
    });
}

QString TMainForm::StatusText() const { return status_->text(); }

// ---- Commands ----------------------------------------------------------

void TMainForm::Guarded(const std::function<void()>& command)
{
    // A tool button or a shortcut leaves the focus where the user typed: the
    // entry there is part of the project the command works on.
    if (!CommitActiveChild())
        return;
    // An exception is shown as a message and the states are refreshed anyway; a refused commit
    // skips the command and the refresh.
    try {
        command();
    } catch (const std::exception& error) {
        ShowInformation(QString::fromLocal8Bit(error.what()));
    }
    UpdateStates();
}

void TMainForm::Execute(Command command)
{
    // Several commands share one target; DataSoilLayers, ToolSoilLayers and DataSoilShortTerm all
    // show the NewSoil table.
    TProgramData& project = session_.Project();
    using C = Command;
    switch (command) {
    case C::FileNew: files_.New(); break;
    case C::FileOpen: files_.Open(); break;
    case C::FileSave: files_.Save(); break;
    case C::FileSaveAs: files_.SaveAs(); break;
    case C::FileExit: close(); break;

    case C::DataTitle: ShowModelDialog(command); break;
    case C::DataWallProperties: ShowModelDialog(command); break;
    case C::DataWallConfiguration: ShowModelDialog(command); break;
    case C::DataSoilLayers:
    case C::ToolSoilLayers:
    case C::DataSoilShortTerm: ShowTableWindow("NewSoil"); break;
    case C::DataSoilLongTerm: ShowTableWindow("LongSoil"); break;
    case C::DataDistPressure:
    case C::DataDistShortTerm: ShowTableWindow("DistLoad"); break;
    case C::DataDistLongTerm: ShowTableWindow("LongDist"); break;
    case C::DataSurcharge: ShowModelDialog(command); break;
    case C::DataConcentratedLoads: ShowModelDialog(command); break;
    case C::DataTiebacks: ShowModelDialog(command); break;
    case C::DataRestraints: ShowTableWindow("SoilLayer"); break;
    case C::DataPYModification: ShowTableWindow("PYMod"); break;
    case C::DataExternalPY: ShowTableWindow("PYCurves2"); break;
    case C::DataSprings: ShowModelDialog(command); break;
    case C::DataMomentEI: ShowTableWindow("MEICurves2"); break;
    case C::DataDesignSettings: ShowDesignSettings(); break;

    case C::StagedConstruction: ShowStagedConstructionDialog(true); break;
    case C::ToolStageOption: ShowStagedConstructionDialog(false); break;
    case C::TextEditorOption: ShowControlOptions(); break;
    case C::StageUpdate: project.UpdateCurrentStage(); break;
    case C::StageCopyPrevious: project.CopyPreviousStage(); break;

    case C::RunAnalysis: RunAnalysis(); break;
    case C::DesignCheck: ShowDesignCheck(); break;
    case C::EditInput: OpenInEditor(project.FileName); break;
    case C::EditRunNotes: OpenInEditor(SiblingFile(project.FileName, RunNotesExtension)); break;
    case C::EditOutput:
    case C::ToolViewOutput: OpenInEditor(SiblingFile(project.FileName, ReportExtension)); break;
    case C::ViewWallGeometry:
    case C::ToolSoilProfile: ShowSideView(); break;
    case C::View3D: Show3DView(); break;
    case C::ToolPanning:
    case C::ToolZoomWindow:
    case C::ToolZooming:
    case C::ToolRotating:
    case C::ToolZoomIn:
    case C::ToolZoomOut:
    case C::ToolRestartView:
    case C::ToolDeformedShape: Execute3DTool(command); break;
    case C::GraphPY:
    case C::GraphDeflection:
    case C::GraphMoment:
    case C::GraphShear:
    case C::GraphReaction:
    case C::GraphDMS:
    case C::GraphPressure:
    case C::GraphPressureCombined: ShowGraph(command); break;
    case C::ExportPlots: ExportPlots(); break;

    case C::HelpContents:
    case C::HelpUsersManual:
    case C::HelpTechnicalManual: OpenHelpDocument(command); break;
    case C::HelpAbout: ShowAbout(); break;
    // The update page is opened first, and whether that succeeded decides the message shown.
    case C::HelpCheckUpdates: ShowInformation(UpdateCheckMessage(QDesktopServices::openUrl(QUrl(UpdatePage)))); break;

    case C::WindowCascade:
    case C::WindowArrangeIcons: ExecuteWindowCommand(command); break;
    // Commands not listed here, such as unit, earth-pressure, switch and stage commands, go to
    // ExecuteOption.
    default: ExecuteOption(command); break;
    }
}

void TMainForm::ExecuteOption(Command command)
{
    TProgramData& project = session_.Project();
    using C = Command;
    // Commands are compared as ranges, so each group's values must stay contiguous in Command; a
    // command that falls in no range does nothing.
    if (command >= C::UnitsEnglish && command <= C::UnitsOther)
        SetUnitSystem(project, UnitSystemOf(command));
    else if (command >= C::EarthPressureUser && command <= C::EarthPressureTrapezoidal)
        SetEarthPressureChoice(project, EarthPressureChoiceOf(command));
    else if (command == C::GeneratePYCurves)
        ToggleGeneratePYCurves(project);
    else if (IsApplySwitch(command))
        ToggleApplySwitch(project, command);
    else if (command == C::LongTermAnalysis)
        ToggleLongTermAnalysis(project);
    else if (command >= C::Stage1 && command <= C::Stage5)
        SwitchStage(static_cast<int>(command) - static_cast<int>(C::Stage1) + 1);
}

void TMainForm::ExecuteWindowCommand(Command command)
{
    if (command == Command::WindowCascade)
        mdiArea_->cascadeSubWindows();
    else
        ArrangeIcons();
}

void TMainForm::ArrangeIcons()
{
    // Minimized children line up along the bottom edge, left to right.
    int x = 0;
    // Each minimised child gets its bottom edge on the viewport's bottom and its left edge after
    // the previous one; with two icons 160 wide, the second lands at x 160. Other children are not
    // moved.
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (!child->isMinimized())
            continue;
        const QSize size = child->size();
        child->move(x, mdiArea_->viewport()->height() - size.height());
        x += size.width();
    }
}

// ---- Run Analysis ------------------------------------------------------

namespace {

// The run's messages break their lines with CR.
QString MessageText(const std::string& text)
{
    // A CR LF pair becomes two line breaks.
    return QString::fromStdString(text).replace('\r', '\n');
}

}  // namespace

TRunCallbacks TMainForm::RunCallbacks()
{
    // The run handler reaches the window only through these callbacks; Save is handed to the file
    // handler.
    return {
        .Save = [this] { return files_.Save(); },
        .ShowWarning =
            [this](const std::string& text) {
                QMessageBox::warning(this, QStringLiteral("Warning"), MessageText(text), QMessageBox::Ok);
            },
        .ShowInformation = [this](const std::string& text) { ShowInformation(MessageText(text)); },
        .SetWaitCursor =
            [](bool on) {
                // Override cursors stack, so each call with true needs one call with false to undo
                // it.
                if (on)
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                else
                    QApplication::restoreOverrideCursor();
            },
        .SetResultsLoaded = [this](bool loaded) { files_.SetResultsLoaded(loaded); },
        .CloseChildWindows = [this] { CloseChildWindows(); },
        .RefreshToolBar = [this] { UpdateStates(); },
    };
}

void TMainForm::RunAnalysis()
{
    // The engine library lies beside the program; no licensee is recorded,
    // so the identification lines stay empty.
    run_.Run({QCoreApplication::applicationDirPath().toStdString(), {}});
}

// ---- States ------------------------------------------------------------

TCommandStates TMainForm::CommandStates() const
{
    // The state is rebuilt from the session each time, and an open 3D view adds its mouse mode to
    // it.
    TProjectState state = ProjectStateOf(session_, files_.ResultsLoaded(), View3D() != nullptr);
    if (const TDlgBlock* view = View3D())
        state.View3DMouseMode = static_cast<int>(view->MouseModeOf());
    return EvaluateCommands(state);
}

void TMainForm::UpdateStates() { menus_->ApplyStates(CommandStates()); }

void TMainForm::PrepareMenu(QMenu* menu)
{
    // An invalid pending entry keeps the user in it: the menu does not open.
    if (!CommitActiveChild()) {
        // The close is queued, so the menu closes once its opening has finished.
        QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        return;
    }
    // Menus are matched by their titles, mnemonics included, and each is filled just before it
    // opens.
    if (menu == menus_->Menu("&Options"))
        PrepareOptions(session_.Project());
    if (menu == menus_->Menu("&File"))
        menus_->ShowRecentFiles(settings_.RecentFiles, QDir::currentPath().toStdString());
    if (menu == menus_->Menu("&Window"))
        menus_->ShowWindowList(*mdiArea_);
    if (menu == menus_->Menu("Show 3DView"))
        PrepareShow3DMenu();
    UpdateStates();
}

void TMainForm::ProjectChanged()
{
    const TProgramData& project = session_.Project();
    setWindowTitle(WindowTitle(project.FileName));
    status_->setText(StageStatusText(project.StageCount, project.CurrentStage));
    UpdateStates();
}

// ---- Child windows -----------------------------------------------------

bool TMainForm::CommitActiveChild()
{
    // With no active child, or one that is not a TChildWindow, there is nothing to commit and the
    // caller goes on.
    if (activeChild_)
        if (auto* child = dynamic_cast<TChildWindow*>(activeChild_->widget()))
            return child->CommitEntries();
    return true;
}

void TMainForm::SubWindowActivated(QMdiSubWindow* window)
{
    // The child losing the focus writes its entries back first.
    if (window == activeChild_)
        return;
    // The result is ignored: an invalid entry in the old child does not stop the new one from
    // becoming active.
    CommitActiveChild();
    activeChild_ = window;
    // The newly active child reads the project again, so it shows changes made through other
    // windows.
    if (window)
        if (auto* child = dynamic_cast<TChildWindow*>(window->widget()))
            child->LoadEntries();
}

void TMainForm::ShowUnitsInChildren()
{
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (auto* child = dynamic_cast<TChildWindow*>(window->widget()))
            child->UnitsChanged();
}

void TMainForm::CloseChildWindows()
{
    // Entries are written first. activeChild_ is cleared before the windows close, so the
    // activation changes during closing find no child to commit.
    CommitActiveChild();
    activeChild_ = nullptr;
    mdiArea_->closeAllSubWindows();
}

QMdiSubWindow* TMainForm::AddChild(QWidget* child, ChildKind kind)
{
    // The new sub-window is shown explicitly after AddChildFrame has wrapped the widget.
    QMdiSubWindow* window = AddChildFrame(*mdiArea_, child, kind);
    window->show();
    return window;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdiArea_->viewport() && event->type() == QEvent::Resize)
        KeepChildrenReachable(*mdiArea_);
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ShowTableWindow(const char* table) { tableWindows_.Show(session_.Project().Table(table)); }

void TMainForm::ShowModelDialog(Command command)
{
    // One dialog per command, held in a QPointer slot that reads null once its sub-window is
    // deleted; the next call then builds the dialog again.
    QPointer<QMdiSubWindow>& open = modelDialogs_[command];
    if (!open) {
        TProgramData& project = session_.Project();
        // The links capture the project by reference, so the dialog relies on that project object
        // for as long as it lives. PickSection goes through Guarded like a menu command.
        TDialogLinks links{
            .Units = [&project] { return project.Units(); },
            .SetModified = [&project] { project.Modified = true; },
            .OpenTable = [this](const char* table) { ShowTableWindow(table); },
            .CloseTable = [&project](const char* table) { project.Table(table).CloseWindow(); },
            .ShowInformation = [this](QWidget* parent, const QString& text) { showInformation_(parent, text); },
            .PickSection = [this] { Guarded([this] { PickSection(); }); },
            .SectionSummary = [this] { return SectionSummary(session_); },
        };
        TModelDialog* dialog = CreateModelDialog(command, project, std::move(links));
        // Filled before it is sized: its fields take the room they need.
        dialog->LoadEntries();
        open = AddChild(dialog, ChildKind::Dialog);
    }
    mdiArea_->setActiveSubWindow(open);
}

void TMainForm::ShowStagedConstructionDialog(bool modal)
{
    auto* dialog = new TDlgStage(session_.Project().StageCount,
                                 [this](QWidget* parent, const QString& text) { showInformation_(parent, text); }, this);
    // The dialog deletes itself on close. An accepted count is read when accepted fires and
    // applied through Guarded.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { Guarded([this, count = dialog->StageCount()] { SetStageCount(count); }); });
    // The Staged Construction command opens it modal; the stage tool option opens it modeless.
    if (modal)
        dialog->exec();
    else
        dialog->show();
}

void TMainForm::SwitchStage(int stage)
{
    // The windows show the tables of one stage: they go with it.
    if (stage != session_.Project().CurrentStage)
        CloseChildWindows();
    session_.Project().SwitchStage(stage);
}

void TMainForm::SetStageCount(int count)
{
    // The children close, committing their entries first, before the stage count changes.
    CloseChildWindows();
    session_.Project().SetStageCount(count);
    ProjectChanged();
}

void TMainForm::ShowControlOptions()
{
    // There is one Control Options dialog at a time. Its editor path goes straight into the
    // settings, which are written on close.
    if (!controlOptions_) {
        auto* dialog = new TDlgControlOptions(QString::fromStdString(settings_.EditorPath));
        connect(dialog, &TDlgControlOptions::editorPathChanged, this,
                [this](const QString& path) { settings_.EditorPath = path.toStdString(); });
        controlOptions_ = AddChild(dialog, ChildKind::Dialog);
    }
    mdiArea_->setActiveSubWindow(controlOptions_);
}

void TMainForm::ShowGraph(Command command)
{
    TResultGraphs& graphs = session_.Graphs();
    TGraphPlot* graph = nullptr;
    switch (command) {
    case Command::GraphPY: graph = &graphs.pltPY; break;
    case Command::GraphDeflection: graph = &graphs.pltDef; break;
    case Command::GraphMoment: graph = &graphs.pltMom; break;
    case Command::GraphShear: graph = &graphs.pltShear; break;
    case Command::GraphReaction: graph = &graphs.pltSoil; break;
    case Command::GraphDMS: graph = &graphs.pltDMS; break;
    case Command::GraphPressure: graph = &graphs.pltLD; break;
    case Command::GraphPressureCombined: graph = &graphs.PltCombine; break;
    // A command that names no graph returns without showing anything.
    default: return;
    }
    // A graph that cannot be scaled gets no window; ShowPlot returns null and nothing more
    // happens.
    plotWindows_.ShowPlot(*graph);
}

void TMainForm::ExportPlots()
{
    // The list comes from the graphs and the current command states; cancelling it ends the
    // command before the file dialog opens.
    const auto entries = TDlgExport::Choose(ExportListEntries(session_.Graphs(), CommandStates()), this);
    if (!entries)
        return;
    QFileDialog dialog(this, "Export to Excel");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({"Excel Workbook (*.xlsx)"});
    dialog.setDefaultSuffix("xlsx");
    // The proposed workbook name is derived from the project file name.
    dialog.selectFile(QString::fromStdString(DefaultWorkbookName(session_.Project().FileName)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().front();
    ExportWorkbook(CheckedGraphs(session_.Graphs(), *entries), file.toStdString());
    // The workbook is opened with the program registered for it; only when that fails is a
    // completion message with the path shown.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        ShowInformation("Export to Excel Completed\n" + file);
}

// ---- Files and documents -----------------------------------------------

void TMainForm::OpenInEditor(const std::string& fileName)
{
    // The editor path from Control Options is used; if the editor cannot start, the fixed editor
    // message is shown.
    if (!StartTextEditor(settings_.EditorPath, fileName))
        ShowInformation(EditorErrorMessage);
}

void TMainForm::OpenHelpDocument(Command command)
{
    const QString path = HelpDocumentPath(command, QCoreApplication::applicationDirPath());
    // A help document missing from the program folder is reported with its path instead of being
    // opened.
    if (!QFileInfo(path).isFile())
        ShowInformation(MissingDocumentMessage(path));
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TMainForm::ShowAbout()
{
    QMessageBox::about(this, "About TRUVEX",
                       QString(ProgramName) + "\n\nAnalysis of flexible retaining walls: sheet-pile, "
                                              "soldier-pile and anchored walls under lateral earth loading.");
}

SaveAnswer TMainForm::AskSaveChanges()
{
    switch (QMessageBox::question(this, ProgramName, "Do you want to save any changes?",
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return SaveAnswer::Yes;
    case QMessageBox::No: return SaveAnswer::No;
    // Cancel, and any other way of closing the box, counts as Cancel.
    default: return SaveAnswer::Cancel;
    }
}

std::optional<TOpenChoice> TMainForm::ChooseFileToOpen()
{
    QFileDialog dialog(this, "Open");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(OpenFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The filter's position is returned with the file, telling the caller which file type was
    // picked.
    return TOpenChoice{dialog.selectedFiles().front().toStdString(), OpenFilterPosition(dialog.selectedNameFilter())};
}

std::optional<std::string> TMainForm::ChooseFileToSave(const std::string& preset, const QString& title)
{
    QFileDialog dialog(this, title, QString::fromStdString(preset));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(SaveFilters());
    dialog.setDefaultSuffix(SaveDefaultSuffix);
    // The preset serves both as the dialog's starting directory and as the selected file.
    dialog.selectFile(QString::fromStdString(preset));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

void TMainForm::ShowInformation(const QString& text) { showInformation_(this, text); }

// ---- Window events -----------------------------------------------------

void TMainForm::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    // mayClose stays false when Guarded skips or the command throws, so an invalid pending entry
    // or an error keeps the window open.
    Guarded([this, &mayClose] { mayClose = files_.MayClose(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Geometry and settings are written only once closing goes ahead; then the children close with
    // their entries committed.
    store_->setValue(GeometryValue, saveGeometry());
    WriteSettings(*store_, settings_);
    CloseChildWindows();
    event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag whose first URL is a local file is accepted.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    // dragEnterEvent accepted only drags whose first URL is a local file, so that URL names the
    // file to open; any other dropped files are ignored.
    const QString fileName = event->mimeData()->urls().front().toLocalFile();
    event->acceptProposedAction();
    Guarded([this, &fileName] { files_.OpenDropped(fileName.toStdString()); });
}

}  // namespace truvex
