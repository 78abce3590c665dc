// Parameter sweeps run through sweepMain: the rows' values and results, and
// the sweeps refused before anything runs.
#include "platform/TemporaryFolder.h"
#include "sweep.h"

#include "test_support.h"
#include "truvex/engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace truvex {
namespace {

// Set at build time through TRUVEX_EXAMPLES_DIR, so the tests read the example projects in place.
const std::filesystem::path kExamples = TRUVEX_EXAMPLES_DIR;

// Runs a sweep in a scratch folder; the CSV read back by Python's csv module.
struct SweepRun {
    // The value sweepMain returns: these tests expect 0 when the table is written and 2 when the
    // sweep is refused.
    int status = 0;
    std::string errors;
    nlohmann::json rows;   // one object per row, every field a string
};

SweepRun runSweep(const TTemporaryFolder& folder, std::vector<std::string> arguments)
{
    const std::filesystem::path csv = folder.Path() / "table.csv";
    // Goes after the project path, so sweepMain must take options that follow the project.
    arguments.insert(arguments.end(), {"--output", csv.string()});
    std::ostringstream out, err;
    SweepRun run;
    run.status = sweepMain(arguments, out, err);
    run.errors = err.str();
    // A refused sweep leaves no table, and then rows stays a null JSON value.
    if (!std::filesystem::exists(csv))
        return run;
    const std::string command = "/usr/bin/python3 -c 'import csv, json, sys; "
                                "print(json.dumps(list(csv.DictReader(open(sys.argv[1], newline=\"\")))))' " +
                                csv.string();
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        text += static_cast<char>(c);
    // pclose gives the shell's exit status, so a nonzero value means Python failed to read or
    // convert the table.
    EXPECT_EQ(pclose(pipe), 0);
    run.rows = nlohmann::json::parse(text);
    return run;
}

// Converts one named field of every row with std::stod; at() throws if a row lacks the column, and
// stod throws if the text is not a number.
std::vector<double> column(const nlohmann::json& rows, const std::string& name)
{
    std::vector<double> values;
    for (const nlohmann::json& row : rows)
        values.push_back(std::stod(row.at(name).get<std::string>()));
    return values;
}

const std::string kSandCantilever = (kExamples / "cantilever-sheet-pile-sand-english.tx5d").string();

TEST(Sweep, ShorterEmbedmentGivesLargerHeadDeflection)
{
    // 24 increments of 6 in are free; the wall is embedded 22 to 34
    // increments, short of the embedment below which it stays fixed.
    const TTemporaryFolder folder;
    // Start and stop are both included and a negative step counts down: 58, 56, …, 46, seven rows.
    const SweepRun run = runSweep(folder, {"--sweep", "increments=58:46:-2", kSandCantilever});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.rows.size(), 7u);
    EXPECT_EQ(column(run.rows, "increments"), (std::vector<double>{58, 56, 54, 52, 50, 48, 46}));
    const std::vector<double> head = column(run.rows, "head_deflection [IN]");
    for (std::size_t i = 1; i < head.size(); ++i)
        EXPECT_GT(head[i], head[i - 1]) << "increments " << 58 - 2 * i;
}

// The runs of a sweep share project objects: a run after one with a
// shorter wall sees the project's own nodes, as a sweep of its own does.
// The wall has two sections; at 30 increments the node between them, 36,
// moves up to the tip.
TEST(Sweep, RunsAfterOtherIncrementCountsGiveTheirOwnResults)
{
    const TTemporaryFolder folder;
    std::string twoSections = test::readFile(kSandCantilever);
    const auto replace = [&](const std::string& from, const std::string& to) {
        // std::string::replace throws out_of_range when find returns npos, so a missing piece of
        // text fails the test rather than going unnoticed.
        twoSections.replace(twoSections.find(from), from.size(), to);
    };
    replace("1 0\t1\t0\t2", "1 0\t2\t0\t2");
    // The one row spanning 0 to 72 becomes rows 0 to 36 and 36 to 72, the second with EI 1E9,
    // giving the two sections that the test's comment describes.
    replace("0\t72\t1\t5.3418E9", "0\t36\t1\t5.3418E9\r\n36\t72\t1\t1E9");
    const std::filesystem::path project = folder.Path() / "two-sections.tx5d";
    // Binary mode keeps the inserted \r\n exactly as written.
    std::ofstream(project, std::ios::binary) << twoSections;

    // 13 values of phi times 2 increment counts (58, then 30) give 26 rows with phi outermost.
    // Every run at 58 increments after the first follows a run at 30 increments.
    const SweepRun both =
        runSweep(folder, {"--sweep", "layer1.phi=28:40:1", "--sweep", "increments=58:30:-28", project.string()});
    ASSERT_EQ(both.status, 0) << both.errors;
    std::vector<double> separate;
    // Each phi gets its own sweep and folder, so its run at 58 increments comes first and nothing
    // shortened runs before it.
    for (int phi = 28; phi <= 40; ++phi) {
        const TTemporaryFolder each;
        // Start equal to stop gives a single value.
        const std::string sweep = "layer1.phi=" + std::to_string(phi) + ":" + std::to_string(phi) + ":1";
        const SweepRun run = runSweep(each, {"--sweep", sweep, "--sweep", "increments=58:30:-28", project.string()});
        ASSERT_EQ(run.status, 0) << run.errors;
        for (double value : column(run.rows, "head_deflection [IN]"))
            separate.push_back(value);
    }
    // Compared exactly, so sharing objects between runs must not change any result even slightly.
    EXPECT_EQ(column(both.rows, "head_deflection [IN]"), separate);
}

