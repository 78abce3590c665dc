// Pictures of the result graphs for truvex-run --plot: the plot data of a
// project read as the front end reads it, its graphs saved as PNG files.
#pragma once

#include "results/GraphOutput.h"

#include <filesystem>
#include <memory>
#include <optional>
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

// Takes one of the options above with its value; the message when the value
// is not acceptable.
std::optional<std::string> ParsePictureOption(const std::string& option, const std::string& value,
                                              PictureOptions& options);

class PictureWriter {
public:
    // Starts the headless drawing machinery (the offscreen platform unless
    // QT_QPA_PLATFORM names another).
    PictureWriter(const char* programName, const PictureOptions& options);
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    struct Outcome {
        std::string line;
        bool ok = false;
    };

    // Reads `plotFile` (".tx5p") and saves its graphs into `folder`, named
    // after the plot file. The project file of the same name, when there is
    // one, supplies the unit system, the case code, the wall and the soil
    // layers.
    Outcome write(const std::filesystem::path& plotFile, const std::filesystem::path& folder);

private:
    struct Application;
    std::unique_ptr<Application> application_;
    PictureOptions options_;
};

}  // namespace truvex
