// The main window's design commands: the design settings of the project
// and the design check of its analysed wall.
#include "MainForm.h"

#include "commands/DesignSettingsForm.h"
#include "main/dialogs/DesignSettingsDialog.h"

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

void TMainForm::ShowDesignCheck() {}

}  // namespace truvex
