// The section picker: a modal dialog that lists a section library by range,
// filters it by name, shows the chosen section's properties in the
// project's units with its steel grade and, for soldier piles, the pile
// spacing and the stiffness they give the wall. It returns the choice and
// the user libraries added while it was open; it does not touch the
// project.
#pragma once

#include "commands/SectionChoice.h"
#include "widgets/InfoBox.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace truvex {

class TDataEdit;

// The wall the picker works for: its unit code and width Wa (working length).
struct TPickerWall {
    int Units = 0;
    double ActiveWidth = 0;
};

// A user library added from the picker, with its file.
struct TAddedLibrary {
    std::string Path;
    design::SectionLibrary Library;
};

class TDlgSectionPicker : public QDialog {
    Q_OBJECT
public:
    TDlgSectionPicker(design::SectionLibrary library, TPickerWall wall, const TSectionChoice& initial,
                      InformationHandler showInformation, QWidget* parent = nullptr);

    // The section, grade and spacing shown; Section empty when none is chosen.
    TSectionChoice Choice() const;
    const std::vector<TAddedLibrary>& AddedLibraries() const { return added_; }

    QLineEdit& SearchField() const { return *search_; }
    QTreeWidget& SectionTree() const { return *tree_; }
    QTableWidget& PropertyTable() const { return *properties_; }
    QComboBox& GradeBox() const { return *grade_; }
    TDataEdit& SpacingField() const { return *spacing_; }
    QLabel& RigidityLabel() const { return *rigidity_; }
    QPushButton& AddLibraryButton() const { return *addLibrary_; }
    QPushButton& OkButton() const { return *ok_; }

private:
    // The tree again for the search text, the chosen section kept when it
    // still matches.
    void FillTree();
    // The properties, the spacing row and the stiffness of the chosen section.
    void ShowChoice();
    void ShowRigidity();
    void AddLibrary();
    std::string SelectedSection() const;

    design::SectionLibrary library_;
    TPickerWall wall_;
    InformationHandler showInformation_;
    std::vector<TAddedLibrary> added_;
    std::string chosen_;

    QLineEdit* search_;
    QTreeWidget* tree_;
    QTableWidget* properties_;
    QComboBox* grade_;
    QLabel* spacingLabel_;
    TDataEdit* spacing_;
    QLabel* spacingUnit_;
    QLabel* rigidity_;
    QPushButton* addLibrary_;
    QPushButton* ok_;
};

}  // namespace truvex
