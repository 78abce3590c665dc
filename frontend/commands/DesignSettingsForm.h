// The Design Settings dialog's rules, without widgets: its drop-downs and
// fields by the names the design file gives the settings, which fields a
// choice uses, the unit of each field in a unit system, and the settings
// made from what the dialog shows. The values' limits are the design
// file's own: what the dialog accepts, the file reads back.
#pragma once

#include "truvex/design/design_settings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace truvex {

// What a drop-down offers: the words the design file writes, each with the
// text the dialog shows.
struct DesignChoiceItem {
    std::string word;
    std::string text;
};

struct DesignChoiceField {
    std::string name;       // the setting's name in the design file
    std::string caption;    // with its mnemonic
    std::vector<DesignChoiceItem> items;
};

enum class DesignUnit { None, Length, Force, Area, Stress };

struct DesignNumberField {
    std::string name;
    std::string caption;
    DesignUnit unit = DesignUnit::None;
};

// In the order the dialog shows them.
const std::vector<DesignChoiceField>& DesignChoiceFields();
const std::vector<DesignNumberField>& DesignNumberFields();

// The dialog's entries by setting name, as the design file writes them:
// the drop-downs' words and the fields' numbers.
using DesignFormValues = std::map<std::string, std::string>;

DesignFormValues DesignFormValuesOf(const design::DesignSettings& settings);
// Whether a number field is used with the drop-downs' current choices; a
// field that is not is disabled and keeps the value it was opened with.
bool DesignFieldApplies(const std::string& name, const DesignFormValues& values);
// The unit text of a field's unit in a unit system (1 English, 2 SI,
// 3 other units); empty for a number without a unit.
std::string DesignUnitText(DesignUnit unit, int unitSystem);
// The number as a field value: the shortest text that reads back the same.
std::string DesignNumberText(double value);

// The settings of the dialog's entries, or why they are refused.
struct DesignFormResult {
    std::optional<design::DesignSettings> settings;
    std::string message;    // when refused, naming the fields by caption
    std::string field;      // the field to correct, when one is to blame
};
// `values` are the dialog's entries; `opened` the settings it was opened
// with, which give the fields that do not apply and what the dialog does
// not edit (the section, its grade and the pile spacing).
DesignFormResult DesignSettingsOfForm(const DesignFormValues& values, const design::DesignSettings& opened);

// Whether two settings would write different design files.
bool DesignSettingsDiffer(const design::DesignSettings& a, const design::DesignSettings& b);

// The read-only lines of the structural group: the section and grade, and
// the pile spacing of soldier piles.
std::string DesignSectionText(const design::DesignSettings& settings, int unitSystem);

}  // namespace truvex
