// truvex-run as a user calls it: files it must leave alone, outputs that
// would collide, and failures that stay with their file.
#include "platform/TemporaryFolder.h"
#include "truvex_run_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace truvex::testing_support;

// A process number that was in use and is no more: that of a child that
// has come and gone.
pid_t deadPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

struct CliCase {
    const char* name;
    std::function<void(const fs::path&)> setUp;
    std::string arguments;
    int exitCode;
    std::vector<std::string> expectedLines;   // each must appear in the output
    std::vector<std::pair<std::string, std::string>> untouched;   // file, content it keeps
    std::vector<std::string> absent = {};                         // files that must not be there
    std::function<void(const fs::path&)> check = {};              // further checks of the folder
};

void PrintTo(const CliCase& c, std::ostream* out) { *out << c.name; }

#ifdef TRUVEX_WITH_SWEEP
std::string longName() { return std::string(300, 'n') + ".csv"; }
#endif

std::vector<CliCase> cliCases()
{
    const std::string wall = exampleProject();
    const std::string sand = exampleProject("cantilever-sheet-pile-sand-english.tx5d");
    const std::string stages = exampleProject("basement-three-stages-si.tx5d");
    const auto sandAsWall = [sand](const fs::path& dir) { writeFile(dir / "wall.tx5d", sand); };
    return {
        {"ResultFileNamedAsProject",
         [](const fs::path& dir) {
             writeFile(dir / "p.tx5p", "plot data of an earlier run");
             writeFile(dir / "p.tx5o", "report of an earlier run");
         },
         "p.tx5p p.tx5o",
         1,
         {"p.tx5p: a result file, not a project; left unchanged (give --plot DIR to draw it)",
          "p.tx5o: a result file, not a project; left unchanged"},
         {{"p.tx5p", "plot data of an earlier run"}, {"p.tx5o", "report of an earlier run"}}},
        {"SameProjectTwice", [wall](const fs::path& dir) { writeFile(dir / "wall.tx5d", wall); }, "wall.tx5d ./wall.tx5d",
         1, {"./wall.tx5d: its results would replace those of wall.tx5d; skipped", "wall.tx5d: 1 case analysed"}, {}},
        {"TwoProjectsOneOutputName",
         [wall](const fs::path& dir) {
             writeFile(dir / "wall.tx5d", wall);
             writeFile(dir / "wall", wall);
         },
         "wall.tx5d wall", 1, {"wall: its results would replace those of wall.tx5d; skipped"}, {}},
        {"PicturesOfTwoFoldersCollide",
         [wall](const fs::path& dir) {
             writeFile(dir / "a" / "wall.tx5d", wall);
             writeFile(dir / "b" / "wall.tx5d", wall);
         },
         "--plot pics a/wall.tx5d b/wall.tx5d", 1,
         {"b/wall.tx5d: its results would replace those of a/wall.tx5d; skipped"}, {}},
        {"DirectoryThenProject",
         [wall](const fs::path& dir) {
             fs::create_directory(dir / "d.tx5d");
             writeFile(dir / "wall.tx5d", wall);
         },
         "d.tx5d wall.tx5d", 1, {"d.tx5d: IT IS A DIRECTORY", "wall.tx5d: 1 case analysed"}, {}},
        // Plot data to draw that is no regular file is named with its
        // reason and never opened (a pipe would block); drawing goes on.
        {"PlotOfSpecialFilesThenProject",
         [wall](const fs::path& dir) {
             fs::create_directory(dir / "folder.tx5p");
             ASSERT_EQ(mkfifo((dir / "pipe.tx5p").c_str(), 0644), 0);
             fs::create_symlink("/dev/zero", dir / "device.tx5p");
             writeFile(dir / "wall.tx5d", wall);
         },
         "--plot pics folder.tx5p pipe.tx5p device.tx5p wall.tx5d", 1,
         {"folder.tx5p: Cannot open file \"folder.tx5p\". It is a folder, not a file.",
          "pipe.tx5p: Cannot open file \"pipe.tx5p\". It is not a regular file but a pipe, device or socket.",
          "device.tx5p: Cannot open file \"device.tx5p\". It is not a regular file but a pipe, device or socket.",
          "wall.tx5p: 7 pictures in pics"},
         {}},
        // The JSON file is never written through a link in its place nor
        // replaces it, and leaves special files alone (a pipe is never
        // opened); the analysis itself is done.
        {"JsonOverALink",
         [wall](const fs::path& dir) {
             writeFile(dir / "wall.tx5d", wall);
             writeFile(dir / "elsewhere" / "target.txt", "keep me");
             fs::create_symlink("elsewhere/target.txt", dir / "wall.json");
         },
         "--json wall.tx5d", 1, {"wall.json is a symbolic link; not written through it", "wall.tx5d: 1 case analysed"},
         {{"elsewhere/target.txt", "keep me"}}, {},
         [](const fs::path& dir) {
             EXPECT_EQ(fs::read_symlink(dir / "wall.json"), fs::path("elsewhere/target.txt"));
         }},
        {"JsonOverAPipe",
         [wall](const fs::path& dir) {
             writeFile(dir / "wall.tx5d", wall);
             ASSERT_EQ(mkfifo((dir / "wall.json").c_str(), 0644), 0);
         },
         "--json wall.tx5d", 1, {"wall.json is a pipe, device or socket; left alone", "wall.tx5d: 1 case analysed"}, {}},
        {"JsonOverAFolder",
         [wall](const fs::path& dir) {
             writeFile(dir / "wall.tx5d", wall);
             fs::create_directory(dir / "wall.json");
         },
         "--json wall.tx5d", 1, {"wall.json is a folder; left alone"}, {}},
        // A run that never solved a case says why and claims no closure.
        {"JsonOfARunThatStopped",
         [sand](const fs::path& dir) {
             std::string noFriction = sand;
             for (std::size_t at; (at = noFriction.find("  36 ")) != std::string::npos;)
                 noFriction.replace(at, 5, "  0 ");
             writeFile(dir / "wall.tx5d", noFriction);
         },
         "--json wall.tx5d", 1,
         {"wall.tx5d: stopped: ERROR -- SOIL LAYER 1: THE FRICTION ANGLE OF A SAND MUST BE GREATER THAN ZERO; "
          "0 cases, 0 iterations; JSON "},
         {}, {},
         [](const fs::path& dir) {
             const std::string json = readFile(dir / "wall.json");
             EXPECT_NE(json.find("\"status\": \"input-error\""), std::string::npos) << json;
         }},
#ifdef TRUVEX_WITH_SWEEP
        // A value swept twice, or a row under two names, would label rows
        // with values the runs never had: nothing runs.
        {"SweepOfOneValueTwice", sandAsWall,
         "--sweep free-height=60:120:60 --sweep free-height=30:30:1 --output t.csv wall.tx5d", 2,
         {"--sweep free-height and --sweep free-height change the same value; sweep each value once"}, {}, {"t.csv"}},
        {"SweepOfARowUnderTwoNames", sandAsWall,
         "--sweep layer1.phi=30:34:2 --sweep layer1.phi.top=30:30:1 --output t.csv wall.tx5d", 2,
         {"--sweep layer1.phi and --sweep layer1.phi.top change the same value"}, {}, {"t.csv"}},
        {"SweepOfTheTwoRowsOfALayer", sandAsWall,
         "--sweep layer1.phi.bottom=30:34:2 --sweep layer1.phi.top=30:30:1 --output t.csv wall.tx5d", 0,
         {"wall.tx5d: 3 runs; table t.csv"}, {}},
        // The table's place is checked before the first run.
        {"SweepIntoAMissingFolder", sandAsWall, "--sweep surcharge=0:1:1 --output missing/t.csv wall.tx5d", 2,
         {"truvex-run: missing/t.csv cannot be written: the folder missing does not exist; name another table "
          "with --output"},
         {}},
        {"SweepUnderANameTooLong", sandAsWall, "--sweep surcharge=0:1:1 --output " + longName() + " wall.tx5d", 2,
         {"truvex-run: " + longName() + " cannot be written: File name too long"}, {}},
        {"SweepIntoAFileAsFolder",
         [sand](const fs::path& dir) {
             writeFile(dir / "wall.tx5d", sand);
             writeFile(dir / "file.txt", "a file");
         },
         "--sweep surcharge=0:1:1 --output file.txt/t.csv wall.tx5d", 2,
         {"truvex-run: file.txt/t.csv cannot be written: Not a directory"}, {{"file.txt", "a file"}}},
        // A staged project takes its excavation from its stages: sweeping
        // the free height runs, with a warning that names it.
        {"SweepOfAValueTheProjectDoesNotUse",
         [stages](const fs::path& dir) { writeFile(dir / "stages.tx5d", stages); },
         "--sweep free-height=1:2:1 --output t.csv stages.tx5d", 0,
         {"truvex-run: warning: --sweep free-height: the analysis of this project does not use the free height",
          "stages.tx5d: 2 runs; table t.csv"},
         {}},
#endif
    };
}

