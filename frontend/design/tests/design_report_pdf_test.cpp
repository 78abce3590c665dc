#include "design/DesignReportPdf.h"

#include "platform/AtomicOutputFile.h"
#include "report_fixture.h"

#include <QGuiApplication>
#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace truvex {
namespace {

// pdftotext's reading of a PDF file, pages separated by form feeds; the
// typeface's ligatures read as their letters, a run of blanks and line
// breaks as one blank.
std::string pdfText(const std::filesystem::path& pdf)
{
    const std::filesystem::path text = pdf.string() + ".txt";
    const std::string command = std::string(TRUVEX_PDFTOTEXT) + " -enc UTF-8 '" + pdf.string() + "' '" + text.string() + "'";
    if (std::system(command.c_str()) != 0)
        return "<pdftotext failed>";
    std::ifstream in(text, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    std::string read = std::regex_replace(contents.str(), std::regex("\xEF\xAC\x81"), "fi");
    read = std::regex_replace(read, std::regex("\xEF\xAC\x82"), "fl");
    return std::regex_replace(read, std::regex("[ \n]+"), " ");
}

std::filesystem::path scratchFile(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("truvex-design-pdf-" + std::to_string(getpid()) + "-" + name);
}

TEST(DesignReportPdf, ReadsBackWithItsHeadingsValuesAndPageNumbers)
{
    const design::DesignReport report(design::test::fixtureDesign(),
                                      design::test::exampleText("anchored-soldier-pile-two-tiebacks-si"),
                                      {"wall.tx5d", "2015.5.17", "<date and time>"});
    const std::filesystem::path pdf = scratchFile("report.pdf");
    WriteDesignReportPdf(report, pdf);
    std::ifstream in(pdf, std::ios::binary);
    std::string start(5, '\0');
    in.read(start.data(), 5);
    EXPECT_EQ(start, "%PDF-");

    const std::string text = pdfText(pdf);
    // The project's text as written, not as HTML escapes it.
    for (const char* expected : {"Wall design: Anchored soldier piles <fixture> & two tiebacks", "Design settings",
                                 "Soil profile", "Embedment", "2.163 m", "111.8 kN per tieback", "Checks", "Warnings",
                                 "Graphs", "Figure 3. Deflection of the analysed case", "Sources", "Lancellotta"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const std::size_t pages = std::count(text.begin(), text.end(), '\f');
    ASSERT_GE(pages, 2u);
    for (std::size_t page = 1; page <= pages; ++page)
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + std::to_string(pages)), std::string::npos) << page;
    if (!std::getenv("TRUVEX_KEEP_PDF")) {
        std::filesystem::remove(pdf);
        std::filesystem::remove(pdf.string() + ".txt");
    }
}

// Print lays the report out on the printer's pages by the PDF's own
// layout: on an A4 printer of another resolution the pages read the same.
TEST(DesignReportPdf, APrinterGetsThePdfsPages)
{
    const design::DesignReport report(design::test::fixtureDesign(),
                                      design::test::exampleText("anchored-soldier-pile-two-tiebacks-si"),
                                      {"wall.tx5d", "2015.5.17", "<date and time>"});
    const std::filesystem::path written = scratchFile("written.pdf");
    const std::filesystem::path printed = scratchFile("printed.pdf");
    WriteDesignReportPdf(report, written);
    int pages = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Whatever the printer's margins were, the report's apply.
        printer.setPageMargins(QMarginsF(40, 40, 40, 40), QPageLayout::Millimeter);
        pages = PaintDesignReport(report, printer);
    }
    const std::string writtenText = pdfText(written);
    const std::string printedText = pdfText(printed);
    EXPECT_EQ(static_cast<std::size_t>(pages), std::count(writtenText.begin(), writtenText.end(), '\f'));
    EXPECT_EQ(printedText, writtenText);
    for (const std::filesystem::path& file : {written, printed}) {
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + ".txt");
    }
}

TEST(DesignReportPdf, AFailedWriteLeavesNoFileAndNamesIt)
{
    const design::DesignReport report(design::test::fixtureDesign(),
                                      design::test::exampleText("anchored-soldier-pile-two-tiebacks-si"),
                                      {"wall.tx5d", "2015.5.17", "today"});
    const std::filesystem::path folder = scratchFile("folder.pdf");
    std::filesystem::create_directories(folder);
    try {
        WriteDesignReportPdf(report, folder);
        ADD_FAILURE() << "a folder in the report's place was written over";
    } catch (const EOutputFileError& error) {
        EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace truvex

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
