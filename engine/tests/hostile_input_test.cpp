// Hostile and absurd input: every run ends with a message naming the cause,
// bounded in time, with no NaN or Infinity in its files, and the files it
// does not own (the project, previous results, files behind links) intact.
#include "earth_pressure.h"
#include "py_profile.h"
#include "scratch_files.h"
#include "test_support.h"
#include "text_output.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace truvex {
namespace {

// A small SI cantilever, its lines joined by `lineEnd`. Control record,
// increments, EI row, one load, one spring row.
std::string smallWall(const std::string& lineEnd = "\r\n")
{
    // The cases edit these lines by searching for their text. Changing a line here can make a
    // replaced() call miss its target.
    const char* const lines[] = {"Hostile wall",    "2 0 1 0 0 0 0 1 0 0", "20 0.25 1 1E-5 2.5 1", "0 20 1 60000",
                                 "1",               "1 0 0 15 0 0",        "1",                    "10 20 1 8000 0",
                                 "0"};
    std::string text;
    for (const char* line : lines)
        text += line + lineEnd;
    return text;
}

// Replaces only the first occurrence. `from` must occur, because passing npos as the position
// makes std::string::replace throw std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

bool holdsNonFinite(const std::string& text)
{
    // The search is case-sensitive and by substring, so any output word containing one of these
    // spellings, such as "INFO", also counts as non-finite.
    for (const char* word : {"nan", "NaN", "NAN", "inf", "Inf", "INF"})
        if (text.find(word) != std::string::npos)
            return true;
    return false;
}

struct HostileCase {
    const char* name;
    std::string project;
    // The message must be followed by the fixed closing block that the test appends.
    std::string message;   // the report line that ends the run
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

std::vector<HostileCase> hostileCases()
{
    const std::string wall = smallWall();
    // Sets the last control field and adds a tieback row after the load row. 4.9E-324 reads as the
    // smallest subnormal double, which the message prints as 5e-324.
    const std::string withTieback = replaced(replaced(wall, "0 1 0 0\r\n20", "0 1 0 1\r\n20"), "10 20 1 8000 0\r\n",
                                             "10 20 1 8000 0\r\n1 0.003 2E8 6 15 4.9E-324 100\r\n");
    // Sets another control field and inserts a three-line table before the final case line. Its
    // subnormal EI ends up on the eleventh project line, the line the message names.
    const std::string withMomentEi =
        replaced(replaced(wall, "0 1 0 0\r\n20", "0 1 1 0\r\n20"), "\r\n0\r\n", "\r\n0 20 2\r\n0 60000\r\n500 4.9E-324\r\n0\r\n");
    // Sets the earth-pressure option and adds a two-point pressure table whose second depth, 1E19,
    // lies far below the wall; the message quotes the wall length as 5.
    const std::string userPressure = replaced(replaced(wall, "2 0 1 0 0 0", "2 0 1 0 1 0"), "10 20 1 8000 0\r\n",
                                              "10 20 1 8000 0\r\n2\r\n0 0\r\n1E19 20\r\n");
    // Each case breaks one value and expects its own message. The limit cases use 1000000000 to go
    // far beyond a range. The long line adds 70000 blanks, past the 65536-character limit. The
    // echoed item shows each control byte as '?' and is cut to a short prefix followed by three
    // dots, so a 5000-character item cannot flood the report.
    return {
        {"TinyEi", replaced(wall, "0 20 1 60000", "0 20 1 4.9E-324"),
         "     ERROR -- EI 5e-324 ON LINE 4 OF THE PROJECT FILE IS TOO SMALL TO ANALYSE (LESS THAN 1E-9)"},
        {"TinyIncrementLength", replaced(wall, "20 0.25", "20 1E-300"),
         "     ERROR -- THE INCREMENT LENGTH 1e-300 IS TOO SMALL TO ANALYSE (LESS THAN 1E-9)"},
        {"TinyTiebackSpacing", withTieback,
         "     ERROR -- TIEBACK 1: THE SPACING 5e-324 IS TOO SMALL TO ANALYSE (LESS THAN 1E-9)"},
        {"TinyMomentEi", withMomentEi,
         "     ERROR -- EI 5e-324 ON LINE 11 OF THE PROJECT FILE IS TOO SMALL TO ANALYSE (LESS THAN 1E-9)"},
        {"PressureFarBelowTheTip", userPressure,
         "     ERROR -- EARTH PRESSURE DOWN TO DEPTH 1e+19 IS FAR BELOW THE WALL TIP (WALL LENGTH 5)"},
        {"EarthPressureOption", replaced(wall, "2 0 1 0 0 0", "2 0 1 0 1000000000 0"),
         "     ERROR -- EARTH PRESSURE OPTION 1000000000 ON LINE 2 OF THE PROJECT FILE MUST BE 0 TO 3"},
        {"PyOption", replaced(wall, "2 0 1 0 0 0", "2 0 1 0 0 3"),
         "     ERROR -- P-Y CURVE OPTION 3 ON LINE 2 OF THE PROJECT FILE MUST BE 0 TO 2"},
        {"StageCount", replaced(wall, "0 0 1 0 0\r\n20", "0 0 1000000000 0 0\r\n20"),
         "     ERROR -- NUMBER OF STAGES 1000000000 ON LINE 2 OF THE PROJECT FILE MUST BE 0 TO 5"},
        {"CaseCode", replaced(wall, "8000 0\r\n0\r\n", "8000 0\r\n7\r\n"),
         "     ERROR -- CASE CODE 7 ON LINE 9 OF THE PROJECT FILE IS NOT 0, 9 OR A STAGE NUMBER"},
        {"LineLongerThanAnyRecord", replaced(wall, "0 20 1 60000", "0 20 1 60000" + std::string(70000, ' ')),
         "     INPUT ERROR -- LINE 4 OF THE PROJECT FILE IS LONGER THAN 65536 CHARACTERS"},
        {"EchoedItemCutAndMadeHarmless", replaced(wall, "60000", "\x1b]0;pwned\x07" + std::string(5000, 'x')),
         "     INPUT ERROR -- '?]0;pwned?xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' ON LINE 4 OF THE PROJECT FILE IS NOT A "
         "NUMBER"},
    };
}

class HostileInputTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, EndsWithAMessageAndNoNonFiniteValue)
{
    test::TempDir folder;
    const auto out = test::runProjectText(folder.path(), GetParam().project);
    EXPECT_EQ(out.summary.status, RunSummary::Status::InputError) << out.summary.message;
    // Every input error ends the report with the message, three empty lines and the closing line
    // padded with 29 blanks.
    const std::string expected = GetParam().message + "\n\n\n\n     END OF ANALYSIS" + std::string(29, ' ') + "\n";
    // On failure, prints only the last 400 characters of the report. The guard keeps substr from
    // starting before zero when the report is shorter than that.
    EXPECT_TRUE(out.report.ends_with(expected)) << out.report.substr(out.report.size() > 400 ? out.report.size() - 400 : 0);
    // All three outputs are joined, so a non-finite value in any of them fails the case.
    EXPECT_FALSE(holdsNonFinite(out.report + out.plot + out.notes));
}

INSTANTIATE_TEST_SUITE_P(Values, HostileInputTest, testing::ValuesIn(hostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// Every convention of line ends reads alike.
TEST(LineEnds, CrOnlyAndCrLfReadAsLf)
{
    test::TempDir folder;
    // The LF run is the reference. The CR LF and CR-only runs must then give the same plot-data
    // and run-notes files.
    const auto lf = test::runProjectText(folder.path(), smallWall("\n"), "lf");
    ASSERT_EQ(lf.summary.status, RunSummary::Status::Completed) << lf.summary.message;
    for (const char* lineEnd : {"\r\n", "\r"}) {
        const auto other = test::runProjectText(folder.path(), smallWall(lineEnd), "other");
        EXPECT_EQ(other.summary.status, RunSummary::Status::Completed) << other.summary.message;
        EXPECT_EQ(other.plot, lf.plot);
        EXPECT_EQ(other.notes, lf.notes);
    }
}

// A title is echoed with its control characters replaced, like a bad item.
TEST(EchoedTitle, ControlCharactersAreReplaced)
{
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"\x1b[2J\x1b[31mRed wall", "?[2J?[31mRed wall"},
        {"Bell\x07 and delete\x7f", "Bell? and delete?"},
        {"Tab\tin title\x01", "Tab?in title?"},
    };
    test::TempDir folder;
    for (const auto& c : cases) {
        const auto run = test::runProjectText(folder.path(), replaced(smallWall(), "Hostile wall", c.title));
        ASSERT_EQ(run.summary.status, RunSummary::Status::Completed) << run.summary.message;
        EXPECT_NE(run.report.find(c.shown), std::string::npos) << c.shown;
        // Where char is signed, bytes above 0x7f are negative and do not count. Only the ASCII
        // controls other than CR and LF, plus DEL, are counted.
        const auto isControl = [](char ch) { return (ch >= 0 && ch < 0x20 && ch != '\n' && ch != '\r') || ch == 0x7f; };
        for (const std::string& output : {run.report, run.plot, run.notes})
            EXPECT_EQ(std::count_if(output.begin(), output.end(), isControl), 0) << c.shown;
    }
}

TEST(TextOutputGuard, NonFiniteNumberEndsTheRun)
{
    TextOutput sink;
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(sink.write("(E10.3)", value), RunStop);
    EXPECT_NO_THROW(sink.write("(E10.3)", 1.5));
}

// Project paths that are no regular file are refused at once (a FIFO would
// block the run for ever, a device feed it without end).
struct ProjectPathCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
};

