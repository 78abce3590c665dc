/*
 * Builds the design settings form from a fixed table of groups, each with one drop-down and its
 * number fields, placed in a left or right column. Drop-downs, fields and labels are kept in maps
 * keyed by setting name, so Values can gather every entry as text. EnableFields greys out the
 * fields that do not apply to the current choices, and it runs again after each drop-down change.
 * On OK, accept first checks the enabled entries, then converts all values against the opened
 * settings and keeps the result only if that conversion succeeds.
 */
#include "DesignSettingsDialog.h"

#include "entry/MiscMath.h"
#include "widgets/DataEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

namespace truvex {

namespace {

// One group of the dialog: its drop-down, then its fields.
struct Group {
    const char* title;
    const char* choice;
    // Setting names of the group's number fields, in display order; the list is empty for a group
    // that has only its drop-down.
    std::vector<std::string> fields;
    // 0 puts the group box in the left column, 1 in the right.
    int column;
};

const std::vector<Group>& Groups()
{
    // Built once, on the first call, and shared by every dialog after that.
    static const std::vector<Group> groups = {
        {"Safety", "safety_format",
         {"passive_factor", "embedment_increase", "user_passive_factor", "user_tan_phi_factor", "user_cohesion_factor",
          "user_undrained_factor", "user_surcharge_factor", "user_embedment_increase"},
         0},
        {"Passive earth pressure", "passive_method", {"wall_friction_ratio"}, 0},
        {"Stages", "stages", {}, 0},
        {"Structural check", "bending_method", {"gamma_m0", "allowable_stress_factor"}, 1},
        {"Deflection", "deflection_limit", {"deflection_ratio", "deflection_length"}, 1},
        {"Tieback capacity", "tieback_capacity",
         {"tieback_force", "strands", "strand_area", "strand_ultimate_strength", "tendon_factor"}, 1},
    };
    return groups;
}

// Finds the choice field by setting name; a name that is not found falls back to the list's first
// entry.
const DesignChoiceField& ChoiceField(const std::string& name)
{
    for (const DesignChoiceField& field : DesignChoiceFields())
        if (field.name == name)
            return field;
    return DesignChoiceFields().front();
}

// Finds the number field in the same way, also falling back to the list's first entry.
const DesignNumberField& NumberField(const std::string& name)
{
    for (const DesignNumberField& field : DesignNumberFields())
        if (field.name == name)
            return field;
    return DesignNumberFields().front();
}

}  // namespace

TDlgDesignSettings::TDlgDesignSettings(const design::DesignSettings& settings, int unitSystem,
                                       InformationHandler showInformation, QWidget* parent)
    : QDialog(parent), opened_(settings), showInformation_(std::move(showInformation))
{
    setWindowTitle("Design Settings");
    const DesignFormValues values = DesignFormValuesOf(settings);
    // Minimum field width is the width of twelve zeros in the dialog's font.
    const int fieldWidth = fontMetrics().horizontalAdvance(QString(12, '0'));

    QVBoxLayout* columns[2] = {new QVBoxLayout, new QVBoxLayout};
    for (const Group& group : Groups()) {
        auto* box = new QGroupBox(group.title, this);
        auto* form = new QFormLayout(box);
        const DesignChoiceField& choice = ChoiceField(group.choice);
        auto* combo = new QComboBox(box);
        for (const DesignChoiceItem& item : choice.items)
            combo->addItem(QString::fromStdString(item.text), QString::fromStdString(item.word));
        // Selects the item whose data word equals the stored value; findData gives -1 when nothing
        // matches, which leaves no selection. The change signal is connected only after this, so
        // setting the selection does not run EnableFields early.
        combo->setCurrentIndex(combo->findData(QString::fromStdString(values.at(choice.name))));
        auto* comboLabel = new QLabel(QString::fromStdString(choice.caption) + ":", box);
        comboLabel->setBuddy(combo);
        form->addRow(comboLabel, combo);
        choices_[choice.name] = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, &TDlgDesignSettings::EnableFields);

        // Only the Structural check box gets the section note, inserted at row 0 above its
        // drop-down.
        if (group.choice == std::string("bending_method")) {
            sectionNote_ = new QLabel(QString::fromStdString(DesignSectionText(settings, unitSystem)) +
                                          "\nChoose them with \"Section...\" in Wall Properties.",
                                      box);
            form->insertRow(0, sectionNote_);
        }
        for (const std::string& name : group.fields) {
            // A heading row goes before the first of the user-defined factors.
            if (name == "user_passive_factor")
                form->addRow(new QLabel("User-defined factors:", box));
            const DesignNumberField& number = NumberField(name);
            auto* field = new TDataEdit(box);
            field->OnInformation = showInformation_;
            field->setText(QString::fromStdString(values.at(name)));
            field->setMinimumWidth(fieldWidth);
            QString caption = QString::fromStdString(number.caption);
            const std::string unit = DesignUnitText(number.unit, unitSystem);
            // The unit is added in brackets only when the unit system gives text for it. For
            // example, a unit text u gives "Caption (u):", and an empty one gives just "Caption:".
            if (!unit.empty())
                caption += " (" + QString::fromStdString(unit) + ")";
            auto* label = new QLabel(caption + ":", box);
            label->setBuddy(field);
            form->addRow(label, field);
            fields_[name] = field;
            // labels_ gets the same keys as fields_; EnableFields depends on this when it calls
            // at().
            labels_[name] = label;
        }
        columns[group.column]->addWidget(box);
    }

