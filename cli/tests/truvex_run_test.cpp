// truvex-run as a user calls it: files it must leave alone, outputs that
// would collide, and failures that stay with their file.
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string exampleProject()
{
    return readFile(fs::path(TRUVEX_EXAMPLES_DIR) / "cantilever-sheet-pile-si.tx5d");
}

struct Result {
    int exitCode = -1;
    std::string output;
};

// Runs truvex-run in `folder` with `arguments` (already quoted for the
// shell), with TMPDIR set to `tmp`, after the shell command `before`.
Result runIn(const fs::path& folder, const std::string& arguments, const fs::path& tmp, const std::string& before = "")
{
    const std::string command = "cd '" + folder.string() + "' && " + before + "TMPDIR='" + tmp.string() + "' '" TRUVEX_RUN
                                "' " + arguments + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct CliCase {
    const char* name;
    std::function<void(const fs::path&)> setUp;
    std::string arguments;
    int exitCode;
    std::vector<std::string> expectedLines;   // each must appear in the output
    std::vector<std::pair<std::string, std::string>> untouched;   // file, content it keeps
};

void PrintTo(const CliCase& c, std::ostream* out) { *out << c.name; }

std::vector<CliCase> cliCases()
{
    const std::string wall = exampleProject();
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
    };
}

class TruvexRunTest : public testing::TestWithParam<CliCase> {};

TEST_P(TruvexRunTest, LeavesOthersFilesAloneAndGoesOn)
{
    const truvex::ScratchFolder folder, tmp;
    GetParam().setUp(folder.path());
    const Result result = runIn(folder.path(), GetParam().arguments, tmp.path());
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    for (const std::string& line : GetParam().expectedLines)
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n--- output:\n" << result.output;
    for (const auto& [file, content] : GetParam().untouched)
        EXPECT_EQ(readFile(folder.path() / file), content) << file;
    // No scratch folder is left behind, whatever the outcome.
    for (const auto& entry : fs::directory_iterator(tmp.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("truvex-run-")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Calls, TruvexRunTest, testing::ValuesIn(cliCases()),
                         [](const testing::TestParamInfo<CliCase>& info) { return info.param.name; });

// A file size limit (30 kB, in the shell's 512-byte blocks) stands in for a
// full disk: the report of the seven-soil example cannot be written whole.
TEST(TruvexRunOutputs, FailedWriteFailsTheCall)
{
    const truvex::ScratchFolder folder, tmp;
    writeFile(folder.path() / "wall.tx5d",
              readFile(fs::path(TRUVEX_EXAMPLES_DIR) / "bored-pile-wall-seven-soil-types-si.tx5d"));
    const Result result = runIn(folder.path(), "wall.tx5d", tmp.path(), "ulimit -f 60 && ");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("     ERROR -- CANNOT WRITE THE REPORT FILE "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("wall.tx5d: CANNOT WRITE THE REPORT FILE "), std::string::npos) << result.output;
}

}  // namespace
