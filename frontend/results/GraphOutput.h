// A graph on other surfaces than its window: the page-setup values and the
// printed page, the size of a saved picture and the picture files (BMP, PNG,
// SVG or PDF). Each draws through DrawGraph on a copy of the window's view,
// so the window's own layout is never touched.
#pragma once

#include "GraphDraw.h"
#include "GraphLayout.h"
#include "PltData.h"

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>

class QPainter;

namespace truvex {

enum class TPageSetupFlag {
    poDefaultMinMargins = 1 << 0,
    poDisableMargins = 1 << 1,
    poMargins = 1 << 2,
    poMinMargins = 1 << 3,
    poDisableOrientation = 1 << 4,
    poDisablePaper = 1 << 5,
    poDisablePrinter = 1 << 6,
    poHundredthsOfMillimeters = 1 << 7,
    poThousandthsOfInches = 1 << 8,
};

// The values of the page-setup dialog: options, margins never below their
// minimum, minimum margins never above their margin, the paper size.
class TPageSetupValues {
public:
    unsigned Options() const { return options_; }
    bool Has(TPageSetupFlag flag) const { return (options_ & unsigned(flag)) != 0; }
    // Default and given minimum margins exclude each other, as do the two
    // units; the flag added last wins.
    void SetOptions(unsigned options);
    void Add(TPageSetupFlag flag);

    int MarginLeft() const { return margins_[0]; }
    int MarginTop() const { return margins_[1]; }
    int MarginRight() const { return margins_[2]; }
    int MarginBottom() const { return margins_[3]; }
    void SetMarginLeft(int value) { setMargin(0, value); }
    void SetMarginTop(int value) { setMargin(1, value); }
    void SetMarginRight(int value) { setMargin(2, value); }
    void SetMarginBottom(int value) { setMargin(3, value); }
    void SetAllMargins(int value);

    int MinMarginLeft() const { return minMargins_[0]; }
    int MinMarginTop() const { return minMargins_[1]; }
    int MinMarginRight() const { return minMargins_[2]; }
    int MinMarginBottom() const { return minMargins_[3]; }
    void SetMinMarginLeft(int value) { setMinMargin(0, value); }
    void SetMinMarginTop(int value) { setMinMargin(1, value); }
    void SetMinMarginRight(int value) { setMinMargin(2, value); }
    void SetMinMarginBottom(int value) { setMinMargin(3, value); }

    int PaperLength = 0;
    int PaperWidth = 0;

    // Margins and minimum margins count in thousandths of an inch or in
    // hundredths of a millimetre; these give and take inches.
    double ToInches(int value) const;
    int FromInches(double inches) const;

private:
    void setMargin(int side, int value);
    void setMinMargin(int side, int value);

    unsigned options_ = unsigned(TPageSetupFlag::poDefaultMinMargins) |
                        unsigned(TPageSetupFlag::poHundredthsOfMillimeters);
    int margins_[4] = {0, 0, 0, 0};
    int minMargins_[4] = {0, 0, 0, 0};
};

// The page setup of a graph window: thousandths of an inch, one inch all
// round.
TPageSetupValues GraphWindowPageSetup();

// "Error in %s\r%s" of the page-setup dialog.
std::string PageSetupError(const std::string& step, const std::string& cause);

// A printer page: its resolutions, unprintable left and top widths and the
// printable size, in device pixels.
struct TPrinterPage {
    int Px = 600, Py = 600;
    int OffX = 0, OffY = 0;
    int Width = 0, Height = 0;
};

// The surface of a printed graph, relative to the printable area: each
// margin in pixels, but never less than the unprintable width.
TDrawSurface PrintSurface(const TPageSetupValues& setup, const TPrinterPage& page);

// Draws the graph on a printer page (the painter's device) with the print
// layout and the picture legend.
void DrawPrintedGraph(QPainter& painter, const TGraphPlot& graph, const TGraphView& view,
                      const TPageSetupValues& setup, const TPrinterPage& page, const TLegendPlacement& legend);

// The Save Attributes dialog's values.
struct TSaveAttributes {
    static constexpr double kMinInches = 2.0;
    static constexpr int kMinPpi = 10;
    double Height = 4.0;  // inches
    double Width = 6.0;
    int Ppi = 72;
    int Colors = 1;       // "16 Colors"; the choice does not change the picture
};

// Bitmap size of the attributes in pixels (width, height).
TPixelPoint BitmapSize(const TSaveAttributes& attributes);

// The size of a saved picture in pixels and the resolution it is laid out
// for (the window's, whatever the bitmap's own size).
struct TPictureSize {
    int Width = 960;
    int Height = 720;
    int Ppi = 96;
};

// The surface of a saved picture: the bitmap's size, the given resolution,
// drawn for output into a bitmap.
TDrawSurface SavedPictureSurface(const TPictureSize& size);

// Draws a saved picture of the graph: the bitmap layout (no room for the
// title, a soil column half an inch wide) and the picture legend.
void DrawSavedGraph(QPainter& painter, const TGraphPlot& graph, const TGraphView& view, const TPictureSize& size,
                    const TLegendPlacement& legend);

// The saved picture as an image; a null image when it cannot be allocated.
QImage RenderSavedGraph(const TGraphPlot& graph, const TGraphView& view, const TPictureSize& size,
                        const TLegendPlacement& legend);

enum class TPictureFormat { Bmp, Png, Svg, Pdf, Unknown };

// The format a file name asks for by its extension (any case).
TPictureFormat PictureFormatOf(const std::filesystem::path& file);

// The message when a picture cannot be allocated.
constexpr const char* kNotEnoughMemoryMessage = "There is not enough memory to complete this task.";

// Writes the saved picture to `file` in the format of its extension, under
// a temporary name beside it that replaces the file only once complete.
// When it could not, the message names the file and the reason
// (kNotEnoughMemoryMessage alone when the image cannot be allocated); a
// folder, pipe, device or symbolic link in the file's place is left alone,
// and so is an earlier picture.
std::optional<std::string> SaveGraphPicture(const std::filesystem::path& file, const TGraphPlot& graph,
                                            const TGraphView& view, const TPictureSize& size,
                                            const TLegendPlacement& legend);

}  // namespace truvex
