// The main window's design commands: the wall's section from the section
// library, the design settings of the project and the design check of its
// analysed wall.
#include "MainForm.h"

#include "commands/DesignSettingsForm.h"
#include "commands/SectionChoice.h"
#include "main/dialogs/DesignSettingsDialog.h"
#include "main/dialogs/SectionPicker.h"
#include "main/windows/DesignCheckWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace truvex {

// ---- Section picker ----------------------------------------------------

void TMainForm::PickSection()
{
    const TProgramData& project = session_.Project();
    TDlgSectionPicker picker(sections_, {project.Units(), static_cast<double>(project.ActiveWidth)},
                             InitialSectionChoice(session_, sections_), showInformation_, this);
    const bool chosen = picker.exec() == QDialog::Accepted;
    // A library added is kept even when no section is taken from it.
    for (const TAddedLibrary& added : picker.AddedLibraries()) {
        sections_.add(added.Library);
        settings_.SectionLibraryPaths.push_back(added.Path);
    }
    if (!picker.AddedLibraries().empty())
        WriteSettings(*store_, settings_);
    if (!chosen)
        return;
    const std::string refused = ApplySectionChoice(session_, sections_, picker.Choice());
    if (!refused.empty()) {
        ShowInformation(QString::fromStdString(refused));
        return;
    }
    // Wall Properties and an open Wall Stiffness window show the new EI.
    ShowUnitsInChildren();
    if (const std::string note = StagedStiffnessNote(session_); !note.empty())
        ShowInformation(QString::fromStdString(note));
}

void TMainForm::LoadUserSections()
{
    sections_ = design::SectionLibrary::builtIn();
    for (const std::string& path : settings_.SectionLibraryPaths) {
        // A library refused adds none of its sections.
        try {
            sections_.add(design::SectionLibrary::read(path));
        } catch (const std::exception& error) {
            ShowInformation(QString::fromStdString("The section library could not be read; its sections are not "
                                                   "offered.\n" + std::string(error.what())));
        }
    }
}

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
