// The command line's design of an example, to hold the desktop program's
// design check against: truvex-run --design --json run on a copy of the
// example, and the cells of the check's tables compared with its JSON,
// each number to the digits the cell shows. The comparisons list what
// differs, for any test framework to report.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace truvex::test {

using Table = std::vector<std::vector<std::string>>;
using Mismatches = std::vector<std::string>;

// Copies the example (with its design file, when it has one) into `folder`;
// the copy's path.
inline std::filesystem::path CopyExample(const std::filesystem::path& examples, const std::string& name,
                                         const std::filesystem::path& folder)
{
    const std::filesystem::path project = folder / (name + ".tx5d");
    std::filesystem::copy_file(examples / (name + ".tx5d"), project, std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path design = examples / (name + ".tx5design");
    if (std::filesystem::exists(design))
        std::filesystem::copy_file(design, folder / (name + ".tx5design"),
                                   std::filesystem::copy_options::overwrite_existing);
    return project;
}

// The "design" object of `truvex-run --design --json project` (the HTML
// report written beside the project); null when the run gave none.
inline nlohmann::json CliDesign(const std::string& truvexRun, const std::filesystem::path& project)
{
    QProcess run;
    run.start(QString::fromStdString(truvexRun), {"--design", "--json", QString::fromStdString(project.string())});
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit)
        return nullptr;
    std::ifstream in(std::filesystem::path(project).replace_extension(".json"));
    if (!in)
        return nullptr;
    return nlohmann::json::parse(in)["design"];
}

