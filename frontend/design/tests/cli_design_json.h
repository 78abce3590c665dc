// The command line's design of an example, to hold the desktop program's
// design check against: truvex-run --design --json run on a copy of the
// example, and the cells of the check's tables compared with its JSON,
// each number to the digits the cell shows.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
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

// The "design" object of `truvex-run --design --json project` (the report
// written beside it as HTML); null when the run failed.
inline nlohmann::json CliDesign(const std::string& truvexRun, const std::filesystem::path& project)
{
    QProcess run;
    run.start(QString::fromStdString(truvexRun),
              {"--design", "--json", QString::fromStdString(project.string())});
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "truvex-run did not finish";
        return nullptr;
    }
    std::ifstream in(std::filesystem::path(project).replace_extension(".json"));
    if (!in) {
        ADD_FAILURE() << "no JSON: " << run.readAllStandardOutput().toStdString();
        return nullptr;
    }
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

// The cell shows `value` to its digits: four significant ones, or two
// decimals for a utilisation. A value JSON has no number for is a "—".
inline testing::AssertionResult Shows(const std::string& cell, const nlohmann::json& value, bool twoDecimals = false)
{
    if (value.is_null())
        return cell.rfind("—", 0) == 0 ? testing::AssertionSuccess()
                                       : testing::AssertionFailure() << "'" << cell << "' for null";
    const double expected = value.get<double>();
    const std::optional<double> shown = ShownNumber(cell);
    if (!shown)
        return testing::AssertionFailure() << "'" << cell << "' shows no number for " << expected;
    const double half = twoDecimals || expected == 0
                            ? 0.005
                            : 0.5 * std::pow(10.0, std::floor(std::log10(std::abs(expected))) - 3);
    if (std::abs(*shown - expected) <= half * (1 + 1e-9))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "'" << cell << "' for " << expected;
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

// The embedment table (columns case, method, theoretical, design,
// provided, factor of safety, anchor forces, maximum moment, verdict)
// against the JSON's embedments.
inline void ExpectEmbedmentsMatch(const Table& rows, const nlohmann::json& embedments)
{
    ASSERT_EQ(rows.size(), embedments.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("embedment row " + std::to_string(i + 1));
        const std::vector<std::string>& row = rows[i];
        const nlohmann::json& e = embedments[i];
        ASSERT_EQ(row.size(), 9u);
        EXPECT_EQ(e["status"], "found") << "the examples are designed";
        EXPECT_TRUE(Shows(row[2], e["theoreticalEmbedment"]));
        EXPECT_TRUE(Shows(row[3], e["designEmbedment"]));
        EXPECT_TRUE(Shows(row[4], e["providedEmbedment"]));
        const std::string factor = row[5].find(" at least ") != std::string::npos ? After(row[5], " at least ")
                                                                                  : After(row[5], " = ");
        EXPECT_TRUE(Shows(factor, e["providedSafety"]["factor"])) << row[5];
        const nlohmann::json& forces = e["anchorForces"];
        if (forces.empty()) {
            EXPECT_EQ(row[6].rfind("—", 0), 0u) << row[6];
        } else {
            const std::vector<std::string> shown = Split(row[6], "; ");
            ASSERT_EQ(shown.size(), forces.size()) << row[6];
            for (std::size_t k = 0; k < shown.size(); ++k)
                EXPECT_TRUE(Shows(shown[k], forces[k]));
        }
        EXPECT_TRUE(Shows(row[7], e["maximumMoment"]));
        EXPECT_TRUE(Shows(After(row[7], " at "), e["zeroShearDepth"])) << row[7];
        const bool sufficient = e["providedEmbedment"].get<double>() >= e["designEmbedment"].get<double>() * (1 - 1e-9);
        EXPECT_EQ(row[8], sufficient ? "sufficient" : "insufficient");
    }
}

// The check table (columns case, check, demand, resistance or limit,
// utilisation, verdict, units) against the JSON's checks: bending, shear,
// deflection and the tiebacks of every case.
// `units` names the moment, force and length units as the report writes them.
inline void ExpectChecksMatch(const Table& rows, const nlohmann::json& checks, const nlohmann::json& units)
{
    std::size_t r = 0;
    const auto next = [&]() -> const std::vector<std::string>& {
        static const std::vector<std::string> none(7);
        if (r >= rows.size()) {
            ADD_FAILURE() << "the table ends at row " << r;
            return none;
        }
        return rows[r++];
    };
    const auto expectCheck = [&](const std::vector<std::string>& row, const nlohmann::json& check, const char* name,
                                 const nlohmann::json& demand, const std::string& unit) {
        SCOPED_TRACE(row[0] + " " + name);
        EXPECT_EQ(row[1].rfind(name, 0), 0u) << row[1];
        EXPECT_EQ(row[6], unit) << "in the report's symbols";
        if (check.is_null()) {
            EXPECT_TRUE(Shows(row[2], demand));
            EXPECT_EQ(row[3].rfind("—", 0), 0u) << row[3];
            EXPECT_EQ(row[4], "—");
            // A deflection without a limit says why; the others were not asked for.
            if (std::string(name) != "Deflection") {
                EXPECT_EQ(row[5], "not checked");
            }
            return;
        }
        EXPECT_TRUE(Shows(row[2], check["action"]));
        EXPECT_TRUE(Shows(row[3], check["resistance"]));
        EXPECT_TRUE(Shows(row[4], check["utilisation"], true));
        EXPECT_EQ(row[5], check["verdict"].get<std::string>());
    };
    const std::string length = units["length"], force = units["force"], moment = units["moment"];
    for (const nlohmann::json& c : checks) {
        expectCheck(next(), c["bending"], "Bending", c["maximumMoment"], moment);
        expectCheck(next(), c["shear"], "Shear", c["maximumShear"], force);
        expectCheck(next(), c["deflectionLimit"].get<double>() > 0 ? c["deflection"] : nlohmann::json(nullptr),
                    "Deflection", c["maximumDeflection"], length);
        for (const nlohmann::json& t : c["tiebacks"]) {
            const std::vector<std::string>& row = next();
            expectCheck(row, t["check"], "Tieback", nullptr, force);
            EXPECT_TRUE(Shows(After(row[1], " at "), t["depth"])) << row[1];
        }
    }
    EXPECT_EQ(r, rows.size()) << "rows beyond the JSON's checks";
}

}  // namespace truvex::test
