// The in-memory results, their JSON document and the parameter sweeps,
// checked against the report and plot-data files of the same runs.
#include "json_results.h"
#include "platform/TemporaryFolder.h"

#include "layout_format.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace truvex {
namespace {

// Runs each bundled example project, writes its results as JSON, and checks every case's station
// and tieback values against the rows of the printed report and the numbers of the plot-data file.
// The report is split into station and tieback tables by the dashed rule that heads each one. The
// plot-data file is read item by item, skipping pressure points and p-y curves, to reach each
// case's station block. The JSON test runs once per example file. A second test checks the case
// kinds named for long-term, staged and single projects.
const std::filesystem::path kExamples = TRUVEX_EXAMPLES_DIR;

// The lines come without their '\n', so they compare directly with rows built by printed.
std::vector<std::string> fileLines(const std::filesystem::path& file)
{
    std::istringstream in(test::readFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A line in one of the report's layouts, without its line end.
template <class... Values>
std::string printed(std::string_view layout, const Values&... values)
{
    std::string line = format(layout, values...);
    // The layout may end in a line break; removing it lets the result equal a report line read by
    // getline.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

// The station rows of every results table of a report, and its tieback rows.
void reportRows(const std::vector<std::string>& report, std::vector<std::vector<std::string>>& stationTables,
                std::vector<std::vector<std::string>>& tiebackTables)
{
    for (std::size_t i = 0; i < report.size(); ++i) {
        // rfind at position 0 only tests the line's start. The two rules differ at the ninth
        // character (dash against space), so a line can match at most one of them.
        const bool stations = report[i].rfind("   ------    ----", 0) == 0;
        const bool tiebacks = report[i].rfind("   -----  -----", 0) == 0;
        if (!stations && !tiebacks)
            continue;
        std::vector<std::string> rows;
        // A table's rows run until the first empty line or the end of the report.
        for (std::size_t j = i + 1; j < report.size() && !report[j].empty(); ++j)
            rows.push_back(report[j]);
        (stations ? stationTables : tiebackTables).push_back(rows);
    }
}

// The results sections of a plot-data file, read item by item as the front
// end reads it: per case the pressure points, the p-y curves, the results.
std::vector<std::vector<std::vector<double>>> plotResults(const std::filesystem::path& file, std::size_t cases)
{
    std::istringstream in(test::readFile(file));
    std::vector<std::vector<std::vector<double>>> sections;
    for (std::size_t c = 0; c < cases; ++c) {
        double value = 0;
        int count = 0;
        in >> count;
        // Each pressure point is four numbers, read only to move past them.
        for (int i = 0; i < 4 * count; ++i)
            in >> value;
        int units = 0, curves = 0;
        in >> units >> curves;
        // Each curve is a label and a point count, followed by that many x,y pairs.
        for (int k = 0; k < curves; ++k) {
            double label = 0;
            int points = 0;
            in >> label >> points;
            for (int i = 0; i < 2 * points; ++i)
                in >> value;
        }
        // After the block code, station count and units come five values per station, in the order
        // used at the values vector below.
        int blockCode = 0, stations = 0;
        in >> blockCode >> stations >> units;
        std::vector<std::vector<double>> rows(static_cast<std::size_t>(stations), std::vector<double>(5));
        for (std::vector<double>& row : rows)
            for (double& v : row)
                in >> v;
        sections.push_back(rows);
    }
    // The stream fails if any read failed, for example if the file holds fewer cases than asked
    // for.
    EXPECT_TRUE(in) << file;
    return sections;
}

class ExampleJson : public testing::TestWithParam<std::string> {};

TEST_P(ExampleJson, EqualsTheReportTableAndThePlotData)
{
    const TTemporaryFolder folder;
    const std::filesystem::path project = folder.Path() / GetParam();
    // The example is copied into the temporary folder, which also serves as the work directory, so
    // the run and its JSON use the copy.
    std::filesystem::copy_file(kExamples / GetParam(), project);
    RunRequest request = requestForProject(project);
    request.workDir = folder.Path();
    const RunSummary summary = runProject(request);
    ASSERT_EQ(summary.status, RunSummary::Status::Completed) << summary.message;

    ASSERT_NO_THROW(writeResultsJson(project, summary));
    const nlohmann::json document = nlohmann::json::parse(test::readFile(jsonFileFor(project)));
    const nlohmann::json& cases = document.at("cases");
    // There is one JSON case per case run, and below, one report station table per case.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(summary.casesRun));

    const std::vector<std::string> report = fileLines(request.reportFile);
    std::vector<std::vector<std::string>> stationTables, tiebackTables;
    reportRows(report, stationTables, tiebackTables);
    ASSERT_EQ(stationTables.size(), cases.size());
    const auto plot = plotResults(request.plotFile, cases.size());

    std::size_t tiebackTable = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const nlohmann::json& stations = cases[c].at("stations");
        // The report prints the wall's stations, the plot data one more.
        ASSERT_EQ(stations.size(), stationTables[c].size() + 1) << "case " << c + 1;
        ASSERT_EQ(stations.size(), plot[c].size());
        for (std::size_t s = 0; s < stations.size(); ++s) {
            const nlohmann::json& row = stations[s];
            const double depth = row.at("depth"), deflection = row.at("deflection"), slope = row.at("slope"),
                         moment = row.at("moment"), shear = row.at("shear"), reaction = row.at("netReaction"),
                         ei = row.at("ei");
            // The extra plot-data station has no report row, so it is checked only against the
            // plot data.
            if (s < stationTables[c].size()) {
                // The JSON numbers, printed through the report's own layout, must reproduce the
                // report row character for character.
                EXPECT_EQ(printed("(2X, I4, 2X, E10.3, 6E12.3)", row.at("station").get<int>(), depth, deflection,
                                 slope, moment, shear, reaction, ei),
                          stationTables[c][s]);
            }
            const std::vector<double> values = {depth, deflection, moment, shear, reaction};
            for (std::size_t k = 0; k < values.size(); ++k)
                EXPECT_EQ(printed("(E13.4)", values[k]), printed("(E13.4)", plot[c][s][k]))
                    << "case " << c + 1 << " station " << s << " value " << k;
        }
        // Each message must appear in the report, indented by five spaces.
        for (const nlohmann::json& message : cases[c].at("messages"))
            EXPECT_NE(test::readFile(request.reportFile).find("     " + message.get<std::string>()), std::string::npos)
                << message;
        const nlohmann::json& tiebacks = cases[c].at("tiebacks");
        // A case without tiebacks has no tieback table in the report, so the table index advances
        // only for cases that have them.
        if (tiebacks.empty())
            continue;
        ASSERT_LT(tiebackTable, tiebackTables.size());
        const std::vector<std::string>& rows = tiebackTables[tiebackTable++];
        ASSERT_EQ(tiebacks.size(), rows.size());
        for (std::size_t t = 0; t < rows.size(); ++t)
            EXPECT_EQ(printed("(1X, I5, 2X, I5, 2X, E12.3, 3(2X, E15.4))", tiebacks[t].at("number").get<int>(),
                             tiebacks[t].at("station").get<int>(), tiebacks[t].at("depth").get<double>(),
                             tiebacks[t].at("horizontalForcePerStation").get<double>(),
                             tiebacks[t].at("axialForcePerStation").get<double>(),
                             tiebacks[t].at("forcePerTieback").get<double>()),
                      rows[t]);
    }
    // Every tieback table in the report was matched by some case.
    EXPECT_EQ(tiebackTable, tiebackTables.size());
}

std::vector<std::string> exampleNames()
{
    std::vector<std::string> names;
    // The files are the same as those of the other test's examples list, sorted so the instances
    // keep a stable order.
    for (const auto& entry : std::filesystem::directory_iterator(kExamples))
        if (entry.path().extension() == ".tx5d")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleJson, testing::ValuesIn(exampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             // Test names allow only letters, digits and underscores, so hyphens
                             // in file stems become underscores.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(CaseKinds, NameTheShortTermLongTermAndStageCases)
{
    const TTemporaryFolder folder;
    // The expected kinds are listed in the order the cases run.
    const std::pair<const char*, std::vector<std::string>> projects[] = {
        {"trench-wall-long-term-si.tx5d", {"short-term", "long-term"}},
        {"basement-three-stages-si.tx5d", {"stage", "stage", "stage"}},
        {"cantilever-sheet-pile-si.tx5d", {"single"}},
    };
    for (const auto& [name, kinds] : projects) {
        RunRequest request = requestForProject(kExamples / name);
        // The output files go into the temporary folder in place of the paths requestForProject
        // chose.
        request.reportFile = folder.Path() / "r.tx5o";
        request.plotFile = folder.Path() / "r.tx5p";
        request.notesFile = folder.Path() / "r.tx5r";
        request.workDir = folder.Path();
        const RunSummary summary = runProject(request);
        std::vector<std::string> found;
        for (const CaseResults& results : summary.cases)
            found.push_back(caseKindName(results.kind));
        EXPECT_EQ(found, kinds) << name;
    }
}

}  // namespace
}  // namespace truvex
