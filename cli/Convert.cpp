/*
 * Converts project files to the ".tx5d" layout from the command line: ConvertMain reads the
 * options and file names, and ConvertProjectFiles opens each file in one shared ProjectSession and
 * saves it beside itself. A staged project is split before it is saved. Each file gets one line,
 * on `out` when it was saved and on `err` with the reason when it was not, and a failure never
 * stops the files after it.
 */
#include "Convert.h"

#include "session/ProjectSession.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace truvex {

namespace {

// A message on one console line: the reader's line break becomes a blank.
std::string OneLine(std::string message)
{
    // Only carriage returns are replaced; a '\n' in the message is left as it is.
    std::replace(message.begin(), message.end(), '\r', ' ');
    return message;
}

}  // namespace

int ConvertProjectFiles(const std::vector<std::string>& files, int filter, std::ostream& out, std::ostream& err)
{
    int status = 0;
    ProjectSession session;
    for (const std::string& file : files) {
        const FileLayout layout = filter > 0 ? LayoutFromFilter(filter) : LayoutFromExtension(file);
        // For example, "old/p.tx4d" gives "old/p.tx5d"; an input that already ends in ".tx5d" is
        // its own target.
        const std::string target = std::filesystem::path(file).replace_extension(".tx5d").string();
        try {
            session.Open(file, layout);
            TProgramData& project = session.Project();
            if (project.StageCount > 1)
                project.SplitStagedProject(layout);
            project.SaveProjectAs(target);
            out << file << ": saved as " << target
                << (project.StageCount > 1 ? " with " + std::to_string(project.StageCount) + " stage files" : "")
                << '\n';
        } catch (const std::exception& error) {
            // Any failure of one file, a folder given as a file included,
            // is that file's line; the others are converted still.
            err << file << ": " << OneLine(error.what()) << '\n';
            // Only the status is marked; the loop goes on with the next file.
            status = 1;
        }
    }
    return status;
}

int ConvertMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    int filter = 0;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--layout") {
            // A "--layout" at the end has no value, so it gets an empty string, which the check
            // below refuses.
            const std::string value = i + 1 < arguments.size() ? arguments[++i] : std::string();
            // Only a single digit from 1 to 5 passes; "0", "6" and "12" are refused with exit
            // status 2.
            if (value.size() != 1 || value[0] < '1' || value[0] > '5') {
                err << "truvex-run: --layout needs a number from 1 to 5\n\nUsage:\n" << ConvertUsage;
                return 2;
            }
            filter = value[0] - '0';
        } else {
            // Every other argument, including an option that is not known, is taken as a file
            // name.
            files.push_back(arguments[i]);
        }
    }
    if (files.empty()) {
        err << "Usage:\n" << ConvertUsage;
        return 2;
    }
    return ConvertProjectFiles(files, filter, out, err);
}

}  // namespace truvex
