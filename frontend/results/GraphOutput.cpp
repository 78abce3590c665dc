#include "GraphOutput.h"

#include "platform/AtomicOutputFile.h"
#include "util/MorString.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace truvex {

namespace {

constexpr unsigned flagBit(TPageSetupFlag flag) { return unsigned(flag); }

// The picture writers' device: every write goes to the output file, which
// remembers a failed one. (Not all writers report a failed write, and a
// QFile forgets its error when the PDF writer closes it.)
class OutputDevice : public QIODevice {
public:
    explicit OutputDevice(AtomicOutputFile& output) : output_(output) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return output_.Write(data, static_cast<std::size_t>(size)) ? size : -1;
    }

private:
    AtomicOutputFile& output_;
};

// The window's text height at the screen resolution the graphs are designed
// for; other surfaces get the same physical size.
constexpr int kScreenPpi = 96;

}  // namespace

void TPageSetupValues::SetOptions(unsigned options)
{
    // Of each exclusive pair the flag newly added wins; given both at once,
    // the default minimum margins and hundredths of a millimetre do.
    const auto resolve = [&](TPageSetupFlag first, TPageSetupFlag second) {
        const unsigned a = flagBit(first), b = flagBit(second);
        if ((options & a) && (options & b)) {
            const bool secondNewlyAdded = (options_ & a) && !(options_ & b);
            options &= secondNewlyAdded ? ~a : ~b;
        }
    };
    resolve(TPageSetupFlag::poDefaultMinMargins, TPageSetupFlag::poMinMargins);
    resolve(TPageSetupFlag::poHundredthsOfMillimeters, TPageSetupFlag::poThousandthsOfInches);
    options_ = options;
}

void TPageSetupValues::Add(TPageSetupFlag flag)
{
    SetOptions(options_ | flagBit(flag));
}

void TPageSetupValues::SetAllMargins(int value)
{
    for (int side = 0; side < 4; ++side)
        setMargin(side, value);
}

void TPageSetupValues::setMargin(int side, int value)
{
    margins_[side] = std::max(value, minMargins_[side]);
}

void TPageSetupValues::setMinMargin(int side, int value)
{
    minMargins_[side] = std::min(value, margins_[side]);
}

double TPageSetupValues::ToInches(int value) const
{
    return Has(TPageSetupFlag::poThousandthsOfInches) ? value / 1000.0 : value / 2540.0;
}

int TPageSetupValues::FromInches(double inches) const
{
    return static_cast<int>(std::lround(inches * (Has(TPageSetupFlag::poThousandthsOfInches) ? 1000.0 : 2540.0)));
}

TPageSetupValues GraphWindowPageSetup()
{
    TPageSetupValues setup;
    setup.SetOptions(flagBit(TPageSetupFlag::poDefaultMinMargins) | flagBit(TPageSetupFlag::poThousandthsOfInches));
    setup.SetAllMargins(1000);
    return setup;
}

std::string PageSetupError(const std::string& step, const std::string& cause)
{
    return "Error in " + step + "\r" + cause;
}

TDrawSurface PrintSurface(const TPageSetupValues& setup, const TPrinterPage& page)
{
    const auto pixels = [&](int margin, int ppi, int unprintable) {
        return std::max(static_cast<int>(std::lround(setup.ToInches(margin) * ppi)), unprintable);
    };
    const int left = pixels(setup.MarginLeft(), page.Px, page.OffX);
    const int top = pixels(setup.MarginTop(), page.Py, page.OffY);
    const int right = pixels(setup.MarginRight(), page.Px, page.OffX);
    const int bottom = pixels(setup.MarginBottom(), page.Py, page.OffY);
    TDrawSurface surface;
    surface.L = left - page.OffX;
    surface.T = top - page.OffY;
    surface.R = page.Width + page.OffX - right;
    surface.B = page.Height + page.OffY - bottom;
    surface.Px = page.Px;
    surface.Py = page.Py;
    surface.FontHeight = TDrawSurface{}.FontHeight * page.Py / kScreenPpi;
    surface.ForOutput = true;
    surface.IntoBitmap = false;
    return surface;
}

void DrawPrintedGraph(QPainter& painter, const TGraphPlot& graph, const TGraphView& view,
                      const TPageSetupValues& setup, const TPrinterPage& page, const TLegendPlacement& legend)
{
    const TDrawSurface surface = PrintSurface(setup, page);
    TGraphView printed = view;
    printed.Layout = ComputePrintLayout(graph, surface);
    DrawGraph(painter, graph, printed, surface, legend);
}