TEST(Sweep, DeeperExcavationGivesLargerHeadDeflectionAndMoment)
{
    const TTemporaryFolder folder;
    // 96, 120, 144, 168: four rows.
    const SweepRun run = runSweep(folder, {"--sweep", "free-height=96:168:24", kSandCantilever});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<double> head = column(run.rows, "head_deflection [IN]");
    const std::vector<double> moment = column(run.rows, "max_moment [LBS-IN]");
    ASSERT_EQ(head.size(), 4u);
    for (std::size_t i = 1; i < head.size(); ++i) {
        EXPECT_GT(head[i], head[i - 1]);
        // Magnitudes are compared, since the largest moment may be negative.
        EXPECT_GT(std::fabs(moment[i]), std::fabs(moment[i - 1]));
    }
}

TEST(Sweep, StrongerSandGivesSmallerMoments)
{
    const TTemporaryFolder folder;
    // 28, 31, 34, 37, 40: five rows.
    const SweepRun run = runSweep(folder, {"--sweep", "layer1.phi=28:40:3", kSandCantilever});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<double> moment = column(run.rows, "max_moment [LBS-IN]");
    ASSERT_EQ(moment.size(), 5u);
    for (std::size_t i = 1; i < moment.size(); ++i)
        EXPECT_LT(std::fabs(moment[i]), std::fabs(moment[i - 1]));
}

TEST(Sweep, UnchangedValueGivesTheProjectsOwnResultsAndProductsCombine)
{
    const TTemporaryFolder folder;
    const std::filesystem::path project = kExamples / "soldier-pile-tieback-english.tx5d";
    // 3 prestress values times 2 EI values give 6 rows, the first sweep outermost, so each
    // prestress appears twice.
    const SweepRun run = runSweep(folder, {"--sweep", "tieback1.prestress=50000:70000:10000", "--sweep",
                                           "stiffness1.ei=1.1397E10:2.2794E10:1.1397E10", project.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.rows.size(), 6u);
    EXPECT_EQ(column(run.rows, "tieback1.prestress"), (std::vector<double>{50000, 50000, 60000, 60000, 70000, 70000}));

    // The first row, at 50000 and 1.1397E10, must match a plain run of the project exactly, as the
    // test's name takes those to be the project's own values.
    RunRequest request = requestForProject(project);
    // All four outputs go to the scratch folder.
    request.reportFile = folder.Path() / "r.tx5o";
    request.plotFile = folder.Path() / "r.tx5p";
    request.notesFile = folder.Path() / "r.tx5r";
    request.workDir = folder.Path();
    const RunSummary summary = runProject(request);
    EXPECT_EQ(column(run.rows, "tieback1_force [LBS]")[0], summary.cases.at(0).tiebacks.at(0).forcePerTieback);
    EXPECT_EQ(column(run.rows, "head_deflection [IN]")[0], summary.cases.at(0).stations.at(0).deflection);
}

TEST(Sweep, BadSweepsEndWithAMessageAndWriteNothing)
{
    // Each case pairs the arguments with a part of the expected error text.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--sweep", "depth=1:2:1"}, "unknown name \"depth\""},
        {{"--sweep", "layer0.phi=30:32:1"}, "unknown name"},
        {{"--sweep", "increments=40:80:0"}, "the step is 0"},
        {{"--sweep", "increments=40:80:-4"}, "the step goes away from the stop value"},
        {{"--sweep", "layer1.phi=80:95:5"}, "--sweep layer1.phi: 90 deg is beyond its limit"},
        {{"--sweep", "increments=40:500:20"}, "beyond its limit"},
        {{"--sweep", "increments=60.5:70:1"}, "beyond its limit"},
        {{"--sweep", "free-height=144:600:12"}, "--sweep free-height: 444 in is below the tip of the wall (432 in)"},
        {{"--sweep", "surcharge=nan:1:1"}, "is not a number"},
        {{"--sweep", "layer3.c=0:10:5"}, "the project has no such value"},
        {{"--sweep", "tieback1.prestress=0:10:5"}, "the project has no such value"},
        {{"--sweep", "layer1.phi=20:40:0.01", "--sweep", "surcharge=0:1:0.01"}, "more than 100000 runs"},
        {{"--sweep", "increments"}, "expected NAME=START:STOP:STEP"},
    };
    // Each case uses a fresh folder, so an empty folder shows that not even a partial table was
    // written.
    for (const auto& [arguments, message] : cases) {
        const TTemporaryFolder folder;
        std::vector<std::string> withProject = arguments;
        withProject.push_back(kSandCantilever);
        const SweepRun run = runSweep(folder, withProject);
        // arguments[1] is the first sweep's text, which labels the failing case.
        EXPECT_EQ(run.status, 2) << arguments[1];
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << arguments[1];
    }
}

