// Outputs that cannot be written whole: a file size limit stands in for a
// full disk. The run must say so on standard error and in its summary, and
// leave the previous report, plot data and run notes as they were, whether
// the write fails in the middle of the run or at its end.
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace truvex {
namespace {

// Exit codes of the child that runs the analysis.
constexpr int kFileErrorNamingTheReport = 40;
constexpr int kOtherOutcome = 41;

struct SizeLimitCase {
    const char* name;
    rlim_t limit;   // bytes any one file may hold
};

void PrintTo(const SizeLimitCase& c, std::ostream* out) { *out << c.name; }

class OutputSizeLimitTest : public testing::TestWithParam<SizeLimitCase> {};

TEST_P(OutputSizeLimitTest, FailedWriteEndsTheRunAsAFileError)
{
    // The seven-soil example: a report of about 94 kB, written in output
    // blocks of 64 KiB; its curve file about 67 kB, the rest smaller.
    test::TempDir folder;
    const std::filesystem::path project = folder / "wall.tx5d";
    std::filesystem::copy_file(std::filesystem::path(TRUVEX_EXAMPLES_DIR) / "bored-pile-wall-seven-soil-types-si.tx5d",
                               project);
    const std::filesystem::path console = folder / "console.txt";
    const RunRequest previous = requestForProject(project);
    test::writeFile(previous.reportFile, "previous report");
    test::writeFile(previous.plotFile, "previous plot data");
    test::writeFile(previous.notesFile, "previous notes");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int consoleFile = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(consoleFile, STDERR_FILENO);
        // Past the limit a write fails with EFBIG instead of the signal
        // ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{GetParam().limit, GetParam().limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        RunRequest request = requestForProject(project);
        request.workDir = folder.path();
        const RunSummary summary = runProject(request);
        const bool namesTheReport =
            summary.message == "CANNOT WRITE THE REPORT FILE " + request.reportFile.string() + ": FILE TOO LARGE";
        _exit(summary.status == RunSummary::Status::FileError && namesTheReport ? kFileErrorNamingTheReport
                                                                                : kOtherOutcome);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kFileErrorNamingTheReport);
    EXPECT_EQ(test::readFile(previous.reportFile), "previous report");
    EXPECT_EQ(test::readFile(previous.plotFile), "previous plot data");
    EXPECT_EQ(test::readFile(previous.notesFile), "previous notes");
    EXPECT_EQ(test::readFile(console), "     ERROR -- CANNOT WRITE THE REPORT FILE " + previous.reportFile.string() +
                                           ": FILE TOO LARGE\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_TRUE(entry.path().extension() != ".commit" &&
                    entry.path().filename().string().find(".part-") == std::string::npos)
            << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputSizeLimitTest,
                         // The first block of the report fails in the
                         // middle of the run; or it passes, the curve file
                         // too, and the last, short block fails when the
                         // report is finished.
                         testing::Values(SizeLimitCase{"FailsInTheMiddle", 30000},
                                         SizeLimitCase{"FailsAtTheEnd", 88000}),
                         [](const testing::TestParamInfo<SizeLimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace truvex
