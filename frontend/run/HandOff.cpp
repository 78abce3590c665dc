/*
 * Builds the text of the engine's hand-off file from the user identification and the absolute
 * paths of a run's files, and writes it into a folder. RunFilesOf derives the report, plot-data
 * and notes paths from the project path by swapping its extension. HandOffText joins eight lines,
 * each ended by CR LF, flattening the identification texts to one line and refusing paths the
 * engine could not read back. WriteHandOffFile stores that text as it is.
 */
#include "HandOff.h"

#include <fstream>

namespace truvex {
namespace {

std::string Trimmed(const std::string& text)
{
    // Only blanks and tabs count; a text of nothing but these gives an empty string, and "  Office
    // \t" gives "Office".
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Identification texts are printed, never opened: a line break would only
// shift the lines after it, so it becomes a blank.
std::string SingleLine(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

std::string CheckedPath(const std::string& path)
{
    // The limit counts bytes: a 256-byte path throws, a 255-byte one passes.
    if (path.size() > HandOffPathWidth)
        throw EHandOffError("The path of the file\n" + path + "\nis longer than " + std::to_string(HandOffPathWidth) +
                            " characters. Please save the project in a folder with a shorter path.");
    // An empty path passes this check.
    if (path.find_first_of("\r\n") != std::string::npos || (!path.empty() && path.back() == ' '))
        throw EHandOffError("The path of the file\n" + path +
                            "\nholds a line break or ends with a blank. Please save the project under another name.");
    return path;
}

}  // namespace

TRunFiles RunFilesOf(const std::string& projectFile)
{
    const std::filesystem::path project = std::filesystem::absolute(projectFile);
    auto withExtension = [&](const char* extension) {
        // The extension is replaced on a copy of the project path, so "/p/wall.tx5d" gives
        // "/p/wall.tx5o"; a name without an extension gets one appended.
        return std::filesystem::path(project).replace_extension(extension).string();
    };
    return {project.string(), withExtension(".tx5o"), withExtension(".tx5p"), withExtension(".tx5r")};
}

std::string HandOffText(const TUserIdentification& user, const TRunFiles& files)
{
    // The array initialiser runs in order, so the first path that fails throws and no text is
    // built; " Design Office " and " X " become "Design Office, X".
    const std::string lines[] = {
        HandOffVersionText,
        SingleLine(user.FirstLine),
        SingleLine(Trimmed(user.SecondLine) + ", " + Trimmed(user.ThirdLine)),
        std::to_string(user.Number),
        CheckedPath(files.Project),
        CheckedPath(files.Report),
        CheckedPath(files.PlotData),
        CheckedPath(files.Notes),
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

void WriteHandOffFile(const std::filesystem::path& folder, const std::string& text)
{
    const std::filesystem::path path = folder / HandOffFileName;
    // Binary mode keeps each CR LF exactly as built; trunc replaces an earlier file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    // The state is tested after close so that a failure to open, to write or to flush at close all
    // raise the error.
    if (!file)
        throw EHandOffError("The file " + path.string() + " could not be written.");
}

}  // namespace truvex