    auto* grid = new QGridLayout;
    for (int column = 0; column < 2; ++column) {
        // The stretch at the bottom of each column keeps its group boxes packed to the top.
        columns[column]->addStretch(1);
        grid->addLayout(columns[column], 0, column);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDlgDesignSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDlgDesignSettings::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Sets the starting enabled state from the choices the dialog opened with.
    EnableFields();
}

// A drop-down gives its item's data word. A field that evaluates is rewritten as the form's number
// text, and one that does not keeps its raw text, so Values itself never fails on a bad entry.
DesignFormValues TDlgDesignSettings::Values() const
{
    DesignFormValues values;
    for (const auto& [name, combo] : choices_)
        values[name] = combo->currentData().toString().toStdString();
    for (const auto& [name, field] : fields_) {
        try {
            values[name] = DesignNumberText(static_cast<double>(field->Number()));
        } catch (const EEvaluationError&) {
            values[name] = field->text().toStdString();
        }
    }
    return values;
}

void TDlgDesignSettings::EnableFields()
{
    // Reads the entries as they stand now, so whether a field applies is decided from the
    // drop-downs' current state.
    const DesignFormValues values = Values();
    for (const auto& [name, field] : fields_) {
        const bool applies = DesignFieldApplies(name, values);
        field->setEnabled(applies);
        labels_.at(name)->setEnabled(applies);
    }
}

void TDlgDesignSettings::accept()
{
    // An entry that is not a number was refused as the user left it, and
    // the field took the focus back; one never left is refused now.
    for (const auto& [name, field] : fields_) {
        // Greyed-out fields are skipped, so a bad entry left in one of them does not block OK.
        if (!field->isEnabled())
            continue;
        try {
            field->Number();
        } catch (const EEvaluationError&) {
            if (!field->hasFocus())
                field->ExitCheck();
            return;
        }
    }
    // The conversion runs against the settings the dialog opened with. On failure form.settings is
    // empty, form.message explains why, and form.field may name the field to focus.
    const DesignFormResult form = DesignSettingsOfForm(Values(), opened_);
    if (!form.settings) {
        (showInformation_ ? showInformation_ : ShowInformation)(this, QString::fromStdString(form.message));
        if (!form.field.empty())
            fields_.at(form.field)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // result_ is set only when OK reaches this point, so Result separates a successful OK from
    // Cancel.
    result_ = form.settings;
    QDialog::accept();
}

}  // namespace truvex
