// The report, plot data and run notes of a project are replaced together or
// not at all: runs that cannot write their outputs leave the previous set,
// no output is ever written over the project, and a run killed at any point
// leaves one whole set, and no leftovers, once the project has run again.
#include "output_set.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace truvex {
namespace {

using Path = std::filesystem::path;

const std::string kEndOfAnalysis = "\n\n\n\n     END OF ANALYSIS" + std::string(29, ' ') + "\n";

// A project "wall.tx5d" in a scratch folder with the results of an earlier
// run beside it.
class ProjectFolder {
public:
    ProjectFolder() : request_(requestForProject(folder_ / "wall.tx5d"))
    {
        request_.workDir = folder_.path();
        test::writeFile(request_.projectFile, test::kSmallWallProject);
        test::writeFile(request_.reportFile, "previous report");
        test::writeFile(request_.plotFile, "previous plot data");
        test::writeFile(request_.notesFile, "previous notes");
    }

    const Path& path() const { return folder_.path(); }
    Path operator/(const std::string& name) const { return folder_ / name; }
    RunRequest& request() { return request_; }

    std::array<std::string, 3> set() const
    {
        return {test::readFile(request_.reportFile), test::readFile(request_.plotFile),
                test::readFile(request_.notesFile)};
    }

    void expectPreviousSet() const
    {
        EXPECT_EQ(set(), (std::array<std::string, 3>{"previous report", "previous plot data", "previous notes"}));
    }

    // No temporary file and no commit record is left in the folder.
    void expectNoLeftovers() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find(".part-") == std::string::npos && !name.ends_with(".commit")) << name;
        }
    }

private:
    test::TempDir folder_;
    RunRequest request_;
};

RunSummary runCapturingConsole(const RunRequest& request, std::string& console)
{
    testing::internal::CaptureStderr();
    const RunSummary summary = runProject(request);
    console = testing::internal::GetCapturedStderr();
    return summary;
}

