/*
 * Writes the chosen result graphs to an .xlsx workbook with libxlsxwriter, then frames the chart
 * legends. ExportWorkbook checks the graphs and writes the raw workbook to one temporary file. It
 * then copies that file through FrameChartLegends into a second temporary file and commits only
 * the second. The Workbook wrapper turns each library error or null result into an EExportError
 * naming the user's file. WriteWorkbook adds the Legend sheet first, then for each graph, in the
 * given order, its legend row, data sheet and chart sheet, numbered from 1.
 */
#include "WorkbookExport.h"

#include "LegendFrame.h"
#include "WorkbookLayout.h"
#include "platform/AtomicOutputFile.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace truvex {

namespace {

// The spreadsheet's last row, counted from 1.
constexpr long kMaxRows = 1048576;

// All checks run before any file is opened, so a rejected graph leaves nothing written.
void CheckGraphs(const std::vector<const TGraphPlot*>& graphs)
{
    if (graphs.empty())
        throw EExportError("No graph is chosen for the export.");
    for (const TGraphPlot* graph : graphs) {
        const std::string name = "\"" + graph->Caption + "\"";
        const int curves = graph->Curves.Count();
        if (curves == 0 || graph->Curves.PointCount() == 0)
            throw EExportError(name + " has no curves to export.");
        if (curves > kMaxExportCurves)
            throw EExportError(name + " has " + std::to_string(curves) + " curves; a chart takes at most " +
                               std::to_string(kMaxExportCurves) + ".");
        for (int c = 0; c < curves; ++c) {
            // A series needs at least one cell, and all of them on the sheet.
            const int points = graph->Curves.Line(c).PointCount();
            if (points == 0)
                throw EExportError(name + ": curve " + std::to_string(c + 1) + " has no points.");
            // Points start at kFirstPointRow, 6, so at most 1048576 - 5 = 1048571 fit; one more
            // would pass the sheet's last row.
            if (points > kMaxRows - (kFirstPointRow - 1))
                throw EExportError(name + " has more points than a sheet has rows.");
        }
    }
}

// The workbook being written to `writeTo`; closed (and so freed) whatever
// happens. Its messages name the file the user asked for.
class Workbook {
public:
    // book_ is created in the initializer, so a null result throws before the object is complete,
    // and no destructor runs.
    Workbook(const std::filesystem::path& writeTo, const std::filesystem::path& file)
        : file_(file), book_(workbook_new(writeTo.c_str()))
    {
        if (!book_)
            throw EExportError(file.string() + ": cannot be written");
    }
    // Closing here frees the library's workbook on any exception, and its error is ignored; Close
    // is the checked path.
    ~Workbook()
    {
        if (book_)
            workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* operator->() const { return book_; }
    lxw_workbook* get() const { return book_; }

    void Check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            throw EExportError(file_.string() + ": " + lxw_strerror(error));
    }
    // Overload for creation calls that return null on failure: sheets, formats, charts and series.
    template <typename T>
    T* Check(T* made) const
    {
        if (!made)
            throw EExportError(file_.string() + ": the workbook cannot hold its sheets");
        return made;
    }
    // book_ is cleared before the check, so a throwing Check does not make the destructor close
    // the workbook a second time.
    void Close()
    {
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        Check(error);
    }

private:
    std::filesystem::path file_;
    lxw_workbook* book_;
};

// Rows and columns counted from 1, as the sheets show them.
lxw_row_t Row(int row) { return static_cast<lxw_row_t>(row - 1); }
// Row(1) and Col(1) address cell A1 as (0,0).
lxw_col_t Col(int column) { return static_cast<lxw_col_t>(column - 1); }

// For example, InternalLink("Page_1") gives "internal:Page_1!A1".
std::string InternalLink(const std::string& sheet) { return "internal:" + sheet + "!A1"; }

void WriteText(const Workbook& book, lxw_worksheet* sheet, int row, int column, const std::string& text,
               lxw_format* format = nullptr)
{
    book.Check(worksheet_write_string(sheet, Row(row), Col(column), text.c_str(), format));
}

void WriteLink(const Workbook& book, lxw_worksheet* sheet, int row, int column, const std::string& target,
               const std::string& text)
{
    book.Check(worksheet_write_url_opt(sheet, Row(row), Col(column), InternalLink(target).c_str(), nullptr,
                                       text.c_str(), nullptr));
}

// A value the sheet cannot hold (not finite) stays an empty cell, so the
// chart leaves a gap instead of showing a made-up number.
void WriteValue(const Workbook& book, lxw_worksheet* sheet, int row, int column, long double value)
{
    // The value is narrowed to double for the library. A long double beyond double's range becomes
    // infinite and is skipped like any other non-finite value.
    const double number = static_cast<double>(value);
    if (std::isfinite(number))
        book.Check(worksheet_write_number(sheet, Row(row), Col(column), number, nullptr));
}

// Row 1 holds the caption, with a link back to Legend in G1. Rows 2 and 3 hold the axis titles,
// row 4 the curve names and row 5 the X/Y headers, and points start at row 6.
void WriteDataSheet(const Workbook& book, lxw_worksheet* sheet, const TGraphPlot& graph)
{
    WriteText(book, sheet, 1, 1, graph.Caption);
    WriteText(book, sheet, 2, 1, "X");
    WriteText(book, sheet, 2, 2, ExportXTitle(graph));
    WriteText(book, sheet, 3, 1, "Y");
    WriteText(book, sheet, 3, 2, ExportYTitle(graph));
    WriteLink(book, sheet, 1, 7, "Legend", kGoToLegend);
    for (int c = 1; c <= graph.Curves.Count(); ++c) {
        const TLine& curve = graph.Curves.Line(c - 1);
        // Curve c takes columns 2c-1 and 2c: curve 1 uses A and B, and curve 3 uses E and F. These
        // match SeriesRanges and the name cell used by MakeChart.
        const int x = 2 * c - 1;
        WriteText(book, sheet, kCurveNameRow, x, curve.GetLineName());
        WriteText(book, sheet, kCurveNameRow + 1, x, "X");
        WriteText(book, sheet, kCurveNameRow + 1, x + 1, "Y");
        for (int j = 0; j < curve.PointCount(); ++j) {
            WriteValue(book, sheet, kFirstPointRow + j, x, curve.Point(j).X);
            WriteValue(book, sheet, kFirstPointRow + j, x + 1, curve.Point(j).Y);
        }
    }
}

// Scatter with lines and markers, one series per curve named by its cell on
// the data sheet; depth graphs grow downward as in the graph window.
lxw_chart* MakeChart(const Workbook& book, const TGraphPlot& graph, const std::string& dataSheet)
{
    lxw_chart* chart = book.Check(workbook_add_chart(book.get(), LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS));
    for (int c = 1; c <= graph.Curves.Count(); ++c) {
        const TSeriesRanges ranges = SeriesRanges(dataSheet, c, graph.Curves.Line(c - 1).PointCount());
        lxw_chart_series* series = book.Check(chart_add_series(chart, ranges.XValues.c_str(), ranges.Values.c_str()));
        // The series name is a reference to the curve's name cell in row kCurveNameRow, above its
        // X column.
        chart_series_set_name_range(series, dataSheet.c_str(), Row(kCurveNameRow), Col(2 * c - 1));
    }
    chart_title_off(chart);
    chart_axis_set_name(chart->x_axis, ExportXTitle(graph).c_str());
    chart_axis_set_name(chart->y_axis, ExportYTitle(graph).c_str());
    chart_axis_major_gridlines_set_visible(chart->x_axis, LXW_TRUE);
    chart_axis_major_gridlines_set_visible(chart->y_axis, LXW_TRUE);
    if (graph.XOnTop)
        chart_axis_set_reverse(chart->y_axis);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT);
    return chart;
}

