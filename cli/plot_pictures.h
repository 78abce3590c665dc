// Pictures of the result graphs for truvex-run --plot: the plot data of a
// project read as the front end reads it, its graphs saved as PNG files.
#pragma once

#include "cli_error.h"
#include "results/GraphOutput.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace truvex {

// --format and --size: the pictures' file format and size in pixels.
struct PictureOptions {
    std::string format = "png";
    TPictureSize size;
};

// The largest picture side --size accepts, in pixels.
constexpr int kMaxPictureSide = 20000;

// Takes one of the options above with its value; throws CliError (a usage
// error) when the value is not acceptable.
void parsePictureOption(const std::string& option, const std::string& value, PictureOptions& options);

// Reads `plotFile` (".tx5p") into `graphs` as the front end reads it, and
// creates `folder` for the files made of them. The project file of the
// same name, when there is one, supplies the unit system, the case code,
// the wall and the soil layers. Throws std::runtime_error saying why when
// the file cannot be read to its end or the folder cannot be created.
void readResultGraphs(const std::filesystem::path& plotFile, const std::filesystem::path& folder,
                      TResultGraphs& graphs);

class PictureWriter {
public:
    // Starts the headless drawing machinery (the offscreen platform unless
    // QT_QPA_PLATFORM names another).
    PictureWriter(const char* programName, const PictureOptions& options);
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Reads `plotFile` (".tx5p", see readResultGraphs) and saves its graphs
    // into `folder`, named after the plot file. A picture that cannot be
    // saved is named in the outcome; one that cannot be read throws.
    FileOutcome write(const std::filesystem::path& plotFile, const std::filesystem::path& folder);

private:
    struct Application;
    std::unique_ptr<Application> application_;
    PictureOptions options_;
};

}  // namespace truvex
