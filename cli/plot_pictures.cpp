#include "plot_pictures.h"

#include "project/TextFile.h"
#include "results/GraphPicture.h"
#include "results/PlotReader.h"
#include "session/ProjectSession.h"

#include <QGuiApplication>

#include <algorithm>
#include <system_error>

namespace truvex {

struct PictureWriter::Application {
    explicit Application(const char* programName) : argv{const_cast<char*>(programName), nullptr}
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    int argc = 1;
    char* argv[2];
    std::unique_ptr<QGuiApplication> app;
};

PictureWriter::PictureWriter(const char* programName, const PictureOptions& options)
    : application_(std::make_unique<Application>(programName)), options_(options)
{
}

std::optional<std::string> ParsePictureOption(const std::string& option, const std::string& value,
                                              PictureOptions& options)
{
    if (option == "--format") {
        if (value != "png" && value != "svg" && value != "pdf")
            return "--format takes png, svg or pdf, not " + value;
        options.format = value;
        return std::nullopt;
    }
    // WxH, each side a whole number of pixels within bounds.
    const std::size_t x = value.find('x');
    const auto side = [&](const std::string& text) {
        if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return std::stoi(text);
    };
    const int width = x == std::string::npos ? 0 : side(value.substr(0, x));
    const int height = x == std::string::npos ? 0 : side(value.substr(x + 1));
    if (width < 100 || height < 100 || width > kMaxPictureSide || height > kMaxPictureSide)
        return "--size takes WxH in pixels, each from 100 to " + std::to_string(kMaxPictureSide) + ", not " + value;
    options.size.Width = width;
    options.size.Height = height;
    return std::nullopt;
}

PictureWriter::~PictureWriter() = default;

namespace {

// The reader's view of the project beside the plot file. Without one the
// unit system is the one the engine wrote into the plot data.
TPlotProject projectBeside(const std::filesystem::path& plotFile, TResultGraphs& graphs)
{
    std::filesystem::path projectFile = plotFile;
    projectFile.replace_extension(".tx5d");
    std::error_code error;
    if (std::filesystem::is_regular_file(projectFile, error)) {
        // A project that cannot be read to its end still gives what was read.
        ProjectSession session;
        try {
            session.Open(projectFile.string(), LayoutFromExtension(projectFile.string()));
        } catch (const std::exception&) {
        }
        return PlotProjectOf(session.Project());
    }
    TPlotProject project;
    TProjectResults results;
    try {
        ReadPlotData(plotFile.string(), project, graphs, results);
        project.Units = graphs.pltDef.Units();
    } catch (const std::exception&) {
        // The drawing's own reading reports the error.
    }
    return project;
}

// A message of the desktop program on one line of the terminal: its line
// breaks (carriage returns) become blanks.
std::string oneLine(std::string message)
{
    std::replace(message.begin(), message.end(), '\r', ' ');
    return message;
}

}  // namespace

std::optional<std::string> ReadResultGraphs(const std::filesystem::path& plotFile, const std::filesystem::path& folder,
                                            TResultGraphs& graphs)
{
    const TPlotProject project = projectBeside(plotFile, graphs);
    TProjectResults results;
    try {
        // The plot reader's own message gives no reason; a folder, pipe or
        // unreadable file is named with its reason here, and never opened.
        CheckReadableFile(plotFile.string());
        ReadPlotData(plotFile.string(), project, graphs, results);
    } catch (const std::exception& error) {
        return oneLine(error.what());
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot create " + folder.string() + ": " + error.message();
    return std::nullopt;
}

PictureWriter::Outcome PictureWriter::write(const std::filesystem::path& plotFile, const std::filesystem::path& folder)
{
    const std::string name = plotFile.string();
    TResultGraphs graphs;
    if (const std::optional<std::string> message = ReadResultGraphs(plotFile, folder, graphs))
        return {name + ": " + *message, false};

    const std::vector<TPictureFile> files = SaveResultPictures(graphs, folder, plotFile.stem().string(), options_.size, options_.format);
    int saved = 0;
    std::string failures;
    for (const TPictureFile& file : files) {
        if (file.Saved)
            ++saved;
        else
            failures += "; " + file.Message;
    }
    return {name + ": " + std::to_string(saved) + (saved == 1 ? " picture" : " pictures") + " in " + folder.string() +
                failures,
            failures.empty()};
}

}  // namespace truvex