TPixelPoint BitmapSize(const TSaveAttributes& attributes)
{
    // Absurd sizes stop at a bound no image can have, so that they end in
    // the out-of-memory message rather than in an overflow.
    static constexpr double kBound = 1 << 20;
    const auto pixels = [](double value) {
        return static_cast<int>(std::lround(std::isfinite(value) ? std::clamp(value, 0.0, kBound) : kBound));
    };
    return {pixels(attributes.Ppi * attributes.Width), pixels(attributes.Ppi * attributes.Height)};
}

TDrawSurface SavedPictureSurface(const TPictureSize& size)
{
    TDrawSurface surface;
    surface.R = size.Width;
    surface.B = size.Height;
    surface.Px = surface.Py = size.Ppi;
    surface.ForOutput = true;
    surface.IntoBitmap = true;
    return surface;
}

void DrawSavedGraph(QPainter& painter, const TGraphPlot& graph, const TGraphView& view, const TPictureSize& size,
                    const TLegendPlacement& legend)
{
    const TDrawSurface surface = SavedPictureSurface(size);
    TGraphView saved = view;
    saved.Layout = ComputeBitmapLayout(graph, surface);
    DrawGraph(painter, graph, saved, surface, legend);
}

QImage RenderSavedGraph(const TGraphPlot& graph, const TGraphView& view, const TPictureSize& size,
                        const TLegendPlacement& legend)
{
    if (size.Width <= 0 || size.Height <= 0)
        return {};
    QImage image(size.Width, size.Height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const int dotsPerMeter = static_cast<int>(std::lround(size.Ppi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    DrawSavedGraph(painter, graph, view, size, legend);
    return image;
}

TPictureFormat PictureFormatOf(const std::filesystem::path& file)
{
    const std::string extension = ToLower(file.extension().string());
    if (extension == ".bmp")
        return TPictureFormat::Bmp;
    if (extension == ".png")
        return TPictureFormat::Png;
    if (extension == ".svg")
        return TPictureFormat::Svg;
    if (extension == ".pdf")
        return TPictureFormat::Pdf;
    return TPictureFormat::Unknown;
}

std::optional<std::string> SaveGraphPicture(const std::filesystem::path& file, const TGraphPlot& graph,
                                            const TGraphView& view, const TPictureSize& size,
                                            const TLegendPlacement& legend)
{
    const TPictureFormat format = PictureFormatOf(file);
    if (format == TPictureFormat::Unknown)
        return "Unknown picture format of " + file.string() + " (use .bmp, .png, .svg or .pdf)";
    try {
        // Written beside the file and put in place only when complete: a
        // full disk or a size limit leaves the earlier picture as it was.
        AtomicOutputFile output(file, TExistingFile::Replace);
        OutputDevice device(output);
        bool drawn = false;
        // The vector formats draw straight into the device.
        const auto drawInto = [&](QPaintDevice& surface) {
            QPainter painter;
            if (!painter.begin(&surface))
                return false;
            DrawSavedGraph(painter, graph, view, size, legend);
            return painter.end();
        };
        switch (format) {
        case TPictureFormat::Bmp:
        case TPictureFormat::Png: {
            const QImage image = RenderSavedGraph(graph, view, size, legend);
            if (image.isNull())
                return kNotEnoughMemoryMessage;
            // Encoded in memory, then written: the PNG encoder leaks its row
            // buffer when a write fails under it, and the file's own writes
            // are checked below anyway.
            QByteArray encoded;
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            drawn = image.save(&buffer, format == TPictureFormat::Bmp ? "BMP" : "PNG") &&
                    output.Write(encoded.constData(), static_cast<std::size_t>(encoded.size()));
            break;
        }
        case TPictureFormat::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&device);
            svg.setSize(QSize(size.Width, size.Height));
            svg.setViewBox(QRect(0, 0, size.Width, size.Height));
            svg.setResolution(size.Ppi);
            svg.setTitle(QString::fromStdString(graph.Caption));
            drawn = drawInto(svg);
            break;
        }
        case TPictureFormat::Pdf: {
            QPdfWriter pdf(&device);
            pdf.setResolution(size.Ppi);
            pdf.setTitle(QString::fromStdString(graph.Caption));
            const QSizeF inches(double(size.Width) / size.Ppi, double(size.Height) / size.Ppi);
            pdf.setPageLayout(
                QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            drawn = drawInto(pdf);
            break;
        }
        case TPictureFormat::Unknown:
            break;
        }
        // A failed write is reported with its reason, whether the writer
        // noticed it or not.
        output.CheckWrites();
        if (!drawn)
            throw EOutputFileError(file, "cannot be written");
        output.Commit();
    } catch (const EOutputFileError& error) {
        return error.what();
    }
    return std::nullopt;
}

}  // namespace truvex
