/*
 * Turns the Design Settings dialog's entries into design settings by writing them out as
 * design-file text and letting design::parseDesignSettings judge it, so the dialog accepts exactly
 * what the file reader accepts. The field tables give each setting's name, caption and unit.
 * DesignFieldApplies decides, from the drop-downs, which number fields are taken from the dialog
 * and which are carried over from the settings it was opened with. Parser errors are made readable
 * for the dialog: the line prefix is stripped, setting names are replaced by their quoted
 * captions, and the first applicable field that a message names is returned so that the dialog can
 * point at it.
 */
#include "DesignSettingsForm.h"

#include "SectionChoice.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace truvex {

namespace {

// The caption as a message names it: no mnemonic marker.
std::string PlainCaption(const std::string& caption)
{
    // Each '&' is dropped unless another '&' follows it, so "Safety &format" gives "Safety format"
    // and "A&&B" gives "A&B".
    std::string plain;
    for (std::size_t i = 0; i < caption.size(); ++i)
        if (caption[i] != '&' || (i + 1 < caption.size() && caption[i + 1] == '&'))
            plain += caption[i];
    return plain;
}

std::string CaptionOf(const std::string& name)
{
    // Number fields are searched before drop-downs. An unknown name gives an empty caption, which
    // Reworded takes as "leave the word as it is".
    for (const DesignNumberField& field : DesignNumberFields())
        if (field.name == name)
            return PlainCaption(field.caption);
    for (const DesignChoiceField& field : DesignChoiceFields())
        if (field.name == name)
            return PlainCaption(field.caption);
    return {};
}

// The char is cast to unsigned char before it reaches std::isalnum, because passing a negative
// char value is undefined.
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A design file's message in the dialog's words: without the line number
// (the dialog has no lines) and with the dialog's captions for the names.
std::string Reworded(const std::string& message)
{
    std::string text = message;
    // The prefix is stripped only when the text starts with "Line " and contains ": ". Everything
    // up to and including the first ": " is removed.
    if (text.rfind("Line ", 0) == 0)
        if (const std::size_t colon = text.find(": "); colon != std::string::npos)
            text.erase(0, colon + 2);
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsNameCharacter(text[i])) {
            result += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsNameCharacter(text[end]))
            ++end;
        const std::string word = text.substr(i, end - i);
        const std::string caption = CaptionOf(word);
        result += caption.empty() ? word : "\"" + caption + "\"";
        i = end;
    }
    return result;
}

// The first field a message names that the dialog lets the user change.
std::string FieldNamedIn(const std::string& message, const DesignFormValues& values)
{
    // The match is a substring search in table order, limited to fields that apply.
    // embedment_increase also occurs inside user_embedment_increase, but the two never apply under
    // the same safety format, so at most one of them can match.
    for (const DesignNumberField& field : DesignNumberFields())
        if (DesignFieldApplies(field.name, values) && message.find(field.name) != std::string::npos)
            return field.name;
    return {};
}

std::string ValueOf(const DesignFormValues& values, const std::string& name)
{
    const auto found = values.find(name);
    // A name the dialog has no entry for reads as the empty string.
    return found == values.end() ? std::string() : found->second;
}

// One setting read alone, as the design file reads it; the message when it
// is refused. A value may not reach into another line.
std::optional<std::string> ProblemWith(const std::string& name, const std::string& value)
{
    // Empty values and values with a line break are refused before parsing, since a line break
    // would let the value add further lines to the setting text.
    if (value.find_first_of("\r\n") != std::string::npos || value.empty())
        return "\"" + CaptionOf(name) + "\" needs a number.";
    try {
        // The setting is parsed on its own line so that a refusal is blamed on this field alone.
        design::parseDesignSettings(name + " = " + value);
    } catch (const std::runtime_error& problem) {
        return Reworded(problem.what());
    }
    return std::nullopt;
}

}  // namespace