// Runs that must write nothing: the message names the file and the
// reason, on the console and in the summary.
struct RefusedCase {
    const char* name;
    std::function<void(ProjectFolder& folder)> make;
    std::function<std::string(const ProjectFolder& folder)> message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

std::string named(const char* what, const Path& path, const char* tail) { return what + path.string() + tail; }

std::vector<RefusedCase> refusedCases()
{
    auto replaceByFolder = [](const Path& path) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
    return {
        {"NotesIsAFolder", [&](ProjectFolder& f) { replaceByFolder(f.request().notesFile); },
         [](const ProjectFolder& f) { return named("CANNOT CREATE THE RUN-NOTES FILE ", f / "wall.tx5r", ": IT IS A DIRECTORY"); }},
        {"PlotIsAFolder", [&](ProjectFolder& f) { replaceByFolder(f.request().plotFile); },
         [](const ProjectFolder& f) { return named("CANNOT CREATE THE PLOT-DATA FILE ", f / "wall.tx5p", ": IT IS A DIRECTORY"); }},
        {"ReportIsAFifo",
         [](ProjectFolder& f) {
             std::filesystem::remove(f.request().reportFile);
             ASSERT_EQ(mkfifo(f.request().reportFile.c_str(), 0600), 0);
         },
         [](const ProjectFolder& f) { return named("CANNOT CREATE THE REPORT FILE ", f / "wall.tx5o", ": IT IS NOT A REGULAR FILE"); }},
        {"NotesInAMissingFolder", [](ProjectFolder& f) { f.request().notesFile = f / "absent" / "wall.tx5r"; },
         [](const ProjectFolder& f) {
             return named("CANNOT CREATE THE RUN-NOTES FILE ", f / "absent" / "wall.tx5r", ": NO SUCH FILE OR DIRECTORY");
         }},
        {"ReportInAMissingFolder", [](ProjectFolder& f) { f.request().reportFile = f / "absent" / "wall.tx5o"; },
         [](const ProjectFolder& f) {
             return named("CANNOT CREATE THE REPORT FILE ", f / "absent" / "wall.tx5o", ": NO SUCH FILE OR DIRECTORY");
         }},
        {"ReportIsTheProject", [](ProjectFolder& f) { f.request().reportFile = f.request().projectFile; },
         [](const ProjectFolder& f) { return named("THE REPORT FILE ", f / "wall.tx5d", " IS THE PROJECT FILE"); }},
        {"PlotIsALinkToTheProject",
         [](ProjectFolder& f) {
             std::filesystem::remove(f.request().plotFile);
             std::filesystem::create_symlink("wall.tx5d", f.request().plotFile);
         },
         [](const ProjectFolder& f) { return named("THE PLOT-DATA FILE ", f / "wall.tx5p", " IS THE PROJECT FILE"); }},
        {"NotesIsAHardLinkOfTheProject",
         [](ProjectFolder& f) {
             std::filesystem::remove(f.request().notesFile);
             std::filesystem::create_hard_link(f.request().projectFile, f.request().notesFile);
         },
         [](const ProjectFolder& f) { return named("THE RUN-NOTES FILE ", f / "wall.tx5r", " IS THE PROJECT FILE"); }},
        {"ProjectThatDoesNotExistYetNamedAsTheReport",
         [](ProjectFolder& f) {
             std::filesystem::remove(f.request().projectFile);
             f.request().reportFile = f / "sub" / ".." / "wall.tx5d";
             std::filesystem::create_directory(f / "sub");
         },
         [](const ProjectFolder& f) { return named("THE REPORT FILE ", f / "sub" / ".." / "wall.tx5d", " IS THE PROJECT FILE"); }},
        {"PlotNamesTheReport", [](ProjectFolder& f) { f.request().plotFile = f.request().reportFile; },
         [](const ProjectFolder& f) { return named("THE PLOT-DATA FILE ", f / "wall.tx5o", " IS THE REPORT FILE"); }},
        {"NotesIsAHardLinkOfThePlot",
         [](ProjectFolder& f) {
             std::filesystem::remove(f.request().notesFile);
             std::filesystem::create_hard_link(f.request().plotFile, f.request().notesFile);
         },
         [](const ProjectFolder& f) { return named("THE RUN-NOTES FILE ", f / "wall.tx5r", " IS THE PLOT-DATA FILE"); }},
        {"NotesNamesTheCommitRecord", [](ProjectFolder& f) { f.request().notesFile = f / "wall.tx5o.commit"; },
         [](const ProjectFolder& f) {
             return named("THE COMMIT RECORD OF THE OUTPUTS ", f / "wall.tx5o.commit", " IS THE RUN-NOTES FILE");
         }},
        {"ReportWithoutAName", [](ProjectFolder& f) { f.request().reportFile.clear(); },
         [](const ProjectFolder&) { return std::string("THE REPORT FILE HAS NO NAME"); }},
        // Not ours: it stays, and so does the previous set.
        {"OtherFileInTheCommitRecordsPlace", [](ProjectFolder& f) { test::writeFile(f / "wall.tx5o.commit", "mine"); },
         [](const ProjectFolder& f) {
             return named("CANNOT REPLACE THE OUTPUTS: ", f / "wall.tx5o.commit", " IS NOT A COMMIT RECORD");
         }},
    };
}

class RefusedRunTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRunTest, WritesNothingAndSaysWhy)
{
    ProjectFolder folder;
    GetParam().make(folder);
    const auto before = test::folderContents(folder.path());
    std::string console;
    const RunSummary summary = runCapturingConsole(folder.request(), console);
    EXPECT_EQ(summary.status, RunSummary::Status::FileError);
    EXPECT_EQ(summary.message, GetParam().message(folder));
    EXPECT_EQ(console, "     ERROR -- " + GetParam().message(folder) + "\n");
    EXPECT_EQ(test::folderContents(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Outputs, RefusedRunTest, testing::ValuesIn(refusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// A run whose report says how it ended is a whole set and replaces the
// previous one: completed, stopped by an input error, or without a project
// to read.
TEST(OutputSet, EveryRunThatEndsReplacesTheWholeSet)
{
    {
        ProjectFolder folder;
        EXPECT_EQ(runProject(folder.request()).status, RunSummary::Status::Completed);
        const auto set = folder.set();
        EXPECT_TRUE(set[0].ends_with(kEndOfAnalysis));
        EXPECT_NE(set[1].find("\n 1 12 2\n"), std::string::npos);
        EXPECT_NE(set[2].find("ITERATION MONITOR DATA"), std::string::npos);
        folder.expectNoLeftovers();
    }
    {
        ProjectFolder folder;
        test::writeFile(folder.request().projectFile, "Broken\r\n2 0 1 0 0 0 0 1 0 0\r\n10 x\r\n");
        EXPECT_EQ(runProject(folder.request()).status, RunSummary::Status::InputError);
        EXPECT_TRUE(folder.set()[0].ends_with("IS NOT A NUMBER" + kEndOfAnalysis));
        EXPECT_EQ(folder.set()[1], " 1 0 2\n");
        EXPECT_EQ(folder.set()[2], "");
        folder.expectNoLeftovers();
    }
    for (const bool fifo : {false, true}) {
        ProjectFolder folder;
        std::filesystem::remove(folder.request().projectFile);
        if (fifo) {
            ASSERT_EQ(mkfifo(folder.request().projectFile.c_str(), 0600), 0);
        }
        std::string console;
        const RunSummary summary = runCapturingConsole(folder.request(), console);
        const std::string message = "CANNOT OPEN THE PROJECT FILE " + folder.request().projectFile.string() + ": " +
                                    (fifo ? "IT IS NOT A REGULAR FILE" : "IT DOES NOT EXIST");
        EXPECT_EQ(summary.status, RunSummary::Status::FileError);
        EXPECT_EQ(summary.message, message);
        EXPECT_EQ(console, "     ERROR -- " + message + "\n");
        EXPECT_EQ(folder.set(), (std::array<std::string, 3>{"     ERROR -- " + message + kEndOfAnalysis, " 1 0 1\n", ""}));
        folder.expectNoLeftovers();
    }
}

// A symbolic link in an output's place is replaced by the new file; the
// file it led to is not written.
TEST(OutputSet, LinksInTheOutputsPlacesAreReplacedNotFollowed)
{
    ProjectFolder folder;
    test::TempDir elsewhere;
    for (const Path& output : {folder.request().reportFile, folder.request().plotFile, folder.request().notesFile}) {
        const Path precious = elsewhere / output.filename().string();
        test::writeFile(precious, "keep me");
        std::filesystem::remove(output);
        std::filesystem::create_symlink(precious, output);
    }
    EXPECT_EQ(runProject(folder.request()).status, RunSummary::Status::Completed);
    for (const Path& output : {folder.request().reportFile, folder.request().plotFile, folder.request().notesFile}) {
        EXPECT_EQ(test::readFile(elsewhere / output.filename().string()), "keep me");
        EXPECT_EQ(std::filesystem::symlink_status(output).type(), std::filesystem::file_type::regular) << output;
    }
    EXPECT_TRUE(folder.set()[0].ends_with(kEndOfAnalysis));
}

// ---------------------------------------------------------------------------
// A run killed at each point of its commit, as the files it leaves show.

// The id of a process that has ended.
pid_t endedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

enum class KilledAt {
    WritingTheOutputs,        // the record headed, two of three temporaries written
    CompletingTheRecord,      // all three, and the record half complete
    AfterTheRecord,           // the record complete, nothing replaced
    SwappingTheReport,        // the report swapped, its old text under the temporary name
    AfterTheReport,           // the report replaced
    AfterThePlot,             // report and plot replaced
    BeforeRemovingTheRecord,  // all three replaced
};

struct KilledCase {
    const char* name;
    KilledAt point;
    bool newSet;   // the set that the next run finds: the killed run's or the previous one
};

void PrintTo(const KilledCase& c, std::ostream* out) { *out << c.name; }

const std::array<std::string, 3> kKilledRunsSet = {"killed run's report", "killed run's plot data",
                                                   "killed run's notes"};

// Leaves in `folder` what a run of process `writer` killed at `point`
// leaves.
void leaveKilledRun(ProjectFolder& folder, pid_t writer, KilledAt point)
{
    const RunRequest& request = folder.request();
    const Path targets[] = {request.reportFile, request.plotFile, request.notesFile};
    std::vector<FinishedFile> files;
    for (std::size_t i = 0; i < 3; ++i) {
        if (point == KilledAt::WritingTheOutputs && i == 2)
            break;
        Path temporary = targets[i];
        temporary += ".part-" + std::to_string(writer) + "-" + std::to_string(100 + i);
        test::writeFile(temporary, kKilledRunsSet[i]);
        files.push_back({temporary, targets[i], *identityOf(temporary)});
    }
    const Path record = OutputSet::recordFor(request.reportFile);
    const std::string text = commitRecordText(files);
    if (point == KilledAt::WritingTheOutputs || point == KilledAt::CompletingTheRecord) {
        const std::size_t heading = text.find('\0') + 1;
        test::writeFile(record, text.substr(0, point == KilledAt::WritingTheOutputs ? heading : text.size() / 2));
        return;
    }
    test::writeFile(record, text);
    const int replaced = point == KilledAt::AfterTheRecord || point == KilledAt::SwappingTheReport ? 0
                         : point == KilledAt::AfterTheReport                                      ? 1
                         : point == KilledAt::AfterThePlot                                        ? 2
                                                                                                  : 3;
    if (point == KilledAt::SwappingTheReport) {
        ASSERT_EQ(::renameat2(AT_FDCWD, files[0].temporary.c_str(), AT_FDCWD, files[0].target.c_str(), RENAME_EXCHANGE), 0);
    }
    for (int i = 0; i < replaced; ++i)
        ASSERT_TRUE(replaceFile(files[static_cast<std::size_t>(i)].temporary, files[static_cast<std::size_t>(i)].target));
}

class KilledRunTest : public testing::TestWithParam<KilledCase> {};

// Opening the outputs of the next run finishes the killed run's set or
// keeps the previous one, and clears what the killed run left; the next
// run's own temporaries go when it ends without committing.
TEST_P(KilledRunTest, NextRunFindsOneWholeSet)
{
    ProjectFolder folder;
    leaveKilledRun(folder, endedProcessId(), GetParam().point);
    {
        OutputSet next(folder.request());
        ASSERT_EQ(next.open(), std::nullopt);
    }
    if (GetParam().newSet)
        EXPECT_EQ(folder.set(), kKilledRunsSet);
    else
        folder.expectPreviousSet();
    folder.expectNoLeftovers();
}

TEST_P(KilledRunTest, NextRunReplacesTheSetAndLeavesNothingElse)
{
    ProjectFolder folder;
    leaveKilledRun(folder, endedProcessId(), GetParam().point);
    EXPECT_EQ(runProject(folder.request()).status, RunSummary::Status::Completed);
    const auto set = folder.set();
    EXPECT_TRUE(set[0].ends_with(kEndOfAnalysis));
    EXPECT_NE(set[2].find("ITERATION MONITOR DATA"), std::string::npos);
    folder.expectNoLeftovers();
}

INSTANTIATE_TEST_SUITE_P(
    Points, KilledRunTest,
    testing::Values(KilledCase{"WritingTheOutputs", KilledAt::WritingTheOutputs, false},
                    KilledCase{"CompletingTheRecord", KilledAt::CompletingTheRecord, false},
                    KilledCase{"AfterTheRecord", KilledAt::AfterTheRecord, true},
                    KilledCase{"SwappingTheReport", KilledAt::SwappingTheReport, true},
                    KilledCase{"AfterTheReport", KilledAt::AfterTheReport, true},
                    KilledCase{"AfterThePlot", KilledAt::AfterThePlot, true},
                    KilledCase{"BeforeRemovingTheRecord", KilledAt::BeforeRemovingTheRecord, true}),
    [](const testing::TestParamInfo<KilledCase>& info) { return info.param.name; });

// The files of a run that is still going on are its own: its temporaries
// stay, and while it holds its commit record no other run replaces the set.
TEST(OutputSet, LiveRunsFilesAreLeftToIt)
{
    ProjectFolder folder;
    Path liveTemporary = folder.request().plotFile;
    liveTemporary += ".part-" + std::to_string(::getpid()) + "-5";
    test::writeFile(liveTemporary, "being written");
    const Path record = OutputSet::recordFor(folder.request().reportFile);
    test::writeFile(record, commitRecordText({}));
    const int held = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    std::string console;
    const RunSummary summary = runCapturingConsole(folder.request(), console);
    EXPECT_EQ(summary.status, RunSummary::Status::FileError);
    EXPECT_EQ(summary.message, "THE OUTPUTS ARE BEING REPLACED BY ANOTHER RUN (COMMIT RECORD " + record.string() + ")");
    folder.expectPreviousSet();
    EXPECT_TRUE(std::filesystem::exists(record));

    ::close(held);   // the other run has ended
    EXPECT_EQ(runProject(folder.request()).status, RunSummary::Status::Completed);
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_EQ(test::readFile(liveTemporary), "being written");
}

// A project whose name looks like a leftover, or that a left record names
// as a target, is never removed or replaced.
TEST(OutputSet, ProjectIsNeverTakenForALeftover)
{
    ProjectFolder folder;
    const pid_t ended = endedProcessId();
    const Path project = folder / ("wall.tx5o.part-" + std::to_string(ended) + "-1");
    std::filesystem::rename(folder.request().projectFile, project);
    folder.request().projectFile = project;
    Path stray = project;
    stray += ".part-" + std::to_string(ended) + "-2";
    test::writeFile(stray, "not a project");
    test::writeFile(OutputSet::recordFor(folder.request().reportFile),
                    commitRecordText({{stray, project, *identityOf(stray)}}));

    EXPECT_EQ(runProject(folder.request()).status, RunSummary::Status::Completed);
    EXPECT_EQ(test::readFile(project), test::kSmallWallProject);
    EXPECT_TRUE(folder.set()[0].ends_with(kEndOfAnalysis));
}

}  // namespace
}  // namespace truvex
