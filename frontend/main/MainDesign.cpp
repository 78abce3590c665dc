// The main window's design commands: the design settings of the project
// and the design check of its analysed wall.
#include "MainForm.h"

#include "main/windows/DesignCheckWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace truvex {

// ---- Design Settings ---------------------------------------------------

void TMainForm::ShowDesignSettings() {}

// ---- Design Check ------------------------------------------------------

void TMainForm::ShowDesignCheck()
{
    // One window, designed again when it is shown for another run's file or
    // other settings.
    if (!designCheck_) {
        auto* window = new TDesignCheckWindow(
            [this] { return TDesignInput{session_.Project().FileName, session_.DesignSettings()}; }, sections_);
        designCheck_ = AddChild(window, ChildKind::View);
    } else if (auto* window = qobject_cast<TDesignCheckWindow*>(designCheck_->widget())) {
        window->Refresh();
    }
    mdiArea_->setActiveSubWindow(designCheck_);
}

}  // namespace truvex