// The shards' tables joined in order, the header once, are the whole
// sweep's table, also when some shards have no run at all.
TEST(Sweep, ShardsJoinedGiveTheWholeTable)
{
    const std::string project = (kExamples / "soldier-pile-tieback-english.tx5d").string();
    // 3 prestress values times 3 EI values give 9 runs.
    const std::vector<std::string> sweep = {"--sweep", "tieback1.prestress=50000:70000:10000", "--sweep",
                                            "stiffness1.ei=1.1397E10:3.4191E10:1.1397E10"};
    // Puts the sweep options first, then the extra options such as --shard, then the output and
    // project. It returns the table's raw text.
    const auto table = [&](const TTemporaryFolder& folder, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), sweep.begin(), sweep.end());
        arguments.insert(arguments.end(), {"--output", (folder.Path() / "t.csv").string(), project});
        std::ostringstream out, err;
        EXPECT_EQ(sweepMain(arguments, out, err), 0) << err.str();
        return test::readFile(folder.Path() / "t.csv");
    };
    const TTemporaryFolder wholeFolder;
    const std::string whole = table(wholeFolder, {});
    // The header keeps its newline, so each shard's rows start right after it.
    const std::string header = whole.substr(0, whole.find('\n') + 1);
    // With 13 shards there are more shards than the 9 runs; with 9 each shard gets exactly one
    // run.
    for (int shards : {1, 2, 4, 9, 13}) {
        std::string joined = header;
        int emptyShards = 0;
        for (int shard = 1; shard <= shards; ++shard) {
            const TTemporaryFolder folder;
            const std::string part = table(folder, {"--shard", std::to_string(shard) + "/" + std::to_string(shards)});
            ASSERT_EQ(part.substr(0, header.size()), header) << shard << "/" << shards;
            // Joining in shard order must give the whole table, so each shard takes its rows in
            // sweep order with no gaps or overlaps.
            joined += part.substr(header.size());
            // The bool adds 1 when a shard holds only the header.
            emptyShards += part.size() == header.size();
        }
        EXPECT_EQ(joined, whole) << shards << " shards";
        // For example, 13 shards leave 4 empty, and 4 shards leave none, so every shard has a row
        // until the runs run out.
        EXPECT_EQ(emptyShards, std::max(0, shards - 9)) << shards << " shards";
    }
}

TEST(Sweep, BadShardsEndWithAMessageAndWriteNothing)
{
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--shard", "0/3"}, "--shard 0/3: K must be 1 to 3"},
        {{"--shard", "4/3"}, "--shard 4/3: K must be 1 to 3"},
        {{"--shard", "1/0"}, "--shard 1/0: N must be 1 to 100000"},
        {{"--shard", "1/100001"}, "N must be 1 to 100000"},
        {{"--shard", "2"}, "--shard 2: expected K/N"},
        {{"--shard", "-1/3"}, "expected K/N"},
        {{"--shard", "1/3x"}, "expected K/N"},
        {{"--shard", "1/2", "--shard", "2/2"}, "--shard given twice"},
    };
    for (const auto& [arguments, message] : cases) {
        const TTemporaryFolder folder;
        // A valid sweep of 2 runs, so only the shard option can be at fault.
        std::vector<std::string> withSweep = {"--sweep", "surcharge=0:1:1"};
        withSweep.insert(withSweep.end(), arguments.begin(), arguments.end());
        withSweep.push_back(kSandCantilever);
        const SweepRun run = runSweep(folder, withSweep);
        // arguments.back() is the shard text, for example "2/2" in the case with two shards.
        EXPECT_EQ(run.status, 2) << arguments.back();
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << arguments.back();
    }
}

TEST(Sweep, AnExistingTableIsNotReplaced)
{
    const TTemporaryFolder folder;
    // An existing file at the output path must make the sweep stop before any run.
    std::ofstream(folder.Path() / "table.csv") << "mine\n";
    const SweepRun run = runSweep(folder, {"--sweep", "surcharge=0:1:1", kSandCantilever});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("table.csv exists already; not written over"), std::string::npos);
    // The file keeps its text, so it was neither truncated nor replaced.
    EXPECT_EQ(test::readFile(folder.Path() / "table.csv"), "mine\n");
}

}  // namespace
}  // namespace truvex
