// Helpers shared by the engine tests: scratch folders and whole runs of a
// project given as text.
#pragma once

#include "truvex/engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace truvex::test {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "truvex-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The names of the bundled example projects, without their extension, in
// order.
inline std::vector<std::string> exampleNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TRUVEX_EXAMPLES_DIR))
        if (entry.path().extension() == ".tx5d")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The one line of a report that changes from run to run.
inline std::string maskDateLine(const std::string& report)
{
    static const std::regex dateLine(R"((\n {15}Date:  )[^\n]*)");
    return std::regex_replace(report, dateLine, "$1<date and time>");
}

// A one-case project that runs in a moment.
inline const char* const kSmallWallProject = "Small wall\r\n"
                                             "2 0\t1\t0\t0\t0 0 1 0 0\r\n"
                                             "10 0.5\t1\t1E-5\t0\t1\r\n"
                                             "0\t10\t1\t50000\r\n"
                                             "1\r\n"
                                             "1\t0\t0\t10\t0\t0\r\n"
                                             "1\r\n"
                                             "0\t10\t1\t1000\t0\r\n"
                                             "0\r\n";

// Every name in `folder` with the text of the regular files (a link, a
// folder or another special file shows as its kind): what a run that must
// write nothing leaves exactly as it found it.
inline std::map<std::string, std::string> folderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::filesystem::file_type type = entry.symlink_status().type();
        contents[entry.path().filename().string()] =
            type == std::filesystem::file_type::regular ? readFile(entry.path())
                                                        : "<kind " + std::to_string(static_cast<int>(type)) + ">";
    }
    return contents;
}

struct RunOutput {
    RunSummary summary;
    std::string report;   // date line masked
    std::string plot;
    std::string notes;
};

// Runs `projectText` as the project file "wall.tx5d" in `folder`.
inline RunOutput runProjectText(const std::filesystem::path& folder, const std::string& projectText,
                                const std::string& name = "wall")
{
    const std::filesystem::path project = folder / (name + ".tx5d");
    writeFile(project, projectText);
    RunRequest request = requestForProject(project);
    request.workDir = folder;
    RunOutput output;
    output.summary = runProject(request);
    output.report = maskDateLine(readFile(request.reportFile));
    output.plot = readFile(request.plotFile);
    output.notes = readFile(request.notesFile);
    return output;
}

}  // namespace truvex::test
