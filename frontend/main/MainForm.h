// TMainForm: the program's frame around the child windows. It wires the
// menus and tool bar to the File commands, the project options and the
// windows; the rules it follows live in the rules library.
#pragma once

#include "commands/FileCommands.h"
#include "commands/Settings.h"
#include "graphs/PlotWindows.h"
#include "main/windows/TableWindows.h"
#include "MainMenus.h"
#include "run/AnalysisRun.h"
#include "session/ProjectSession.h"
#include "truvex/design/section_library.h"
#include "widgets/ChildPlacement.h"
#include "widgets/InfoBox.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QSettings;

namespace truvex {

class TDlgBlock;
class TDlgControlOptions;

class TMainForm : public QMainWindow, private TFileDialogs {
    Q_OBJECT
public:
    // The settings store is the user's at the program's key, or another one
    // (tests use a temporary folder).
    explicit TMainForm(std::unique_ptr<QSettings> store, QWidget* parent = nullptr);
    ~TMainForm() override;

    // After the first showing: reads the settings and opens the project
    // named by the first argument, if any.
    void Start(const QStringList& arguments);

    ProjectSession& Session() { return session_; }
    QAction* Action(Command command) const { return menus_->Action(command); }
    TMainMenus& Menus() const { return *menus_; }
    QMdiArea& MdiArea() const { return *mdiArea_; }
    const TProgramSettings& Settings() const { return settings_; }
    // The sections the picker offers and the design checks: the built-in
    // library with the user's own added.
    const design::SectionLibrary& Sections() const { return sections_; }
    QString StatusText() const;
    // Where information boxes go (tests capture them instead of blocking).
    void SetInformationHandler(InformationHandler handler) { showInformation_ = std::move(handler); }

signals:
    // The unit system changed: open dialogs read the project again.
    void unitsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The work area's resizing keeps the children within reach.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // TFileDialogs
    SaveAnswer AskSaveChanges() override;
    std::optional<TOpenChoice> ChooseFileToOpen() override;
    std::optional<std::string> ChooseFileToSave(const std::string& preset, const QString& title) override;
    void ShowInformation(const QString& text) override;
    void CloseChildWindows() override;
    void ProjectChanged() override;

    TProjectEvents WindowEvents();
    // Every command goes through here: the active child's pending entry is
    // committed first, and while it is invalid the command does not run; an
    // error the command raises is shown and ends it.
    void Guarded(const std::function<void()>& command);
    void Execute(Command command);
    void ExecuteOption(Command command);
    void ExecuteWindowCommand(Command command);
    // The states of the menu items and tool buttons for the project as it is.
    TCommandStates CommandStates() const;
    void UpdateStates();
    void PrepareMenu(QMenu* menu);
    // False when the active child's pending entry is invalid (its message shown).
    bool CommitActiveChild();
    void SubWindowActivated(QMdiSubWindow* window);
    void ShowUnitsInChildren();

    TRunCallbacks RunCallbacks();
    void RunAnalysis();

    void OpenInEditor(const std::string& fileName);
    void OpenHelpDocument(Command command);
    void ShowAbout();
    void ShowControlOptions();
    // The graph of a Graphics command in its window.
    void ShowGraph(Command command);
    QMdiSubWindow* AddChild(QWidget* child, ChildKind kind);
    void ArrangeIcons();

    // One instance of each model dialog, made active again when open.
    void ShowModelDialog(Command command);
    void ShowTableWindow(const char* table);
    // Modal from the menu; from the tool button a window that stays open.
    void ShowStagedConstructionDialog(bool modal);
    void SetStageCount(int count);
    void SwitchStage(int stage);
    // The model views (MainViews.cpp).
    void ShowSideView();
    void Show3DView();
    void Execute3DTool(Command command);
    void ShowDeformedShapeDialog();
    void BuildShow3DMenu();
    void PrepareShow3DMenu();
    TDlgBlock* View3D() const;
    // "Export Plots To Excel": the chosen graphs to a workbook, then offered
    // to the desktop's default application.
    void ExportPlots();
    // The design (MainDesign.cpp): the section picker of Wall Properties,
    // the user's section libraries read at start, the settings dialog and
    // the design check window.
    void PickSection();
    void LoadUserSections();
    void ShowDesignSettings();
    void ShowDesignCheck();

    InformationHandler showInformation_ = truvex::ShowInformation;
    std::unique_ptr<QSettings> store_;
    TProgramSettings settings_;
    QMdiArea* mdiArea_;
    QLabel* status_;
    TMainMenus* menus_;
    QPointer<QMdiSubWindow> activeChild_;
    QPointer<QMdiSubWindow> controlOptions_;
    TPlotWindows plotWindows_;
    QPointer<QMdiSubWindow> sideView_;
    QPointer<QMdiSubWindow> view3D_;
    QPointer<TDlgBlock> view3DBlock_;
    QPointer<QMdiSubWindow> deformedShape_;
    QPointer<QMdiSubWindow> designCheck_;
    QList<QAction*> show3DItems_;  // the elements, then Deformed Shape
    std::map<Command, QPointer<QMdiSubWindow>> modelDialogs_;
    design::SectionLibrary sections_ = design::SectionLibrary::builtIn();
    // The session calls back into the window while it is made: every member
    // it reaches comes before it.
    ProjectSession session_;
    TFileCommands files_;
    TAnalysisRun run_;
    TTableWindows tableWindows_;
};

}  // namespace truvex
