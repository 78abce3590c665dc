// Every bundled example against its golden report, plot-data and run-notes
// files. The date and time line is the only part masked. Run with
// TRUVEX_UPDATE_GOLDEN=1 (scripts/update-golden.sh) to rewrite the files.
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace truvex {
namespace {

class GoldenTest : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, OutputMatchesGoldenFiles)
{
    const std::string name = GetParam();
    // A relative folder keeps the report's file block the same on every
    // machine.
    const std::filesystem::path folder = "golden-run-" + name;
    // The folder is relative to the test's current directory. overwrite_existing lets a rerun
    // reuse a folder left by a failed ASSERT, which skips the final remove_all.
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(TRUVEX_EXAMPLES_DIR) / (name + ".tx5d"), folder / (name + ".tx5d"),
                               std::filesystem::copy_options::overwrite_existing);
    // The output paths come from the project path, and workDir keeps the scratch files inside the
    // run folder.
    RunRequest request = requestForProject(folder / (name + ".tx5d"));
    request.workDir = folder;
    const RunSummary summary = runProject(request);
    EXPECT_EQ(summary.status, RunSummary::Status::Completed) << summary.message;

    const std::filesystem::path golden = TRUVEX_GOLDEN_DIR;
    // Only the report is masked; the plot-data and run-notes files are compared byte for byte.
    const std::pair<std::filesystem::path, std::string> outputs[] = {
        {request.reportFile, test::maskDateLine(test::readFile(request.reportFile))},
        {request.plotFile, test::readFile(request.plotFile)},
        {request.notesFile, test::readFile(request.notesFile)},
    };
    // Only the variable's presence is tested, so any value, even an empty one, switches to
    // rewriting the golden files.
    const bool update = std::getenv("TRUVEX_UPDATE_GOLDEN") != nullptr;
    for (const auto& [path, text] : outputs) {
        // Golden files carry the output file names, so each example's three files sit side by side
        // in one folder.
        const std::filesystem::path goldenFile = golden / path.filename();
        if (update) {
            std::filesystem::create_directories(golden);
            test::writeFile(goldenFile, text);
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(goldenFile)) << goldenFile << " missing: run scripts/update-golden.sh";
        EXPECT_EQ(text, test::readFile(goldenFile)) << "differs from " << goldenFile;
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenTest, testing::ValuesIn(test::exampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names. For example, "bored-pile-wall-seven-soil-types-si" becomes
                             // "bored_pile_wall_seven_soil_types_si", and two names that differ
                             // only in punctuation would collide.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace truvex