void PrintTo(const ProjectPathCase& c, std::ostream* out) { *out << c.name; }

class ProjectPathTest : public testing::TestWithParam<ProjectPathCase> {};

TEST_P(ProjectPathTest, IsRefusedWithItsReason)
{
    test::TempDir folder;
    const std::filesystem::path project = folder / "wall.tx5d";
    GetParam().make(project);
    RunRequest request = requestForProject(project);
    request.workDir = folder.path();
    const RunSummary summary = runProject(request);
    EXPECT_EQ(summary.status, RunSummary::Status::FileError);
    // The message carries the full project path and the reason, without the report's leading
    // blanks.
    EXPECT_EQ(summary.message, "CANNOT OPEN THE PROJECT FILE " + project.string() + ": " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProjectPathTest,
    testing::Values(
        ProjectPathCase{"Directory", [](const auto& path) { std::filesystem::create_directory(path); },
                        "IT IS A DIRECTORY"},
        ProjectPathCase{"Fifo", [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
                        "IT IS NOT A REGULAR FILE"},
        ProjectPathCase{"LinkToADevice", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
                        "IT IS NOT A REGULAR FILE"},
        ProjectPathCase{"Missing", [](const auto&) {}, "IT DOES NOT EXIST"}),
    [](const testing::TestParamInfo<ProjectPathCase>& info) { return info.param.name; });

// A FIFO in the place of a scratch file would block its writer or reader
// for ever: the run ends at once with an error in its report.
TEST(ScratchFiles, FifoInTheirPlaceEndsTheRunWithoutWaiting)
{
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{kPressureFileName, "     ERROR -- CANNOT WRITE THE PRESSURE FILE "},
                 {kCurveFileName, "     ERROR -- CANNOT CREATE THE P-Y CURVE FILE "}};
    for (const auto& c : cases) {
        test::TempDir folder;
        std::filesystem::copy_file(
            std::filesystem::path(TRUVEX_EXAMPLES_DIR) / "bored-pile-wall-seven-soil-types-si.tx5d", folder / "wall.tx5d");
        ASSERT_EQ(mkfifo((folder / c.name).c_str(), 0600), 0);
        RunRequest request = requestForProject(folder / "wall.tx5d");
        request.workDir = folder.path();
        const RunSummary summary = runProject(request);
        EXPECT_EQ(summary.status, RunSummary::Status::InputError) << c.name;
        // summary.message lacks the five leading blanks of the report line, so they are added
        // before comparing.
        EXPECT_EQ("     " + summary.message, c.message + (folder / c.name).string()) << c.name;
        EXPECT_NE(test::readFile(request.reportFile).find(c.message), std::string::npos) << c.name;
    }
}

// Outputs in the project's place are never written at all.
TEST(OutputFiles, OutputInTheProjectsPlaceWritesNothing)
{
    test::TempDir folder;
    const std::string project = smallWall();
    // The project itself is named wall.tx5p, which requestForProject also picks as the plot-data
    // name. Output and project coincide, so the run must refuse before it touches either file.
    test::writeFile(folder / "wall.tx5p", project);
    test::writeFile(folder / "wall.tx5o", "old report");
    RunRequest request = requestForProject(folder / "wall.tx5p");
    request.workDir = folder.path();
    const RunSummary summary = runProject(request);
    EXPECT_EQ(summary.status, RunSummary::Status::FileError);
    EXPECT_EQ(summary.message, "THE PLOT-DATA FILE " + request.plotFile.string() + " IS THE PROJECT FILE");
    EXPECT_EQ(test::readFile(folder / "wall.tx5p"), project);
    EXPECT_EQ(test::readFile(folder / "wall.tx5o"), "old report");
}

// A run killed half-way leaves the previous results as they were.
TEST(OutputFiles, KilledWriterKeepsThePreviousFile)
{
    test::TempDir folder;
    const std::filesystem::path report = folder / "wall.tx5o";
    test::writeFile(report, "previous results");
    // The child writes half a report and then kills itself with SIGKILL, so no destructor or
    // commit runs. The parent still reads the old text, which shows that writes go elsewhere until
    // commit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TextOutput output(report);
        output.line("half of a report");
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // If waitpid fails, status stays 0 and WIFSIGNALED is false, so this also catches a child that
    // was never reaped.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test::readFile(report), "previous results");
}

// A finished file takes the place of the old one, which another name for
// it keeps as it was, and nothing temporary stays beside it.
TEST(OutputFiles, FinishedFileReplacesTheOldOne)
{
    test::TempDir folder;
    const std::filesystem::path report = folder / "wall.tx5o";
    test::writeFile(report, "previous results");
    // The hard link shares the old file. If commit rewrote the file in place, the link would show
    // the new text; it keeps the old text, so commit puts a new file in the report's place.
    std::filesystem::create_hard_link(report, folder / "kept-copy.txt");
    {
        TextOutput output(report);
        output.line("new results");
        EXPECT_TRUE(output.commit());
    }
    EXPECT_EQ(test::readFile(report), "new results\n");
    EXPECT_EQ(test::readFile(folder / "kept-copy.txt"), "previous results");
    // Temporary files carry ".part-" in their names, and none may remain after the commit.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

TEST(OutputFiles, ReadOnlyReportIsLeftAlone)
{
    // Root ignores the permission bits, so the refusal could not be observed.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    test::TempDir folder;
    test::writeFile(folder / "wall.tx5d", smallWall());
    test::writeFile(folder / "wall.tx5o", "kept");
    test::writeFile(folder / "wall.tx5p", "kept plot data");
    test::writeFile(folder / "wall.tx5r", "kept notes");
    // Only the report is made read-only. The plot-data and run-notes files must stay as well, so
    // the check for the report comes before any output is replaced.
    std::filesystem::permissions(folder / "wall.tx5o", std::filesystem::perms::owner_read);
    RunRequest request = requestForProject(folder / "wall.tx5d");
    request.workDir = folder.path();
    EXPECT_EQ(runProject(request).message,
              "CANNOT CREATE THE REPORT FILE " + request.reportFile.string() + ": PERMISSION DENIED");
    EXPECT_EQ(test::readFile(folder / "wall.tx5o"), "kept");
    EXPECT_EQ(test::readFile(folder / "wall.tx5p"), "kept plot data");
    EXPECT_EQ(test::readFile(folder / "wall.tx5r"), "kept notes");
}

}  // namespace
}  // namespace truvex