const std::vector<DesignChoiceField>& DesignChoiceFields()
{
    // Built once on first call. Each item pairs the word the design file writes with the text the
    // dialog shows.
    static const std::vector<DesignChoiceField> fields = {
        {"safety_format",
         "Safety &format",
         {{"passive factor", "Factor on passive resistance"},
          {"factored strength", "Factored strength (EN 1997-1 DA1 combination 2)"},
          {"increased embedment", "Increased embedment"},
          {"user defined", "User-defined factors"}}},
        {"passive_method",
         "Passive coefficient &method",
         {{"rankine", "Rankine (smooth wall)"}, {"coulomb", "Coulomb"}, {"lower bound", "Lower bound (Lancellotta)"}}},
        {"bending_method",
         "&Bending check",
         {{"limit state", "Limit state (EN 1993-5)"}, {"allowable stress", "Allowable stress"}}},
        {"deflection_limit",
         "&Deflection limit",
         {{"free height ratio", "Free height over n (H/n)"}, {"absolute", "Absolute length"}}},
        {"tieback_capacity",
         "Tieback ca&pacity",
         {{"none", "Not checked"}, {"given", "Given force per tieback"}, {"tendon", "Tendon of strands"}}},
        {"stages", "E&xcavation stages", {{"final", "Final case"}, {"every", "Every case"}}},
    };
    return fields;
}

const std::vector<DesignNumberField>& DesignNumberFields()
{
    using U = DesignUnit;
    // The unit decides the suffix that DesignUnitText gives the field; None gives no suffix.
    static const std::vector<DesignNumberField> fields = {
        {"passive_factor", "Factor on passive &resistance", U::None},
        {"embedment_increase", "&Embedment increase (fraction)", U::None},
        {"user_passive_factor", "Passi&ve resistance \xC3\xB7", U::None},
        {"user_tan_phi_factor", "&tan \xCF\x86\xE2\x80\xB2 \xC3\xB7", U::None},
        {"user_cohesion_factor", "&c\xE2\x80\xB2 \xC3\xB7", U::None},
        {"user_undrained_factor", "c&u \xC3\xB7", U::None},
        {"user_surcharge_factor", "Surc&harge \xC3\x97", U::None},
        {"user_embedment_increase", "User embedment &increase (fraction)", U::None},
        {"wall_friction_ratio", "&Wall friction \xCE\xB4/\xCF\x86", U::None},
        {"gamma_m0", "\xCE\xB3M&0", U::None},
        {"allowable_stress_factor", "&Allowable stress factor", U::None},
        {"deflection_ratio", "Free height ratio &n", U::None},
        {"deflection_length", "Absolute &limit", U::Length},
        {"tieback_force", "Capacit&y per tieback", U::Force},
        {"strands", "Number &of strands", U::None},
        {"strand_area", "&Strand area", U::Area},
        {"strand_ultimate_strength", "Ultimate stren&gth f_pu", U::Stress},
        {"tendon_factor", "Wor&king factor on f_pu", U::None},
    };
    return fields;
}

DesignFormValues DesignFormValuesOf(const design::DesignSettings& settings)
{
    DesignFormValues values;
    // Every field is filled, including those that do not apply, so that switching a drop-down
    // later shows the value the dialog was opened with.
    for (const DesignChoiceField& field : DesignChoiceFields())
        values[field.name] = design::settingText(settings, field.name);
    for (const DesignNumberField& field : DesignNumberFields())
        values[field.name] = design::settingText(settings, field.name);
    return values;
}

bool DesignFieldApplies(const std::string& name, const DesignFormValues& values)
{
    const std::string safety = ValueOf(values, "safety_format");
    if (name == "passive_factor")
        return safety == "passive factor";
    if (name == "embedment_increase")
        return safety == "increased embedment";
    // Any setting whose name starts with user_ is used only with user-defined safety factors.
    if (name.rfind("user_", 0) == 0)
        return safety == "user defined";
    if (name == "wall_friction_ratio")
        return ValueOf(values, "passive_method") != "rankine";   // Rankine's wall is smooth
    if (name == "gamma_m0")
        return ValueOf(values, "bending_method") == "limit state";
    if (name == "allowable_stress_factor")
        return ValueOf(values, "bending_method") == "allowable stress";
    if (name == "deflection_ratio")
        return ValueOf(values, "deflection_limit") == "free height ratio";
    if (name == "deflection_length")
        return ValueOf(values, "deflection_limit") == "absolute";
    if (name == "tieback_force")
        return ValueOf(values, "tieback_capacity") == "given";
    if (name == "strands" || name == "strand_area" || name == "strand_ultimate_strength" || name == "tendon_factor")
        return ValueOf(values, "tieback_capacity") == "tendon";
    // Unknown names, including the drop-downs' own names, count as not applying.
    return false;
}