// The number that starts `text` ("12.35", "-0.5", "1.234 × 10⁹").
inline std::optional<double> ShownNumber(const std::string& text)
{
    std::size_t used = 0;
    double number = 0;
    try {
        number = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::string power = " × 10";
    if (text.compare(used, power.size(), power) == 0) {
        static const std::vector<std::string> digits{"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
        std::size_t at = used + power.size();
        int sign = 1, exponent = 0;
        if (text.compare(at, 3, "⁻") == 0) {
            sign = -1;
            at += 3;
        }
        for (bool more = true; more;) {
            more = false;
            for (std::size_t d = 0; d < digits.size(); ++d)
                if (text.compare(at, digits[d].size(), digits[d]) == 0) {
                    exponent = exponent * 10 + static_cast<int>(d);
                    at += digits[d].size();
                    more = true;
                }
        }
        number *= std::pow(10.0, sign * exponent);
    }
    return number;
}

// Whether the cell shows `value` to its digits: four significant ones, or
// two decimals for a utilisation; a value JSON has no number for is a "—".
// What differs, added to `out` under `what`.
inline void ExpectShows(Mismatches& out, const std::string& what, const std::string& cell, const nlohmann::json& value,
                        bool twoDecimals = false)
{
    if (value.is_null()) {
        if (cell.rfind("—", 0) != 0)
            out.push_back(what + ": '" + cell + "' for null");
        return;
    }
    const double expected = value.get<double>();
    const std::optional<double> shown = ShownNumber(cell);
    const double half = twoDecimals || expected == 0
                            ? 0.005
                            : 0.5 * std::pow(10.0, std::floor(std::log10(std::abs(expected))) - 3);
    if (!shown || std::abs(*shown - expected) > half * (1 + 1e-9))
        out.push_back(what + ": '" + cell + "' for " + value.dump());
}

inline void ExpectEqual(Mismatches& out, const std::string& what, const std::string& shown, const std::string& expected)
{
    if (shown != expected)
        out.push_back(what + ": '" + shown + "', not '" + expected + "'");
}

// What follows `marker` in `text`.
inline std::string After(const std::string& text, const std::string& marker)
{
    const std::size_t at = text.find(marker);
    return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

inline std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The embedment table (one row per case: case, method, theoretical,
// design, provided, factor of safety, anchor forces, maximum moment,
// verdict) against the JSON's embedments.
inline Mismatches EmbedmentMismatches(const Table& rows, const nlohmann::json& embedments)
{
    Mismatches out;
    if (rows.size() != embedments.size() || rows.empty())
        return {std::to_string(rows.size()) + " embedment rows for " + std::to_string(embedments.size()) + " cases"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        const nlohmann::json& e = embedments[i];
        const std::string at = "embedment " + std::to_string(i + 1) + " ";
        if (row.size() != 9 || e["status"] != "found") {
            out.push_back(at + "not a designed case of nine cells");
            continue;
        }
        ExpectShows(out, at + "theoretical", row[2], e["theoreticalEmbedment"]);
        ExpectShows(out, at + "design", row[3], e["designEmbedment"]);
        ExpectShows(out, at + "provided", row[4], e["providedEmbedment"]);
        const std::string factor = row[5].rfind("at least ", 0) == 0 ? After(row[5], "at least ") : row[5];
        ExpectShows(out, at + "factor of safety", factor, e["providedSafety"]["factor"]);
        const nlohmann::json& forces = e["anchorForces"];
        if (forces.empty()) {
            if (row[6].rfind("—", 0) != 0)
                out.push_back(at + "anchor forces of a cantilever: " + row[6]);
        } else {
            const std::vector<std::string> shown = Split(row[6], "; ");
            if (shown.size() != forces.size())
                out.push_back(at + "anchor forces: " + row[6]);
            for (std::size_t k = 0; k < shown.size() && k < forces.size(); ++k)
                ExpectShows(out, at + "anchor force", shown[k], forces[k]);
        }
        ExpectShows(out, at + "maximum moment", row[7], e["maximumMoment"]);
        ExpectShows(out, at + "its depth", After(row[7], " at "), e["zeroShearDepth"]);
        const bool sufficient = e["providedEmbedment"].get<double>() >= e["designEmbedment"].get<double>() * (1 - 1e-9);
        ExpectEqual(out, at + "verdict", row[8], sufficient ? "sufficient" : "insufficient");
    }
    return out;
}

// The check table (case, check, demand, resistance or limit, utilisation,
// verdict, units) against the JSON's checks: bending, shear, deflection and
// the tiebacks of every case. `units` names the moment, force and length
// units as the report writes them.
inline Mismatches CheckMismatches(const Table& rows, const nlohmann::json& checks, const nlohmann::json& units)
{
    Mismatches out;
    std::size_t r = 0;
    const auto expectCheck = [&](const nlohmann::json& check, const std::string& name, const nlohmann::json& demand,
                                 const std::string& unit) -> const std::vector<std::string>* {
        if (r >= rows.size()) {
            out.push_back("no row for " + name);
            return nullptr;
        }
        const std::vector<std::string>& row = rows[r++];
        const std::string at = row[0] + " " + name + " ";
        if (row[1].rfind(name, 0) != 0)
            out.push_back(at + "in the row of " + row[1]);
        ExpectEqual(out, at + "units", row[6], unit);
        if (check.is_null()) {
            ExpectShows(out, at + "demand", row[2], demand);
            if (row[3].rfind("—", 0) != 0)
                out.push_back(at + "resistance of an unmade check: " + row[3]);
            ExpectEqual(out, at + "utilisation", row[4], "—");
            // A deflection without a limit says why; the others were not asked for.
            if (name != "Deflection")
                ExpectEqual(out, at + "verdict", row[5], "not checked");
            return &row;
        }
        ExpectShows(out, at + "demand", row[2], check["action"]);
        ExpectShows(out, at + "resistance", row[3], check["resistance"]);
        ExpectShows(out, at + "utilisation", row[4], check["utilisation"], true);
        ExpectEqual(out, at + "verdict", row[5], check["verdict"].get<std::string>());
        return &row;
    };
    for (const nlohmann::json& c : checks) {
        expectCheck(c["bending"], "Bending", c["maximumMoment"], units["moment"]);
        expectCheck(c["shear"], "Shear", c["maximumShear"], units["force"]);
        expectCheck(c["deflectionLimit"].get<double>() > 0 ? c["deflection"] : nlohmann::json(nullptr), "Deflection",
                    c["maximumDeflection"], units["length"]);
        for (const nlohmann::json& t : c["tiebacks"])
            if (const std::vector<std::string>* row = expectCheck(t["check"], "Tieback", nullptr, units["force"]))
                ExpectShows(out, (*row)[0] + " tieback depth", After((*row)[1], " at "), t["depth"]);
    }
    if (r != rows.size())
        out.push_back(std::to_string(rows.size() - r) + " rows beyond the JSON's checks");
    return out;
}

}  // namespace truvex::test
