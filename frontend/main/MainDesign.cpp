// The main window's design commands: the design settings of the project
// and the design check of its analysed wall.
#include "MainForm.h"

#include "commands/DesignSettingsForm.h"
#include "main/dialogs/DesignSettingsDialog.h"
#include "main/windows/DesignCheckWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace truvex {

// ---- Design Settings ---------------------------------------------------

void TMainForm::ShowDesignSettings()
{
    const design::DesignSettings current = session_.DesignSettings();
    TDlgDesignSettings dialog(current, session_.Project().Units(),
                              [this](QWidget* parent, const QString& text) { showInformation_(parent, text); }, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result())
        return;
    // Settings as they were leave the project unmodified and without a
    // design file of its own.
    if (!DesignSettingsDiffer(current, *dialog.Result()))
        return;
    session_.SetDesignSettings(*dialog.Result());
    ProjectChanged();
}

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