// Column widths of B to F fitted to their longest text.
void FitLegendColumns(const Workbook& book, lxw_worksheet* legend, const std::vector<const TGraphPlot*>& graphs)
{
    // Widths start at the header texts' lengths and grow to the longest value in each column, plus
    // one character.
    std::array<std::size_t, 5> widths{};
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = std::strlen(kLegendHeader[i]);
    for (std::size_t k = 1; k <= graphs.size(); ++k) {
        const int n = static_cast<int>(k);
        widths[0] = std::max(widths[0], std::to_string(k).size());
        widths[1] = std::max(widths[1], graphs[k - 1]->Caption.size());
        widths[2] = std::max(widths[2], DataSheetName(n).size());
        widths[3] = std::max(widths[3], ChartSheetName(n).size());
        widths[4] = std::max(widths[4], std::strlen(kStatusComplete));
    }
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const lxw_col_t column = Col(2 + static_cast<int>(i));
        book.Check(worksheet_set_column(legend, column, column, static_cast<double>(widths[i]) + 1, nullptr));
    }
}

// The sheets of graph k: its row on "Legend", its data sheet and its chart
// sheet.
void GenerateChart(const Workbook& book, lxw_worksheet* legend, const TGraphPlot& graph, int k)
{
    const std::string dataSheet = DataSheetName(k);
    const std::string chartSheet = ChartSheetName(k);
    // Graph k goes on legend row k+2, below the header in row 2. Columns B to F hold its number,
    // caption, data-sheet link, chart sheet name and status.
    book.Check(worksheet_write_number(legend, Row(k + 2), Col(2), k, nullptr));
    WriteText(book, legend, k + 2, 3, graph.Caption);
    WriteLink(book, legend, k + 2, 4, dataSheet, dataSheet);
    WriteText(book, legend, k + 2, 5, chartSheet);
    WriteText(book, legend, k + 2, 6, kStatusComplete);

    WriteDataSheet(book, book.Check(workbook_add_worksheet(book.get(), dataSheet.c_str())), graph);
    lxw_chartsheet* plot = book.Check(workbook_add_chartsheet(book.get(), chartSheet.c_str()));
    // The chart is built after its data sheet, so the ranges it names point at cells already
    // written.
    book.Check(chartsheet_set_chart(plot, MakeChart(book, graph, dataSheet)));
}