std::string DesignUnitText(DesignUnit unit, int unitSystem)
{
    // The design file's units: the analysis' working units, the tendon's
    // strand area in mm² for SI.
    struct Texts {
        const char *length, *force, *area, *stress;
    };
    static const Texts english{"in", "lb", "in\xC2\xB2", "psi"};
    static const Texts si{"m", "kN", "mm\xC2\xB2", "kPa"};
    static const Texts other{"L", "F", "L\xC2\xB2", "F/L\xC2\xB2"};
    // Any unit system other than 1 or 2 gets the generic L and F symbols.
    const Texts& texts = unitSystem == 1 ? english : unitSystem == 2 ? si : other;
    switch (unit) {
    case DesignUnit::Length: return texts.length;
    case DesignUnit::Force: return texts.force;
    case DesignUnit::Area: return texts.area;
    case DesignUnit::Stress: return texts.stress;
    case DesignUnit::None: break;
    }
    return {};
}

std::string DesignNumberText(double value)
{
    char buffer[64];
    // std::to_chars with no format writes the shortest text that reads back to the same double,
    // and that text fits well within the 64 bytes.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

DesignFormResult DesignSettingsOfForm(const DesignFormValues& values, const design::DesignSettings& opened)
{
    std::string text;
    // Drop-down words are written exactly as the dialog holds them; their validity is left to the
    // full parse below.
    for (const DesignChoiceField& field : DesignChoiceFields())
        text += field.name + " = " + ValueOf(values, field.name) + "\n";
    // Each number starts from the opened value and is replaced by the dialog's entry only when its
    // field applies. That entry is checked alone first, so the first refused field in table order
    // is the one reported.
    for (const DesignNumberField& field : DesignNumberFields()) {
        std::string value = design::settingText(opened, field.name);
        if (DesignFieldApplies(field.name, values)) {
            value = ValueOf(values, field.name);
            if (const auto problem = ProblemWith(field.name, value))
                return {std::nullopt, *problem, field.name};
        }
        text += field.name + " = " + value + "\n";
    }
    // The settings the dialog does not edit are copied from the opened ones, so they come through
    // the parse unchanged.
    for (const char* kept : {"section", "grade", "pile_spacing"})
        text += std::string(kept) + " = " + design::settingText(opened, kept) + "\n";
    // The whole text is parsed to catch refusals that one line alone cannot show. A failure still
    // names the first applicable field found in the message, or none.
    try {
        return {design::parseDesignSettings(text), {}, {}};
    } catch (const std::runtime_error& problem) {
        return {std::nullopt, Reworded(problem.what()), FieldNamedIn(problem.what(), values)};
    }
}

bool DesignSettingsDiffer(const design::DesignSettings& a, const design::DesignSettings& b)
{
    // Compares the written file texts, so two settings count as equal whenever they would write
    // the same file.
    return design::designSettingsText(a) != design::designSettingsText(b);
}

std::string DesignSectionText(const design::DesignSettings& settings, int unitSystem)
{
    // An empty section reads "none chosen". The grade is looked up with the units of the project's
    // unit system.
    std::string text = "Section: " + (settings.section.empty() ? std::string("none chosen") : settings.section) +
                       ", steel grade " + design::gradeOf(settings, DesignUnitsOf(unitSystem)) + "\nPile spacing: ";
    // A positive spacing is shown with its length unit, such as "2.5 m" in SI. A zero or negative
    // spacing refers to the project's wall unit instead.
    if (settings.pileSpacing > 0)
        text += DesignNumberText(settings.pileSpacing) + " " + DesignUnitText(DesignUnit::Length, unitSystem);
    else
        text += "the wall unit Wa of the project";
    return text;
}

}  // namespace truvex
