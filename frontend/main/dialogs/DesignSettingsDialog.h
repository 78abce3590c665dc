// "Design Settings": how the project's wall is designed and checked. The
// dialog edits a copy of the settings and returns the new ones; the main
// window stores them in the project.
#pragma once

#include "commands/DesignSettingsForm.h"
#include "widgets/InfoBox.h"

#include <QDialog>

#include <map>
#include <optional>
#include <string>

class QComboBox;
class QLabel;

namespace truvex {

class TDataEdit;

class TDlgDesignSettings : public QDialog {
    Q_OBJECT
public:
    // `unitSystem`: the project's (1 English, 2 SI, 3 other units).
    TDlgDesignSettings(const design::DesignSettings& settings, int unitSystem, InformationHandler showInformation,
                       QWidget* parent = nullptr);

    // After OK: the settings the dialog shows.
    const std::optional<design::DesignSettings>& Result() const { return result_; }

    // A drop-down or field by its setting's name in the design file.
    QComboBox& Choice(const std::string& name) const { return *choices_.at(name); }
    TDataEdit& Field(const std::string& name) const { return *fields_.at(name); }
    QLabel& SectionNote() const { return *sectionNote_; }

public slots:
    void accept() override;

private:
    QWidget* ChoiceRow(const DesignChoiceField& field, const DesignFormValues& values);
    DesignFormValues Values() const;
    void EnableFields();

    design::DesignSettings opened_;
    InformationHandler showInformation_;
    std::map<std::string, QComboBox*> choices_;
    std::map<std::string, TDataEdit*> fields_;
    std::map<std::string, QLabel*> labels_;
    QLabel* sectionNote_ = nullptr;
    std::optional<design::DesignSettings> result_;
};

}  // namespace truvex
