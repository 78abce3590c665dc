// Pictures of the result graphs: a graph drawn into an image of its own
// size, laid out as on a window, with the picture legend in the plot area.
// Used by truvex-run to write the graphs of a project as picture files.
#pragma once

#include "GraphOutput.h"
#include "PltData.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace truvex {

// True when a graph has something to draw: at least one curve, and more
// than one point in its first curve (the rule of the Graphics menu).
bool GraphHasCurves(const TGraphPlot& graph);

// The graph drawn into a new image as the window's Save To Disk draws it,
// its legend in the lower right corner of the plot area. A null image when
// the graph cannot be scaled.
QImage RenderGraphPicture(const TGraphPlot& graph, const TPictureSize& size = {});

// Writes that picture to `file`, in the format of its extension, complete
// or not at all; the message when it could not (see SaveGraphPicture).
std::optional<std::string> SaveGraphPictureFile(const std::filesystem::path& file, const TGraphPlot& graph,
                                                const TPictureSize& size = {});

struct TPictureFile {
    std::filesystem::path Path;
    bool Saved = false;
    std::string Message;  // why it was not saved, naming the file
};

// Saves the pictures of the results of one project into `folder`, named
// after the project and the graph ("wall-deflection.png", or with the
// extension of `format`: "png", "svg", "pdf" or "bmp"): deflection,
// moment, shear, net reaction, the three-panel deflection-moment-shear
// graph with its soil column, earth pressure, combined earth pressure and
// p-y curves. Graphs without curves are left out.
std::vector<TPictureFile> SaveResultPictures(TResultGraphs& graphs, const std::filesystem::path& folder,
                                             const std::string& projectName, const TPictureSize& size = {},
                                             const std::string& format = "png");

}  // namespace truvex
