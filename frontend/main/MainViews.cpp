// The main window's model views: the side view, the 3D view with its tools
// and "Show 3DView" menu, and the deformed-shape dialog.
#include "MainForm.h"

#include "windows/DeformedShapeDialog.h"
#include "windows/SideViewWindow.h"
#include "windows/View3DWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace truvex {

TDlgBlock* TMainForm::View3D() const { return view3D_ ? qobject_cast<TDlgBlock*>(view3D_->widget()) : nullptr; }

void TMainForm::ShowSideView(Command)
{
    if (!sideView_)
        sideView_ = AddChild(new TDlgSideView(session_.Project()));
    mdiArea_->setActiveSubWindow(sideView_);
}

void TMainForm::Show3DView(Command)
{
    if (!view3D_) {
        view3D_ = AddChild(new TDlgBlock(session_.Project(), session_.Graphs().pltDef));
        // Closing the view frees it and hides its menu and tools.
        connect(view3D_, &QObject::destroyed, this, [this] {
            if (deformedShape_)
                deformedShape_->close();
            UpdateStates();
        });
    }
    mdiArea_->setActiveSubWindow(view3D_);
    UpdateStates();
}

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
    if (!deformedShape_) {
        const TSceneOptions& o = view->Options();
        auto* dialog = new TDlgDeformedShape({o.DeformedShape, o.UndeformedModel, o.DeformedFactor});
        connect(dialog, &TDlgDeformedShape::optionsChanged, this, [this](const TDeformedOptions& chosen) {
            if (TDlgBlock* target = View3D()) {
                TSceneOptions options = target->Options();
                options.DeformedShape = chosen.DeformedShape;
                options.UndeformedModel = chosen.UndeformedModel;
                options.DeformedFactor = chosen.Factor;
                target->SetOptions(options);
            }
        });
        deformedShape_ = AddChild(dialog);
        deformedShape_->adjustSize();
    }
    mdiArea_->setActiveSubWindow(deformedShape_);
}

void TMainForm::BuildShow3DMenu()
{
    // The mouse-mode buttons show the view's mode (the rules check one).
    for (Command mode : {Command::ToolPanning, Command::ToolZoomWindow, Command::ToolZooming, Command::ToolRotating})
        Action(mode)->setCheckable(true);
    QMenu* menu = menus_->Menu("Show 3DView");
    for (const TSceneElement& element : SceneElements()) {
        QAction* item = menu->addAction(element.caption);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, flag = element.flag] {
            if (TDlgBlock* view = View3D())
                view->ToggleElement(flag);
        });
        show3DItems_.append(item);
    }
    menu->addSeparator();
    QAction* deformed = menu->addAction("Deformed Shape");
    deformed->setCheckable(true);
    connect(deformed, &QAction::triggered, this, [this] { ShowDeformedShapeDialog(); });
    show3DItems_.append(deformed);
}

void TMainForm::PrepareShow3DMenu()
{
    const TDlgBlock* view = View3D();
    if (!view)
        return;
    const std::vector<TSceneElement>& elements = SceneElements();
    for (std::size_t i = 0; i < elements.size(); ++i)
        show3DItems_[static_cast<qsizetype>(i)]->setChecked(view->Options().*elements[i].flag);
    QAction* deformed = show3DItems_.back();
    deformed->setChecked(view->Options().DeformedShape);
    deformed->setEnabled(Action(Command::ToolDeformedShape)->isEnabled());
}

}  // namespace truvex
