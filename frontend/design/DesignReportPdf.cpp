#include "design/DesignReportPdf.h"

#include "design/PageBreaks.h"
#include "platform/AtomicOutputFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

namespace truvex {

namespace {

// The PDF's resolution; the rich text lays out in 96-dpi pixels, which the
// page is scaled to, so the report's CSS sizes mean what they mean on screen.
constexpr int kResolution = 300;
constexpr double kLayoutDpi = 96;
constexpr double kFooterHeight = 28;   // layout pixels kept free at the foot of each page
constexpr double kMarginMillimetres = 15;

// A graph as a picture of print resolution at its size in the layout.
QImage graphImage(const design::ReportGraph& graph)
{
    const double scale = kResolution / kLayoutDpi;
    QImage image(static_cast<int>(std::lround(graph.width * scale)), static_cast<int>(std::lround(graph.height * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(QByteArray::fromStdString(graph.svg));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

}  // namespace

int PaintDesignReport(const design::DesignReport& report, QPagedPaintDevice& device)
{
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                          QPageLayout::Millimeter);
    const QString title = QString::fromStdString(report.title());

    QTextDocument document;
    for (const design::ReportGraph& graph : report.graphs())
        document.addResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(graph.name)), graphImage(graph));
    document.setHtml(QString::fromStdString(report.html(design::GraphPlacement::ImageReference)));

    const int resolution = device.logicalDpiX();
    const double scale = resolution / kLayoutDpi;
    const QRectF body = device.pageLayout().paintRectPixels(resolution);
    const QSizeF page(body.width() / scale, body.height() / scale - kFooterHeight);
    // One long column, cut into pages between lines.
    document.setTextWidth(page.width());
    const std::vector<double> tops = PageTops(document, page.height());
    const int pages = static_cast<int>(tops.size());

    QPainter painter(&device);
    QFont footerFont(QStringLiteral("DejaVu Sans"));
    footerFont.setPixelSize(11);
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            device.newPage();
        const double top = tops[index];
        const double height = index + 1 < pages ? tops[index + 1] - top : page.height();
        painter.save();
        painter.scale(scale, scale);
        painter.setClipRect(QRectF(0, 0, page.width(), height));
        painter.translate(0, -top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, page.width(), height);
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.save();
        painter.scale(scale, scale);
        painter.setFont(footerFont);
        painter.setPen(Qt::darkGray);
        const QRectF footer(0, page.height() + 8, page.width(), kFooterHeight - 8);
        const QString shortTitle =
            QFontMetricsF(footerFont).elidedText(title, Qt::ElideRight, footer.width() * 0.75);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, shortTitle);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages));
        painter.restore();
    }
    painter.end();
    return pages;
}

QByteArray DesignReportPdf(const design::DesignReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(QString::fromStdString(report.title()));
    writer.setCreator(QStringLiteral("Truvex"));
    PaintDesignReport(report, writer);
    return bytes;
}

void WriteDesignReportPdf(const design::DesignReport& report, const std::filesystem::path& target)
{
    const QByteArray bytes = DesignReportPdf(report);
    WriteFileAtomically(target, TExistingFile::Replace, std::string_view(bytes.constData(), bytes.size()));
}

}  // namespace truvex
