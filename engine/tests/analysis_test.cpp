// The analysis in memory against the run through files: the same results,
// the same texts (the date and time line aside) and the same stops, for
// every bundled example and for damaged project texts; and analyses on
// several threads at once.
#include "layout_format.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <thread>

namespace truvex {
namespace {

std::string exampleText(const std::string& name)
{
    return test::readFile(std::filesystem::path(TRUVEX_EXAMPLES_DIR) / (name + ".tx5d"));
}

// The options that make all three texts, with the file names a run of the
// project file `project` shows in its report.
AnalysisOptions allTexts(const std::filesystem::path& project)
{
    AnalysisOptions options;
    options.reportText = options.plotDataText = options.runNotesText = true;
    options.request = requestForProject(project);
    return options;
}

// Two summaries with the same outcome and bit for bit the same results.
void expectSameSummary(const RunSummary& actual, const RunSummary& expected)
{
    EXPECT_EQ(actual.status, expected.status);
    EXPECT_EQ(actual.message, expected.message);
    EXPECT_EQ(actual.casesRun, expected.casesRun);
    ASSERT_EQ(actual.cases.size(), expected.cases.size());
    for (std::size_t c = 0; c < actual.cases.size(); ++c) {
        const CaseResults& a = actual.cases[c];
        const CaseResults& e = expected.cases[c];
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.title, e.title);
        EXPECT_EQ(a.iterations, e.iterations);
        EXPECT_EQ(a.closed, e.closed);
        EXPECT_EQ(a.messages, e.messages);
        ASSERT_EQ(a.stations.size(), e.stations.size());
        for (std::size_t j = 0; j < a.stations.size(); ++j) {
            const StationResults& s = a.stations[j];
            const StationResults& t = e.stations[j];
            EXPECT_TRUE(s.x == t.x && s.deflection == t.deflection && s.slope == t.slope && s.moment == t.moment &&
                        s.shear == t.shear && s.netReaction == t.netReaction && s.ei == t.ei)
                << "case " << c + 1 << " station " << j;
        }
        ASSERT_EQ(a.tiebacks.size(), e.tiebacks.size());
        for (std::size_t k = 0; k < a.tiebacks.size(); ++k)
            EXPECT_TRUE(a.tiebacks[k].horizontalForce == e.tiebacks[k].horizontalForce &&
                        a.tiebacks[k].forcePerTieback == e.tiebacks[k].forcePerTieback);
    }
}

// The station values of every results section of a plot-data text, read
// as its reader does: per case the earth-pressure points, the p-y curves,
// then the results.
std::vector<std::vector<std::string>> plottedStationValues(const std::string& plot)
{
    std::istringstream in(plot);
    std::vector<std::vector<std::string>> cases;
    auto skip = [&in](long count) {
        std::string token;
        for (long i = 0; i < count; ++i)
            in >> token;
    };
    int pressurePoints = 0;
    while (in >> pressurePoints) {
        skip(4L * pressurePoints);
        int units = 0, curves = 0;
        in >> units >> curves;
        for (int c = 0; c < curves; ++c) {
            std::string label;
            int points = 0;
            in >> label >> points;
            skip(2L * points);
        }
        int blockCode = 0, stations = 0;
        in >> blockCode >> stations >> units;
        std::vector<std::string> values(5 * static_cast<std::size_t>(stations));
        for (std::string& value : values)
            in >> value;
        cases.push_back(std::move(values));
    }
    return cases;
}

// The same values as the plot-data file prints them.
std::vector<std::string> printedStationValues(const CaseResults& results)
{
    std::vector<std::string> values;
    for (const StationResults& s : results.stations)
        for (double value : {s.x, s.deflection, s.moment, s.shear, s.netReaction}) {
            std::string field = format("(E13.4)", value);
            field.erase(std::remove_if(field.begin(), field.end(), [](char c) { return std::isspace(c); }), field.end());
            values.push_back(field);
        }
    return values;
}

class ThreeWays : public testing::TestWithParam<std::string> {};

// Through files, in memory with the three texts, and in memory without
// outputs: one answer, and no file made in memory.
TEST_P(ThreeWays, OneAnswer)
{
    const std::string text = exampleText(GetParam());
    test::TempDir folder;
    const test::RunOutput files = test::runProjectText(folder.path(), text);
    ASSERT_EQ(files.summary.status, RunSummary::Status::Completed) << files.summary.message;

    test::TempDir empty;
    AnalysisOptions options = allTexts(folder / "wall.tx5d");
    options.request.workDir = empty.path();
    const Analysis texts = analyseProject(text, options);
    EXPECT_EQ(test::maskDateLine(texts.reportText), files.report);
    EXPECT_EQ(texts.plotDataText, files.plot);
    EXPECT_EQ(texts.runNotesText, files.notes);
    expectSameSummary(texts.summary, files.summary);

    options = AnalysisOptions();
    options.request.workDir = empty.path();
    const Analysis bare = analyseProject(text, options);
    expectSameSummary(bare.summary, files.summary);
    EXPECT_TRUE(bare.reportText.empty() && bare.plotDataText.empty() && bare.runNotesText.empty());
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));

    const auto plotted = plottedStationValues(files.plot);
    ASSERT_EQ(plotted.size(), bare.summary.cases.size());
    for (std::size_t c = 0; c < plotted.size(); ++c)
        EXPECT_EQ(printedStationValues(bare.summary.cases[c]), plotted[c]) << "case " << c + 1;
}

