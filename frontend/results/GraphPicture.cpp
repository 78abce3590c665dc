/*
 * Turns result graphs into images and picture files. preparePicture opens a view of the graph and
 * places the legend in the plot area as fractions of the plot's width and height.
 * RenderGraphPicture and SaveGraphPictureFile both start from preparePicture and give up when it
 * fails. SaveResultPictures chooses which of the eight result graphs to write and decides whether
 * the three-panel graph shows its soil column. It then saves each chosen graph under a name built
 * from the project, the graph and the format, and gathers one TPictureFile for each attempt.
 */
#include "GraphPicture.h"

#include "GraphDraw.h"
#include "GraphLayout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace truvex {

bool GraphHasCurves(const TGraphPlot& graph)
{
    // Because && stops at the first false, PointCount is asked only once Count shows that a curve
    // exists.
    return graph.Curves.Count() > 0 && graph.Curves.PointCount() > 1;
}

namespace {

// The opened view of a graph and its legend placed a sixteenth of an inch
// inside the lower right corner of the plot area.
struct PreparedPicture {
    TGraphView view;
    TLegendPlacement legend;
};

// Returns nothing for a size without area or for a graph whose view cannot be opened. When the
// plot area has no width or height, the legend keeps its default placement.
std::optional<PreparedPicture> preparePicture(const TGraphPlot& graph, const TPictureSize& size)
{
    PreparedPicture picture;
    if (size.Width <= 0 || size.Height <= 0 || !picture.view.Open(graph))
        return std::nullopt;
    const TDrawSurface surface = SavedPictureSurface(size);
    const TPixelRect plot = ComputeBitmapLayout(graph, surface).Plot;
    // The one-pixel image only gives the painter a device, so that PictureLegendSize can measure
    // the legend text; the image is thrown away afterwards.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    const TPixelPoint legend = PictureLegendSize(painter, graph, surface);
    if (plot.Width() > 0 && plot.Height() > 0) {
        // The margin is integer pixels: at 96 ppi it is 6. For a plot 800 wide with a legend 200
        // wide, (800 - 200 - 6) / 800 = 0.7425. A legend wider than the plot gives a negative
        // fraction, which is clamped to 0.
        picture.legend.Left = std::max(0.0, double(plot.Width() - legend.X - size.Ppi / 16) / plot.Width());
        picture.legend.Top = std::max(0.0, double(plot.Height() - legend.Y - size.Ppi / 16) / plot.Height());
    }
    return picture;
}

}  // namespace

QImage RenderGraphPicture(const TGraphPlot& graph, const TPictureSize& size)
{
    const std::optional<PreparedPicture> picture = preparePicture(graph, size);
    return picture ? RenderSavedGraph(graph, picture->view, size, picture->legend) : QImage();
}

std::optional<std::string> SaveGraphPictureFile(const std::filesystem::path& file, const TGraphPlot& graph,
                                                const TPictureSize& size)
{
    const std::optional<PreparedPicture> picture = preparePicture(graph, size);
    // The only failure preparePicture reports is a missing result, so a size without area also
    // gets this message.
    if (!picture)
        return file.string() + " not written: the graph cannot be scaled";
    return SaveGraphPicture(file, graph, picture->view, size, picture->legend);
}

std::vector<TPictureFile> SaveResultPictures(TResultGraphs& graphs, const std::filesystem::path& folder,
                                             const std::string& projectName, const TPictureSize& size,
                                             const std::string& format)
{
    struct Picture {
        TGraphPlot* graph;
        const char* name;
        bool offered;
    };
    // The three-panel picture is offered only when deflection, moment and shear all have curves,
    // since its panels are those three graphs.
    const bool depthGraphs =
        GraphHasCurves(graphs.pltDef) && GraphHasCurves(graphs.pltMom) && GraphHasCurves(graphs.pltShear);
    const Picture pictures[] = {
        {&graphs.pltDef, "deflection", GraphHasCurves(graphs.pltDef)},
        {&graphs.pltMom, "moment", GraphHasCurves(graphs.pltMom)},
        {&graphs.pltShear, "shear", GraphHasCurves(graphs.pltShear)},
        {&graphs.pltSoil, "net-reaction", GraphHasCurves(graphs.pltSoil)},
        {&graphs.pltDMS, "deflection-moment-shear", depthGraphs},
        {&graphs.pltLD, "earth-pressure", GraphHasCurves(graphs.pltLD)},
        {&graphs.PltCombine, "earth-pressure-combined", GraphHasCurves(graphs.PltCombine)},
        {&graphs.pltPY, "py-curves", GraphHasCurves(graphs.pltPY)},
    };
    // The three-panel picture shows the soil column beside the panels, when
    // the project has soil layers of some depth (a project whose earth
    // pressure and p-y curves are all given has only the table's empty row).
    TGraphPlot& dms = graphs.pltDMS;
    dms.ShowLayers = false;
    // Only the layer lines below WallLineCount are tested, not the wall lines after them. A layer
    // counts when the depth of its first point is above zero.
    for (int i = 0; i < dms.WallLineCount; ++i)
        if (dms.LayerLines.Line(i).PointCount() > 0 && dms.LayerLines.Point(i, 0).Y > 0)
            dms.ShowLayers = true;

    std::vector<TPictureFile> files;
    for (const Picture& picture : pictures) {
        if (!picture.offered)
            continue;
        TPictureFile file;
        // For example, project "wall" with format "png" gives folder/wall-deflection.png.
        file.Path = folder / (projectName + "-" + picture.name + "." + format);
        const std::optional<std::string> failure = SaveGraphPictureFile(file.Path, *picture.graph, size);
        file.Saved = !failure;
        // The out-of-memory message is the window's own text, without the file.
        if (failure)
            file.Message = *failure == kNotEnoughMemoryMessage ? file.Path.string() + ": " + *failure : *failure;
        // A graph that failed is still listed, so the caller gets every offered graph with its
        // outcome and message.
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace truvex
