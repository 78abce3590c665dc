// The design report as a PDF: A4 portrait, the report's HTML laid out by
// Qt's rich text, each graph rendered from its SVG at print resolution, a
// footer with the report's title and "Page N of M" on every page. Needs a
// QGuiApplication (any platform, also offscreen).
#pragma once

#include "design_report.h"

#include <QByteArray>
#include <QPagedPaintDevice>

#include <filesystem>

namespace truvex {

// Lays the report out on the device's pages (portrait, the report's margins,
// the device's paper) and paints them, the footer on each; the number of
// pages. The PDF and the printed report are both made by this.
int PaintDesignReport(const design::DesignReport& report, QPagedPaintDevice& device);

// The whole PDF document, on A4.
QByteArray DesignReportPdf(const design::DesignReport& report);

// Writes the PDF as the whole content of `target` (replacing a regular file
// there); EOutputFileError naming the file when it cannot.
void WriteDesignReportPdf(const design::DesignReport& report, const std::filesystem::path& target);

}  // namespace truvex