void WriteWorkbook(const std::vector<const TGraphPlot*>& graphs, const std::filesystem::path& writeTo,
                   const std::filesystem::path& file)
{
    Workbook book(writeTo, file);
    // Legend is added first, so it is the workbook's first sheet.
    lxw_worksheet* legend = book.Check(workbook_add_worksheet(book.get(), "Legend"));
    lxw_format* header = book.Check(workbook_add_format(book.get()));
    format_set_bold(header);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    for (std::size_t i = 0; i < kLegendHeader.size(); ++i)
        WriteText(book, legend, 2, 2 + static_cast<int>(i), kLegendHeader[i], header);
    FitLegendColumns(book, legend, graphs);
    for (std::size_t index = 0; index < graphs.size(); ++index)
        GenerateChart(book, legend, *graphs[index], static_cast<int>(index) + 1);
    // Close writes the package, and its error is raised here rather than lost in the destructor.
    book.Close();
}

}  // namespace

void ExportWorkbook(const std::vector<const TGraphPlot*>& graphs, const std::filesystem::path& file,
                    TExistingFile existing)
{
    CheckGraphs(graphs);
    try {
        // framed is the only output that may take the place of `file`, and it honours `existing`.
        // written always uses Replace because it is never committed.
        AtomicOutputFile framed(file, existing);
        // The package as the workbook library writes it, before its legends
        // are framed: a scratch file beside the workbook, never put in place.
        const AtomicOutputFile written(file, TExistingFile::Replace);
        // The library writes to the temporary path, while messages name `file`.
        WriteWorkbook(graphs, written.TemporaryPath(), file);
        try {
            // Runtime errors from the copy are wrapped with the file name. An EExportError from
            // WriteWorkbook is thrown outside this inner try and passes through unchanged.
            FrameChartLegends(written.TemporaryPath(), framed.TemporaryPath());
        } catch (const std::runtime_error& error) {
            throw EExportError(file.string() + ": the chart legends cannot be framed: " + error.what());
        }
        // Commit is reached only after both the write and the framing succeed.
        framed.Commit();
    } catch (const EOutputFileError& error) {
        // Output-file errors, including one from Commit, become EExportError so callers catch one
        // type.
        throw EExportError(error.what());
    }
}

}  // namespace truvex
