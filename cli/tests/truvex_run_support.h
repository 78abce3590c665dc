// Running the real truvex-run as a user does: files to set up and read
// back, and the program started in a folder of the test's choosing with
// its own temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace truvex::testing_support {

namespace fs = std::filesystem;

inline void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string exampleProject(const std::string& name = "cantilever-sheet-pile-si.tx5d")
{
    return readFile(fs::path(TRUVEX_EXAMPLES_DIR) / name);
}

struct Result {
    int exitCode = -1;
    std::string output;   // standard output and standard error together
};

// Runs truvex-run in `folder` with `arguments` (already quoted for the
// shell), with TMPDIR set to `tmp`, after the shell command `before`.
inline Result runIn(const fs::path& folder, const std::string& arguments, const fs::path& tmp,
                    const std::string& before = "")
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

// The names in `folder` that no finished call of truvex-run may leave:
// scratch folders and temporary files.
inline std::vector<std::string> temporaryLeftovers(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("truvex-run-") || name.find(".part-") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

}  // namespace truvex::testing_support
