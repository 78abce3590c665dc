// The main window's model views: the side view, the 3D view with its tools
// and "Show 3DView" menu, and the deformed-shape dialog.
#include "MainForm.h"

#include "main/windows/DeformedShapeDialog.h"
#include "main/windows/SideViewWindow.h"
#include "main/windows/View3DWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

namespace truvex {

// Null when the 3D view is not open, because the QPointer clears when the block is destroyed.
TDlgBlock* TMainForm::View3D() const { return view3DBlock_.data(); }

void TMainForm::ShowSideView()
{
    // The QPointer clears when the subwindow is destroyed, so a closed view is built again; an
    // open one is only activated.
    if (!sideView_) {
        auto* view = new TDlgSideView(session_.Project());
        sideView_ = AddChild(view, ChildKind::View);
        // Each activation reads the project again.
        connect(sideView_, &QMdiSubWindow::windowStateChanged, view, [view](Qt::WindowStates, Qt::WindowStates now) {
            // Reacts only when the window becomes active, not to other state changes.
            if (now & Qt::WindowActive)
                view->Activate();
        });
    }
    mdiArea_->setActiveSubWindow(sideView_);
}

void TMainForm::Show3DView()
{
    if (!view3D_) {
        // The block is tracked apart from its subwindow so View3D() can return the view's widget.
        view3DBlock_ = new TDlgBlock(session_.Project(), session_.Graphs().pltDef);
        view3D_ = AddChild(view3DBlock_, ChildKind::View);
        // Closing the view frees it and hides its menu and tools; the states
        // are taken once it is gone.
        connect(view3D_, &QObject::destroyed, this, [this] {
            QTimer::singleShot(0, this, [this] {
                // The deformed-shape dialog edits this view's options, so it is closed along with
                // the view.
                if (deformedShape_)
                    deformedShape_->close();
                UpdateStates();
            });
        });
    }
    mdiArea_->setActiveSubWindow(view3D_);
}

// Does nothing without an open 3D view; commands not listed here are ignored.
void TMainForm::Execute3DTool(Command command)
{
    TDlgBlock* view = View3D();
    if (!view)
        return;
    using C = Command;
    switch (command) {
    case C::ToolPanning: view->SetMouseMode(MouseMode::Panning); break;
    case C::ToolZoomWindow: view->SetMouseMode(MouseMode::ZoomWindow); break;
    case C::ToolZooming: view->SetMouseMode(MouseMode::Zooming); break;
    case C::ToolRotating: view->SetMouseMode(MouseMode::Rotating); break;
    case C::ToolZoomIn: view->ZoomIn(); break;
    case C::ToolZoomOut: view->ZoomOut(); break;
    case C::ToolRestartView: view->RestartViewButtonClick(); break;
    case C::ToolDeformedShape: ShowDeformedShapeDialog(); break;
    default: break;
    }
}

void TMainForm::ShowDeformedShapeDialog()
{
    TDlgBlock* view = View3D();
    if (!view)
        return;
    // The dialog takes the view's options only when it is made; an open dialog that is shown again
    // keeps its own values.
    if (!deformedShape_) {
        const TSceneOptions& o = view->Options();
        auto* dialog = new TDlgDeformedShape({o.DeformedShape, o.UndeformedModel, o.DeformedFactor});
        // Each change reads the view's full options again and replaces only the three
        // deformed-shape fields; nothing happens if no view is open at that moment.
        connect(dialog, &TDlgDeformedShape::optionsChanged, this, [this](const TDeformedOptions& chosen) {
            if (TDlgBlock* target = View3D()) {
                TSceneOptions options = target->Options();
                options.DeformedShape = chosen.DeformedShape;
                options.UndeformedModel = chosen.UndeformedModel;
                options.DeformedFactor = chosen.Factor;
                target->SetOptions(options);
            }
        });
        deformedShape_ = AddChild(dialog, ChildKind::Dialog);
    }
    mdiArea_->setActiveSubWindow(deformedShape_);
}

void TMainForm::BuildShow3DMenu()
{
    // The mouse-mode buttons show the view's mode (the rules check one).
    for (Command mode : MouseModeCommands)
        Action(mode)->setCheckable(true);
    // Relies on a top-level menu with exactly this title.
    QMenu* menu = menus_->Menu("Show 3DView");
    for (const TSceneElement& element : SceneElements()) {
        QAction* item = menu->addAction(element.caption);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, flag = element.flag] {
            if (TDlgBlock* view = View3D())
                view->ToggleElement(flag);
        });
        // Items are stored in SceneElements() order, and PrepareShow3DMenu relies on that order
        // when it indexes by position.
        show3DItems_.append(item);
    }
    menu->addSeparator();
    QAction* deformed = menu->addAction("Deformed Shape");
    deformed->setCheckable(true);
    connect(deformed, &QAction::triggered, this, [this] { ShowDeformedShapeDialog(); });
    show3DItems_.append(deformed);
}

// Without a view the items keep their last checked states.
void TMainForm::PrepareShow3DMenu()
{
    const TDlgBlock* view = View3D();
    if (!view)
        return;
    const std::vector<TSceneElement>& elements = SceneElements();
    // Item i is checked from element i's flag, a pointer to a member of the view's current
    // options.
    for (std::size_t i = 0; i < elements.size(); ++i)
        show3DItems_[static_cast<qsizetype>(i)]->setChecked(view->Options().*elements[i].flag);
    QAction* deformed = show3DItems_.back();
    deformed->setChecked(view->Options().DeformedShape);
    // The menu item follows the tool button's enabled state, which ApplyStates sets.
    deformed->setEnabled(Action(Command::ToolDeformedShape)->isEnabled());
}

}  // namespace truvex