class TruvexRunTest : public testing::TestWithParam<CliCase> {};

TEST_P(TruvexRunTest, LeavesOthersFilesAloneAndGoesOn)
{
    const truvex::TTemporaryFolder folder, tmp;
    GetParam().setUp(folder.Path());
    const Result result = runIn(folder.Path(), GetParam().arguments, tmp.Path());
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    for (const std::string& line : GetParam().expectedLines)
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n--- output:\n" << result.output;
    for (const auto& [file, content] : GetParam().untouched)
        EXPECT_EQ(readFile(folder.Path() / file), content) << file;
    for (const std::string& file : GetParam().absent)
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / file))) << file;
    if (GetParam().check)
        GetParam().check(folder.Path());
    // No scratch folder is left behind, whatever the outcome.
    for (const auto& entry : fs::directory_iterator(tmp.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("truvex-run-")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Calls, TruvexRunTest, testing::ValuesIn(cliCases()),
                         [](const testing::TestParamInfo<CliCase>& info) { return info.param.name; });

// A file size limit (30 kB, in the shell's 512-byte blocks) stands in for a
// full disk: the report of the seven-soil example cannot be written whole.
TEST(TruvexRunOutputs, FailedWriteFailsTheCall)
{
    const truvex::TTemporaryFolder folder, tmp;
    writeFile(folder.Path() / "wall.tx5d",
              readFile(fs::path(TRUVEX_EXAMPLES_DIR) / "bored-pile-wall-seven-soil-types-si.tx5d"));
    const Result result = runIn(folder.Path(), "wall.tx5d", tmp.Path(), "ulimit -f 60 && ");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("     ERROR -- CANNOT WRITE THE REPORT FILE "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("wall.tx5d: CANNOT WRITE THE REPORT FILE "), std::string::npos) << result.output;
}

#ifdef TRUVEX_WITH_SWEEP
// Rows of runs that solved nothing say why and claim no closure.
TEST(TruvexRunSweep, RowsOfRunsThatStoppedSayWhyAndClaimNoClosure)
{
    const truvex::TTemporaryFolder folder, tmp;
    writeFile(folder.Path() / "wall.tx5d", exampleProject("cantilever-sheet-pile-sand-english.tx5d"));
    const Result result = runIn(folder.Path(), "--sweep layer1.phi=0:30:30 --output t.csv wall.tx5d", tmp.Path());
    EXPECT_EQ(result.exitCode, 1) << result.output;
    std::istringstream table(readFile(folder.Path() / "t.csv"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(table, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 3u) << result.output;
    EXPECT_TRUE(rows[0].starts_with("layer1.phi,status,cases,iterations,closed,")) << rows[0];
    EXPECT_TRUE(rows[1].starts_with(
        "0,stopped: ERROR -- SOIL LAYER 1: THE FRICTION ANGLE OF A SAND MUST BE GREATER THAN ZERO,0,0,,"))
        << rows[1];
    EXPECT_TRUE(rows[2].starts_with("30,completed,1,")) << rows[2];
    EXPECT_TRUE(rows[2].find(",yes,") != std::string::npos || rows[2].find(",no,") != std::string::npos) << rows[2];
}

#endif

// Temporary files and folders are cleared away by the next run when the
// process named in them is gone, never while it lives, and only when they
// are what that name says (a link is not followed).
TEST(TruvexRunLeftovers, OfKilledRunsAreRemovedAndOfLiveOnesKept)
{
    const truvex::TTemporaryFolder folder, tmp, elsewhere;
    const std::string dead = std::to_string(deadPid());
    const std::string live = std::to_string(getpid());
    writeFile(folder.Path() / "wall.tx5d", exampleProject("cantilever-sheet-pile-sand-english.tx5d"));
    writeFile(elsewhere.Path() / "kept.txt", "kept");
    const std::vector<std::string> stale = {
        "tmp/truvex-run-" + dead + "-a1b2c3/variant.tx5o.part-" + dead + "-1",
        "wall.json.part-" + dead + "-4",
#ifdef TRUVEX_WITH_SWEEP
        "t.csv.part-" + dead + "-2",
#endif
    };
    const std::vector<std::string> kept = {
        "tmp/truvex-run-" + live + "-a1b2c3/variant.tx5d",   // a live process's
        "tmp/truvex-run-Xy12ab/variant.tx5d",                 // no owner in its name
        "wall.json.part-" + live + "-4",
        "other.json.part-" + dead + "-4",                     // not this project's
    };
    const auto place = [&](const std::string& name) {
        return name.starts_with("tmp/") ? tmp.Path() / name.substr(4) : folder.Path() / name;
    };
    for (const std::string& name : stale)
        writeFile(place(name), "left behind");
    for (const std::string& name : kept)
        writeFile(place(name), "in use");
    fs::create_directory_symlink(elsewhere.Path(), tmp.Path() / ("truvex-run-" + dead + "-link"));

    EXPECT_EQ(runIn(folder.Path(), "--json wall.tx5d", tmp.Path()).exitCode, 0);
#ifdef TRUVEX_WITH_SWEEP
    EXPECT_EQ(runIn(folder.Path(), "--sweep surcharge=0:0:1 --output t.csv wall.tx5d", tmp.Path()).exitCode, 0);
#endif
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(place(name))) << name;
    EXPECT_FALSE(fs::exists(tmp.Path() / ("truvex-run-" + dead + "-a1b2c3")));
    for (const std::string& name : kept)
        EXPECT_EQ(readFile(place(name)), "in use") << name;
    EXPECT_EQ(readFile(tmp.Path() / ("truvex-run-" + dead + "-link") / "kept.txt"), "kept");
}

}  // namespace
