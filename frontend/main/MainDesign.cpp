// The main window's design commands: the wall's section from the section
// library, the design settings of the project and the design check of its
// analysed wall.
#include "MainForm.h"

#include "commands/SectionChoice.h"
#include "main/dialogs/SectionPicker.h"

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
        try {
            design::SectionLibrary joined = sections_;
            joined.add(design::SectionLibrary::read(path));
            sections_ = std::move(joined);
        } catch (const std::exception& error) {
            ShowInformation(QString::fromStdString("The section library could not be read; its sections are not "
                                                   "offered.\n" + std::string(error.what())));
        }
    }
}

// ---- Design Settings ---------------------------------------------------

void TMainForm::ShowDesignSettings() {}

// ---- Design Check ------------------------------------------------------

void TMainForm::ShowDesignCheck() {}

}  // namespace truvex