INSTANTIATE_TEST_SUITE_P(Examples, ThreeWays, testing::ValuesIn(test::exampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Only the texts asked for are made.
TEST(AnalysisInMemory, MakesOnlyTheTextsAskedFor)
{
    AnalysisOptions options;
    options.plotDataText = true;
    const Analysis analysis = analyseProject(test::kSmallWallProject, options);
    EXPECT_EQ(analysis.summary.status, RunSummary::Status::Completed);
    EXPECT_TRUE(analysis.reportText.empty());
    EXPECT_FALSE(analysis.plotDataText.empty());
    EXPECT_TRUE(analysis.runNotesText.empty());
}

// Files asked for: the project's text is analysed into the files a run of
// its project file writes.
TEST(AnalysisInMemory, FilesAsARunWritesThem)
{
    const std::string text = exampleText("cantilever-sheet-pile-soft-clay-english");
    test::TempDir fromFile, fromText;
    const test::RunOutput expected = test::runProjectText(fromFile.path(), text);
    AnalysisOptions options;
    options.files = true;
    options.request = requestForProject(fromText / "wall.tx5d");
    options.request.workDir = fromText.path();
    const Analysis analysis = analyseProject(text, options);
    expectSameSummary(analysis.summary, expected.summary);
    EXPECT_EQ(test::maskDateLine(test::readFile(fromText / "wall.tx5o")),
              test::maskDateLine(expected.report).replace(expected.report.find(fromFile.path().string()),
                                                          fromFile.path().string().size(), fromText.path().string()));
    EXPECT_EQ(test::readFile(fromText / "wall.tx5p"), expected.plot);
    EXPECT_EQ(test::readFile(fromText / "wall.tx5r"), expected.notes);
    EXPECT_EQ(test::readFile(fromText / "SOILDATA"), test::readFile(fromFile / "SOILDATA"));
}

// Damaged project texts: every bundled example cut short at six places,
// and a few values replaced by ones the engine must refuse. In memory they
// end in the same message, the same texts and the same results as through
// files.
TEST(AnalysisInMemory, DamagedProjectsStopAsThroughFiles)
{
    std::vector<std::string> texts;
    for (const std::string& name : test::exampleNames()) {
        const std::string text = exampleText(name);
        for (std::size_t part = 1; part < 7; ++part)
            texts.push_back(text.substr(0, text.size() * part / 7));
    }
    const std::string pile = exampleText("cantilever-sheet-pile-soft-clay-english");
    const std::size_t secondLine = pile.find('\n') + 1;
    for (const char* control : {"1 0 1 0 2 2 0 0 0 0", "1 0 1 0 2 2 0 0 -1 0", "1 0 1 0 9 2 0 0 0 0"})
        texts.push_back(pile.substr(0, secondLine) + control + pile.substr(pile.find('\n', secondLine)));
    texts.push_back(std::string(test::kSmallWallProject).replace(std::string(test::kSmallWallProject).find("50000"), 5,
                                                                 "1E300"));

    std::set<std::string> messages;
    for (const std::string& text : texts) {
        test::TempDir folder;
        const test::RunOutput files = test::runProjectText(folder.path(), text);
        messages.insert(files.summary.message);
        const Analysis memory = analyseProject(text, allTexts(folder / "wall.tx5d"));
        SCOPED_TRACE(files.summary.message);
        expectSameSummary(memory.summary, files.summary);
        EXPECT_EQ(test::maskDateLine(memory.reportText), files.report);
        EXPECT_EQ(memory.plotDataText, files.plot);
        EXPECT_EQ(memory.runNotesText, files.notes);
        expectSameSummary(analyseProject(text).summary, files.summary);
    }
    EXPECT_GE(messages.size(), 10u);   // the damage reaches many different stops
}

// Two threads analysing different projects at once get what one after the
// other gets.
TEST(AnalysisInMemory, ThreadsAnalyseIndependently)
{
    const std::string projects[] = {exampleText("bored-pile-wall-seven-soil-types-si"),
                                    exampleText("basement-three-stages-si")};
    Analysis sequential[2];
    for (int i = 0; i < 2; ++i)
        sequential[i] = analyseProject(projects[i], allTexts("wall.tx5d"));

    Analysis concurrent[2][10];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread([&, i] {
            for (Analysis& analysis : concurrent[i])
                analysis = analyseProject(projects[i], allTexts("wall.tx5d"));
        });
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < 2; ++i)
        for (const Analysis& analysis : concurrent[i]) {
            expectSameSummary(analysis.summary, sequential[i].summary);
            EXPECT_EQ(test::maskDateLine(analysis.reportText), test::maskDateLine(sequential[i].reportText));
            EXPECT_EQ(analysis.plotDataText, sequential[i].plotDataText);
            EXPECT_EQ(analysis.runNotesText, sequential[i].runNotesText);
        }
}

}  // namespace
}  // namespace truvex
