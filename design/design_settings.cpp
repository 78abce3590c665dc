/*
 * Reads and writes design settings kept as "name = value" lines in a file beside the project. A
 * static table holds one Setting per name, each with closures that parse text into a Draft and
 * format it back, so reading and writing share one list of names, ranges and order. Parsing goes
 * line by line and throws on the first bad line with its number. Afterwards the per-format safety
 * values are folded into one SafetyFormat, settings that only work together are checked, and names
 * never given are listed as assumed. Writing turns the settings back into a Draft and emits every
 * table entry in order.
 */
#include "truvex/design/design_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace truvex::design {

namespace {

// Written as the first line of every file; its leading # makes the parser skip it.
constexpr const char* kHeader =
    "# Truvex design settings: one \"name = value\" a line, lines starting with # are comments";

// The safety format's own values while a file is read: each format keeps
// its factors under names of its own, so that a file may hold them all.
struct SafetyValues {
    SafetyFormat::Kind kind = SafetyFormat::Kind::PassiveFactor;
    // Defaults are the factors the format factories give, so a file that picks a format without
    // giving its factor gets that format's own default.
    double passiveFactor = passiveFactorFormat().factors.passive;
    double embedmentIncrease = embedmentIncreaseFormat().factors.embedmentIncrease;
    SafetyFactors user;
};

// Only the chosen kind's factors are copied; the others keep their defaults, and factored strength
// carries none. So under a user-defined format, passive_factor is written as the default passive
// factor, not the user's.
SafetyValues safetyValuesOf(const SafetyFormat& format)
{
    SafetyValues values;
    values.kind = format.kind;
    switch (format.kind) {
    case SafetyFormat::Kind::PassiveFactor:
        values.passiveFactor = format.factors.passive;
        break;
    case SafetyFormat::Kind::EmbedmentIncrease:
        values.embedmentIncrease = format.factors.embedmentIncrease;
        break;
    case SafetyFormat::Kind::UserDefined:
        values.user = format.factors;
        break;
    case SafetyFormat::Kind::FactoredStrength:
        break;
    }
    return values;
}

// Values kept for the kinds not chosen are dropped here, and any kind not matched above is built
// as user defined.
SafetyFormat safetyFormatOf(const SafetyValues& values)
{
    switch (values.kind) {
    case SafetyFormat::Kind::PassiveFactor:
        return passiveFactorFormat(values.passiveFactor);
    case SafetyFormat::Kind::FactoredStrength:
        return factoredStrengthFormat();
    case SafetyFormat::Kind::EmbedmentIncrease:
        return embedmentIncreaseFormat(values.embedmentIncrease);
    case SafetyFormat::Kind::UserDefined:
        break;
    }
    return userDefinedFormat(values.user);
}

// The settings as a file is read into them.
struct Draft {
    // This member's safety is ignored while reading and is overwritten from the safety values once
    // the whole file is read.
    DesignSettings settings;
    SafetyValues safety;
};

// One setting of the file: its name, what its value may be (for the
// messages), and how it is read into a draft and written from one.
struct Setting {
    std::string name;
    std::string accepted;
    std::function<bool(Draft&, std::string_view)> read;   // false: the value is not accepted
    std::function<std::string(const Draft&)> write;
};

// PositiveFraction is (0, 1] and Fraction is [0, 1]; rangeText and inRange must agree on each.
enum class Range { Positive, NonNegative, Fraction, PositiveFraction };

const char* rangeText(Range range)
{
    switch (range) {
    case Range::Positive:
        return "a number greater than 0";
    case Range::NonNegative:
        return "a number of 0 or more";
    case Range::Fraction:
        return "a number from 0 to 1";
    case Range::PositiveFraction:
        break;
    }
    return "a number greater than 0 and at most 1";
}

bool inRange(double value, Range range)
{
    switch (range) {
    case Range::Positive:
        return value > 0;
    case Range::NonNegative:
        return value >= 0;
    case Range::Fraction:
        return value >= 0 && value <= 1;
    case Range::PositiveFraction:
        break;
    }
    return value > 0 && value <= 1;
}

// Accepts only when from_chars consumes the whole text: "2x", "" and "+2" are refused, and for an
// int so is "3.0". The caller trims blanks first.
template <typename T>
bool parseWhole(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// The shortest text that reads back as the same double.
std::string numberText(double value)
{
    // Plain to_chars gives the shortest form that reads back exactly, so 0.1 is written as 0.1; 64
    // characters hold any double.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string lowerCase(std::string_view text)
{
    // Each char is widened through unsigned char first, since tolower on a negative char is
    // undefined.
    std::string result;
    for (char c : text)
        result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string_view trimmed(std::string_view text)
{
    // isspace includes the carriage return, so lines with CRLF endings lose their trailing one
    // here.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Blanks at either end removed and runs of blanks inside made one.
std::string collapsedBlanks(std::string_view text)
{
    std::string result;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A blank counts only once something precedes it, and a space is added only before a
            // following character, so leading and trailing blanks vanish: "  Lower   Bound "
            // becomes "Lower Bound".
            blank = !result.empty();
            continue;
        }
        if (blank)
            result += ' ';
        blank = false;
        result += c;
    }
    return result;
}

// `field` gives the setting's place in a draft, changeable or not as the
// draft is.
template <typename Field>
Setting number(std::string name, Range range, Field field)
{
    // The field lambda returns a reference, so the same lambda assigns through a Draft and reads
    // through a const Draft.
    return {std::move(name), rangeText(range),
            [range, field](Draft& draft, std::string_view text) {
                double value = 0;
                // from_chars accepts inf and nan, hence the finiteness test; a refused value
                // leaves the draft unchanged.
                if (!parseWhole(text, value) || !std::isfinite(value) || !inRange(value, range))
                    return false;
                field(draft) = value;
                return true;
            },
            [field](const Draft& draft) { return numberText(field(draft)); }};
}

template <typename Field>
Setting wholeNumber(std::string name, Field field)
{
    return {std::move(name), "a whole number of 0 or more",
            [field](Draft& draft, std::string_view text) {
                int value = 0;
                // A negative count is refused after parsing, and so is any fraction, since
                // from_chars stops at its point.
                if (!parseWhole(text, value) || value < 0)
                    return false;
                field(draft) = value;
                return true;
            },
            [field](const Draft& draft) { return std::to_string(field(draft)); }};
}

template <typename Field>
Setting text(std::string name, Field field)
{
    // Any value is accepted, even an empty one; an empty value is written as "name =" and reads
    // back empty.
    return {std::move(name), "any text",
            [field](Draft& draft, std::string_view value) {
                field(draft) = std::string(value);
                return true;
            },
            [field](const Draft& draft) { return field(draft); }};
}

template <typename Choice, typename Field>
Setting choice(std::string name, std::vector<std::pair<std::string, Choice>> choices, Field field)
{
    // Builds the message text: three choices give one of "a", "b" or "c", and two give one of "a"
    // or "b".
    std::string accepted = "one of";
    for (std::size_t i = 0; i < choices.size(); ++i)
        accepted += (i == 0 ? " " : i + 1 == choices.size() ? " or " : ", ") + ("\"" + choices[i].first + "\"");
    return {std::move(name), accepted,
            [choices, field](Draft& draft, std::string_view text) {
                // Matching ignores case and extra blanks, so "Lower  Bound" selects "lower bound".
                // The listed words must themselves be lower case to ever match.
                const std::string wanted = lowerCase(collapsedBlanks(text));
                for (const auto& [word, value] : choices)
                    if (word == wanted) {
                        field(draft) = value;
                        return true;
                    }
                return false;
            },
            [choices, field](const Draft& draft) {
                const Choice value = field(draft);
                for (const auto& [word, option] : choices)
                    if (option == value)
                        return word;
                // A value with no word in the list is written as the first choice.
                return choices.front().first;
            }};
}

// Every setting in the order a file writes them.
const std::vector<Setting>& settingsTable()
{
    using Kind = SafetyFormat::Kind;
    // Built once on first use. Its order is the order a file is written in and the order of the
    // assumed names. The safety entries write into the draft's safety values, not into its
    // settings.
    static const std::vector<Setting> table = {
        choice<Kind>("safety_format",
                     {{"passive factor", Kind::PassiveFactor},
                      {"factored strength", Kind::FactoredStrength},
                      {"increased embedment", Kind::EmbedmentIncrease},
                      {"user defined", Kind::UserDefined}},
                     [](auto& d) -> auto& { return d.safety.kind; }),
        number("passive_factor", Range::Positive, [](auto& d) -> auto& { return d.safety.passiveFactor; }),
        number("embedment_increase", Range::NonNegative,
               [](auto& d) -> auto& { return d.safety.embedmentIncrease; }),
        number("user_passive_factor", Range::Positive, [](auto& d) -> auto& { return d.safety.user.passive; }),
        number("user_tan_phi_factor", Range::Positive, [](auto& d) -> auto& { return d.safety.user.tanPhi; }),
        number("user_cohesion_factor", Range::Positive, [](auto& d) -> auto& { return d.safety.user.cohesion; }),
        number("user_undrained_factor", Range::Positive,
               [](auto& d) -> auto& { return d.safety.user.undrained; }),
        number("user_surcharge_factor", Range::NonNegative,
               [](auto& d) -> auto& { return d.safety.user.surcharge; }),
        number("user_embedment_increase", Range::NonNegative,
               [](auto& d) -> auto& { return d.safety.user.embedmentIncrease; }),
        choice<PassiveMethod>("passive_method",
                              {{"rankine", PassiveMethod::Rankine},
                               {"coulomb", PassiveMethod::Coulomb},
                               {"lower bound", PassiveMethod::LowerBound}},
                              [](auto& d) -> auto& { return d.settings.passiveMethod; }),
        number("wall_friction_ratio", Range::Fraction,
               [](auto& d) -> auto& { return d.settings.wallFrictionRatio; }),
        text("section", [](auto& d) -> auto& { return d.settings.section; }),
        text("grade", [](auto& d) -> auto& { return d.settings.grade; }),
        number("pile_spacing", Range::NonNegative, [](auto& d) -> auto& { return d.settings.pileSpacing; }),
        choice<BendingMethod>("bending_method",
                              {{"limit state", BendingMethod::LimitState},
                               {"allowable stress", BendingMethod::AllowableStress}},
                              [](auto& d) -> auto& { return d.settings.bendingMethod; }),
        number("gamma_m0", Range::Positive, [](auto& d) -> auto& { return d.settings.gammaM0; }),
        number("allowable_stress_factor", Range::PositiveFraction,
               [](auto& d) -> auto& { return d.settings.allowableStressFactor; }),
        choice<DeflectionLimit>("deflection_limit",
                                {{"free height ratio", DeflectionLimit::FreeHeightRatio},
                                 {"absolute", DeflectionLimit::Absolute}},
                                [](auto& d) -> auto& { return d.settings.deflectionLimit; }),
        number("deflection_ratio", Range::Positive, [](auto& d) -> auto& { return d.settings.deflectionRatio; }),
        number("deflection_length", Range::NonNegative,
               [](auto& d) -> auto& { return d.settings.deflectionLength; }),
        choice<TiebackCapacity>("tieback_capacity",
                                {{"none", TiebackCapacity::None},
                                 {"given", TiebackCapacity::Given},
                                 {"tendon", TiebackCapacity::Tendon}},
                                [](auto& d) -> auto& { return d.settings.tiebackCapacity; }),
        number("tieback_force", Range::NonNegative, [](auto& d) -> auto& { return d.settings.tiebackForce; }),
        wholeNumber("strands", [](auto& d) -> auto& { return d.settings.strands; }),
        number("strand_area", Range::NonNegative, [](auto& d) -> auto& { return d.settings.strandArea; }),
        number("strand_ultimate_strength", Range::NonNegative,
               [](auto& d) -> auto& { return d.settings.strandUltimateStrength; }),
        number("tendon_factor", Range::PositiveFraction, [](auto& d) -> auto& { return d.settings.tendonFactor; }),
        choice<StagesChecked>("stages", {{"final", StagesChecked::Final}, {"every", StagesChecked::Every}},
                              [](auto& d) -> auto& { return d.settings.stages; }),
    };
    return table;
}

// Exact, case-sensitive match by linear search; the pointer is into the static table and stays
// valid.
const Setting* findSetting(std::string_view name)
{
    for (const Setting& setting : settingsTable())
        if (setting.name == name)
            return &setting;
    return nullptr;
}

// Comma-separated names in table order, for the unknown-name message.
std::string settingNames()
{
    std::string names;
    for (const Setting& setting : settingsTable())
        names += (names.empty() ? "" : ", ") + setting.name;
    return names;
}

// Parse errors carry the line number; readDesignSettings prefixes them with the file's path.
[[noreturn]] void refuseLine(int line, const std::string& why)
{
    throw std::runtime_error("Line " + std::to_string(line) + ": " + why);
}

// A choice whose values only mean something with other settings: those
// settings must be given usable values too.
void checkTogether(const DesignSettings& settings, const std::map<std::string, int>& lines)
{
    // These checks run after every line is read, so a choice and its values may come in any order.
    // lineOf gives 0 when the choice itself was not in the file.
    auto lineOf = [&](const std::string& name) { return lines.count(name) ? lines.at(name) : 0; };
    if (settings.deflectionLimit == DeflectionLimit::Absolute && !(settings.deflectionLength > 0))
        refuseLine(lineOf("deflection_limit"),
                   "deflection_limit = absolute needs a deflection_length greater than 0.");
    if (settings.tiebackCapacity == TiebackCapacity::Given && !(settings.tiebackForce > 0))
        refuseLine(lineOf("tieback_capacity"), "tieback_capacity = given needs a tieback_force greater than 0.");
    if (settings.tiebackCapacity == TiebackCapacity::Tendon &&
        !(settings.strands > 0 && settings.strandArea > 0 && settings.strandUltimateStrength > 0))
        refuseLine(lineOf("tieback_capacity"), "tieback_capacity = tendon needs strands, strand_area and"
                                               " strand_ultimate_strength greater than 0.");
}

}  // namespace

std::string defaultGrade(ProjectUnits units)
{
    return units == ProjectUnits::English ? "A572 Gr 50" : "S355GP";
}

// An empty grade, written as "grade =" in a file, means the default grade for the project's units.
std::string gradeOf(const DesignSettings& settings, ProjectUnits units)
{
    return settings.grade.empty() ? defaultGrade(units) : settings.grade;
}

// "site/wall.tx5d" gives "site/wall.tx5design"; a name without an extension simply gains it.
std::filesystem::path designFileFor(const std::filesystem::path& projectFile)
{
    std::filesystem::path file = projectFile;
    return file.replace_extension(".tx5design");
}

DesignSettings parseDesignSettings(std::string_view fileText)
{
    Draft draft;
    std::map<std::string, int> lines;   // the line each setting was given on
    std::istringstream stream{std::string(fileText)};
    std::string rawLine;
    // Every physical line is counted, blank and comment lines included, so the numbers match what
    // an editor shows.
    for (int lineNumber = 1; std::getline(stream, rawLine); ++lineNumber) {
        const std::string_view line = trimmed(rawLine);
        // A # counts only as the first character after blanks; later in a line it is part of the
        // value.
        if (line.empty() || line.front() == '#')
            continue;
        // The split is at the first =, so a value may itself contain = signs.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            refuseLine(lineNumber, "\"" + std::string(line) + "\" is not a setting: write name = value.");
        const std::string name(trimmed(line.substr(0, equals)));
        const std::string value(trimmed(line.substr(equals + 1)));
        const Setting* setting = findSetting(name);
        if (!setting)
            refuseLine(lineNumber, "\"" + name + "\" is not a design setting; the settings are " + settingNames() + ".");
        // A name given twice is refused even when both values are the same.
        if (const auto given = lines.find(name); given != lines.end())
            refuseLine(lineNumber, name + " is given twice (also on line " + std::to_string(given->second) + ").");
        if (!setting->read(draft, value))
            refuseLine(lineNumber, name + " must be " + setting->accepted + ", not \"" + value + "\".");
        // Recorded only after the value is accepted; these lines feed checkTogether and decide
        // which names are assumed.
        lines[name] = lineNumber;
    }
    // Only now is the safety format built, so the format and its factor may be given in either
    // order.
    draft.settings.safety = safetyFormatOf(draft.safety);
    checkTogether(draft.settings, lines);
    // Empty text yields default settings with every name listed as assumed.
    for (const Setting& setting : settingsTable())
        if (!lines.count(setting.name))
            draft.settings.assumed.push_back(setting.name);
    return draft.settings;
}

DesignSettings readDesignSettings(const std::filesystem::path& projectFile)
{
    const std::filesystem::path file = designFileFor(projectFile);
    std::error_code error;
    // exists with an error code also returns false when the check itself fails, so a path that
    // cannot be checked reads as no file and gives the defaults.
    if (!std::filesystem::exists(file, error))
        return parseDesignSettings("");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves the stream failed, so an existing file that cannot be opened is an
    // error rather than a silent default.
    if (!in)
        throw std::runtime_error(file.string() + ": the design settings file cannot be read.");
    try {
        return parseDesignSettings(text.str());
    } catch (const std::runtime_error& problem) {
        throw std::runtime_error(file.string() + ": " + problem.what());
    }
}

std::string settingText(const DesignSettings& settings, std::string_view name)
{
    const Setting* setting = findSetting(name);
    if (!setting)
        throw std::invalid_argument("\"" + std::string(name) + "\" is not a design setting");
    // Unknown names throw invalid_argument rather than runtime_error. Safety names are read from
    // the per-kind values, just as designSettingsText writes them.
    return setting->write(Draft{settings, safetyValuesOf(settings.safety)});
}

std::string designSettingsText(const DesignSettings& settings)
{
    const Draft draft{settings, safetyValuesOf(settings.safety)};
    std::string text = std::string(kHeader) + "\n";
    for (const Setting& setting : settingsTable()) {
        const std::string value = setting.write(draft);
        // Every setting is written, so this text, if it parses, reads back with no name assumed.
        // An empty value becomes "name =" with no trailing blank.
        text += setting.name + (value.empty() ? " =" : " = " + value) + "\n";
    }
    return text;
}

}  // namespace truvex::design
