// The workbook export: column letters, series ranges and the legend frame as
// functions, then whole workbooks read back by openpyxl.
#include "export/LegendFrame.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookLayout.h"
#include "graph_test_support.h"
#include "output_file_support.h"
#include "project_test_support.h"
#include "results_test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <limits>
#include <thread>

using namespace truvex;

namespace {

// The workbook as openpyxl reads it (see dump_workbook.py).
QJsonObject ReadBack(const std::filesystem::path& file)
{
    // Runs the dump script on the workbook and waits up to 60 s. A timeout or a non-zero exit logs
    // the script's stderr and returns an empty object, so the comparisons that follow fail on
    // absent keys instead of crashing.
    QProcess python;
    python.start("/usr/bin/python3", {TRUVEX_DUMP_WORKBOOK, QString::fromStdString(file.string())});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Linear search by sheet name. An unknown name gives an empty object, whose lookups then read as
// empty strings or 0.
QJsonObject Sheet(const QJsonObject& book, const QString& name)
{
    for (const QJsonValue& sheet : book["sheets"].toArray())
        if (sheet["name"].toString() == name)
            return sheet.toObject();
    return {};
}

// Each entry is "name:kind" in the dump's order, so one list comparison checks the sheet order and
// whether each sheet is a worksheet or a chart sheet.
QStringList SheetNames(const QJsonObject& book)
{
    QStringList names;
    for (const QJsonValue& sheet : book["sheets"].toArray())
        names << sheet["name"].toString() + ":" + sheet["kind"].toString();
    return names;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Every name, X and Y cell of a data sheet equals the graph's curves.
void CompareDataSheet(const QJsonObject& sheet, const TGraphPlot& graph)
{
    // Layout checked: A1 holds the caption, B2 and B3 the axis titles, and G1 holds a link back to
    // Legend!A1.
    const QJsonObject cells = sheet["cells"].toObject();
    QCOMPARE(cells["A1"].toString(), Text(graph.Caption));
    QCOMPARE(cells["B2"].toString(), Text(ExportXTitle(graph)));
    QCOMPARE(cells["B3"].toString(), Text(ExportYTitle(graph)));
    QCOMPARE(cells["G1"].toString(), QString(kGoToLegend));
    QCOMPARE(sheet["links"].toObject()["G1"].toString(), QString("Legend!A1"));
    // Curve c (1-based) owns columns 2c-1 for X and 2c for Y. For example, curve 14 takes columns
    // 27 and 28, which are AA and AB.
    for (int c = 1; c <= graph.Curves.Count(); ++c) {
        const TLine& curve = graph.Curves.Line(c - 1);
        const QString x = Text(GetExcelCol(2 * c - 1));
        const QString y = Text(GetExcelCol(2 * c));
        // Row 4 holds the curve name above its X column, and row 5 holds the "X" and "Y" labels.
        // Points start at kFirstPointRow.
        QCOMPARE(cells[x + "4"].toString(), Text(curve.GetLineName()));
        QCOMPARE(cells[x + "5"].toString(), QString("X"));
        QCOMPARE(cells[y + "5"].toString(), QString("Y"));
        for (int j = 0; j < curve.PointCount(); ++j) {
            const QString row = QString::number(kFirstPointRow + j);
            QCOMPARE(cells[x + row].toDouble(), double(curve.Point(j).X));
            QCOMPARE(cells[y + row].toDouble(), double(curve.Point(j).Y));
        }
    }
}

// One series per curve with its name cell and its ranges, the titles and
// gridlines, the value axis reversed for depth graphs only.
void CompareChartSheet(const QJsonObject& sheet, const TGraphPlot& graph, const QString& dataSheet)
{
    // Each chart sheet must hold exactly one chart.
    const QJsonArray charts = sheet["charts"].toArray();
    QCOMPARE(charts.size(), 1);
    const QJsonObject chart = charts[0].toObject();
    QCOMPARE(chart["type"].toString(), QString("scatterChart"));
    QCOMPARE(chart["x_title"].toString(), Text(ExportXTitle(graph)));
    QCOMPARE(chart["y_title"].toString(), Text(ExportYTitle(graph)));
    QVERIFY(chart["x_gridlines"].toBool() && chart["y_gridlines"].toBool());
    // XOnTop graphs get a reversed value axis ("maxMin"); all others stay upright.
    QCOMPARE(chart["y_orientation"].toString(), QString(graph.XOnTop ? "maxMin" : "minMax"));
    const QJsonArray series = chart["series"].toArray();
    QCOMPARE(series.size(), graph.Curves.Count());
    for (int c = 1; c <= graph.Curves.Count(); ++c) {
        const TSeriesRanges ranges = SeriesRanges(dataSheet.toStdString(), c, graph.Curves.Line(c - 1).PointCount());
        const QJsonObject s = series[c - 1].toObject();
        // The series name is an absolute reference to the curve's name cell in row 4 of its X
        // column.
        QCOMPARE(s["name"].toString(), dataSheet + "!$" + Text(GetExcelCol(2 * c - 1)) + "$4");
        // The dumped ranges lack the leading "=" that SeriesRanges returns, so it is added before
        // comparing.
        QCOMPARE("=" + s["x"].toString(), Text(ranges.XValues));
        QCOMPARE("=" + s["y"].toString(), Text(ranges.Values));
    }
}

void CompareWorkbook(const QJsonObject& book, const std::vector<const TGraphPlot*>& graphs)
{
    // Expected order: Legend first, then for each graph its data sheet followed by its chart
    // sheet.
    QStringList expected{"Legend:Worksheet"};
    for (std::size_t k = 1; k <= graphs.size(); ++k)
        expected << Text(DataSheetName(int(k))) + ":Worksheet" << Text(ChartSheetName(int(k))) + ":Chartsheet";
    QCOMPARE(SheetNames(book), expected);

    const QJsonObject legend = Sheet(book, "Legend");
    const QJsonObject cells = legend["cells"].toObject();
    // The legend header sits in row 2, columns B to F. Each header cell is bold and centred.
    const QStringList header{"B2", "C2", "D2", "E2", "F2"};
    for (int i = 0; i < header.size(); ++i) {
        QCOMPARE(cells[header[i]].toString(), QString(kLegendHeader[std::size_t(i)]));
        QCOMPARE(legend["bold"].toObject()[header[i]].toString(), QString("bold center"));
        // Fitted: at least as wide as the header text.
        const QJsonValue width = legend["widths"].toObject()[header[i].left(1)];
        QVERIFY(width.toDouble() >= double(std::strlen(kLegendHeader[std::size_t(i)])));
    }
    for (std::size_t k = 1; k <= graphs.size(); ++k) {
        // Graph k is listed in row k+2, so graph 1 sits in row 3, directly under the header.
        const QString row = QString::number(k + 2);
        const QString dataSheet = Text(DataSheetName(int(k)));
        QCOMPARE(cells["B" + row].toInt(), int(k));
        QCOMPARE(cells["C" + row].toString(), Text(graphs[k - 1]->Caption));
        QCOMPARE(cells["D" + row].toString(), dataSheet);
        // The data sheet's name in column D is also a hyperlink to that sheet's A1.
        QCOMPARE(legend["links"].toObject()["D" + row].toString(), dataSheet + "!A1");
        QCOMPARE(cells["E" + row].toString(), Text(ChartSheetName(int(k))));
        QCOMPARE(cells["F" + row].toString(), QString(kStatusComplete));
        CompareDataSheet(Sheet(book, dataSheet), *graphs[k - 1]);
        CompareChartSheet(Sheet(book, Text(ChartSheetName(int(k)))), *graphs[k - 1], dataSheet);
    }

    // One legend frame per exported graph, each with a white fill and a black outline.
    const QJsonObject frames = book["legend_frames"].toObject();
    QCOMPARE(frames.size(), qsizetype(graphs.size()));
    for (const QJsonValue& frame : frames) {
        QCOMPARE(frame["fill"].toString(), QString("FFFFFF"));
        QCOMPARE(frame["line"].toString(), QString("000000"));
    }
}


}  // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    // Boundaries of the letter scheme: 26 is Z, 27 is AA, 52 is AZ, 53 is BA. The last two-letter
    // column is ZZ = 26 + 26·26 = 702.
    void excelColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("last single") << 26 << "Z";
        QTest::newRow("first double") << 27 << "AA";
        QTest::newRow("second round") << 52 << "AZ";
        QTest::newRow("third round") << 53 << "BA";
        QTest::newRow("last") << 702 << "ZZ";
    }
    void excelColumns()
    {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(Text(GetExcelCol(column)), letters);
    }

    void excelColumnsOutsideTheLetters()
    {
        // Column 0 and anything past 702 are refused with std::out_of_range. INT_MAX is refused
        // the same way.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, GetExcelCol(0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, GetExcelCol(703));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, GetExcelCol(std::numeric_limits<int>::max()));
    }

    // 13 curves fill A to Z; the 14th takes AA and AB.
    void seriesRanges_data()
    {
        QTest::addColumn<int>("curve");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        // With 49 points the range runs from row 6 to row 6 + 49 - 1 = 54.
        QTest::newRow("first") << 1 << "=Page_2!$A$6:$A$54" << "=Page_2!$B$6:$B$54";
        QTest::newRow("13th") << 13 << "=Page_2!$Y$6:$Y$54" << "=Page_2!$Z$6:$Z$54";
        QTest::newRow("14th") << 14 << "=Page_2!$AA$6:$AA$54" << "=Page_2!$AB$6:$AB$54";
        // The last curve, 255, uses columns 2·255-1 = 509 (SO) and 510 (SP).
        QTest::newRow("last") << kMaxExportCurves << "=Page_2!$SO$6:$SO$54" << "=Page_2!$SP$6:$SP$54";
    }
    void seriesRanges()
    {
        QFETCH(int, curve);
        const TSeriesRanges ranges = SeriesRanges("Page_2", curve, 49);
        QTEST(Text(ranges.XValues), "x");
        QTEST(Text(ranges.Values), "y");
    }

    void legendFrame_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QString>("result");
        const QString frame = kLegendFrameXml;
        // The frame goes after legendPos and layout, inside the legend element.
        QTest::newRow("plain legend")
            << "<c:chart><c:legend><c:legendPos val=\"r\"/><c:layout/></c:legend></c:chart>" << true
            << "<c:chart><c:legend><c:legendPos val=\"r\"/><c:layout/>" + frame + "</c:legend></c:chart>";
        // When the legend has text properties, the frame is placed before c:txPr.
        QTest::newRow("before the text properties")
            << "<c:legend><c:legendPos val=\"r\"/><c:txPr><a:p/></c:txPr></c:legend>" << true
            << "<c:legend><c:legendPos val=\"r\"/>" + frame + "<c:txPr><a:p/></c:txPr></c:legend>";
        // Without a legend, or with a legend that already has c:spPr, nothing changes and the call
        // returns false.
        QTest::newRow("no legend") << "<c:chart><c:spPr/></c:chart>" << false << "<c:chart><c:spPr/></c:chart>";
        QTest::newRow("already framed") << "<c:legend><c:spPr></c:spPr></c:legend>" << false
                                        << "<c:legend><c:spPr></c:spPr></c:legend>";
    }
    void legendFrame()
    {
        QFETCH(QString, xml);
        // AddLegendFrame edits this string in place and reports whether it added the frame.
        std::string text = xml.toStdString();
        QTEST(AddLegendFrame(text), "framed");
        QTEST(Text(text), "result");
    }

    void defaultWorkbookName()
    {
        // Only the extension changes; the folder part of the path is kept.
        QCOMPARE(DefaultWorkbookName("/walls/basement.tx5d"), std::string("/walls/basement.xlsx"));
        QCOMPARE(DefaultWorkbookName("NewWall.tx5d"), std::string("NewWall.xlsx"));
    }

    // With only deflection and moment chosen: five sheets in order, Page_1
    // the deflections; 14 curves end in AA and AB; a value the sheet cannot
    // hold stays an empty cell.
    void deflectionAndMoment()
    {
        TResultGraphs graphs;
        test::FillDeflections(graphs.pltDef, 14);
        test::FillDeflections(graphs.pltMom, 3);
        graphs.pltMom.Caption = "Moment vs Depth";
        graphs.pltMom.XCaption = "Bending Moment";
        graphs.pltMom.XUnits = "";
        // The leading "=" must come back as text: the read-back at C4 (curve 2's X column) checks
        // the exact string.
        graphs.pltMom.Curves.Line(1).Name = "=SUM(A1)";  // a name, not a formula
        // The point at index 5 of curve index 2 sits in column E (2·3-1 = 5), row 6 + 5 = 11. The
        // read-back checks below that E11 is absent.
        graphs.pltMom.Curves.Point(2, 5).X = std::numeric_limits<long double>::quiet_NaN();
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("wall.xlsx").toStdString();
        const std::vector<const TGraphPlot*> chosen{&graphs.pltDef, &graphs.pltMom};
        ExportWorkbook(chosen, file);

        const QJsonObject book = ReadBack(file);
        QCOMPARE(SheetNames(book), QStringList({"Legend:Worksheet", "Page_1:Worksheet", "Plot_1:Chartsheet",
                                                "Page_2:Worksheet", "Plot_2:Chartsheet"}));
        const QJsonObject page1 = Sheet(book, "Page_1")["cells"].toObject();
        QCOMPARE(page1["A1"].toString(), QString("Deflection vs Depth"));
        QCOMPARE(page1["AA4"].toString(), QString("Load #14"));
        QCOMPARE(page1["AB54"].toDouble(), 12.0);
        // Curve 15 would start at column 29, AC; with 14 curves that cell must not exist.
        QVERIFY(!page1.contains("AC4"));
        const QJsonObject page2 = Sheet(book, "Page_2")["cells"].toObject();
        QVERIFY(!page2.contains("E11"));
        QCOMPARE(page2["C4"].toString(), QString("=SUM(A1)"));
        QCOMPARE(page2["B2"].toString(), QString("Bending Moment"));

        // The blank cell reads as 0 in CompareDataSheet, so the plot value is set to 0 to match
        // before the full comparison.
        graphs.pltMom.Curves.Point(2, 5).X = 0;  // the blank cell, checked above, reads as 0
        CompareWorkbook(book, chosen);
        // Only the workbook may be left in the folder: no temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wall.xlsx"});
    }

    // Examples read back whole: every drawable graph, its cells against the
    // plot data, links, series, axes (p-y upright, depths reversed) and
    // legend frames.
    void examples_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<int>("graphs");
        QTest::newRow("three stages") << "basement-three-stages-si.tx5d" << 6;
        QTest::newRow("p-y curves") << "anchored-sheet-pile-py-curves-english.tx5d" << 7;
    }
    void examples()
    {
        QFETCH(QString, example);
        QTemporaryDir dir;
        // Runs the example's analysis into the temporary folder and reads its plot output back
        // into graphs.
        const test::ExampleRun run = test::RunExample(example, dir);
        QCOMPARE(run.summary.status, RunSummary::Status::Completed);
        TResultGraphs graphs;
        TProjectResults results;
        ReadPlotData(run.plotFile.string(), test::OpenPlotProject(run.projectFile), graphs, results);
        // The expected sheet count is the number of graphs DrawableExportGraphs picks from the
        // results.
        const std::vector<const TGraphPlot*> chosen = DrawableExportGraphs(graphs);
        QTEST(int(chosen.size()), "graphs");

        const std::filesystem::path file = dir.filePath("results.xlsx").toStdString();
        // An export error becomes a test failure carrying its message, instead of an exception
        // escaping the test.
        try {
            ExportWorkbook(chosen, file);
        } catch (const EExportError& error) {
            QFAIL(error.what());
        }
        CompareWorkbook(ReadBack(file), chosen);
    }

    // Nothing to export, a curve without points, or more curves than a chart
    // takes: refused before anything is written, and a file already there is
    // left as it was.
    void refusals_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("curves");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("secondEmpty");
        QTest::addColumn<QString>("message");
        QTest::newRow("no graph") << false << 1 << 3 << false << "No graph is chosen for the export.";
        // Zero curves and curves of zero points both give the same "no curves" message.
        QTest::newRow("no curves") << true << 0 << 0 << false << "\"Deflection vs Depth\" has no curves to export.";
        QTest::newRow("no points") << true << 2 << 0 << false << "\"Deflection vs Depth\" has no curves to export.";
        // Only the second curve is emptied, and the message numbers curves from 1.
        QTest::newRow("a curve without points")
            << true << 2 << 3 << true << "\"Deflection vs Depth\": curve 2 has no points.";
        QTest::newRow("too many curves") << true << kMaxExportCurves + 1 << 3 << false
                                         << "\"Deflection vs Depth\" has 256 curves; a chart takes at most 255.";
    }
    void refusals()
    {
        QFETCH(bool, chosen);
        QFETCH(int, curves);
        QFETCH(int, points);
        QFETCH(bool, secondEmpty);
        QFETCH(QString, message);
        TResultGraphs graphs;
        graphs.pltDef.Caption = "Deflection vs Depth";
        // Every curve gets the same point count; the row for a curve without points then empties
        // only line index 1.
        graphs.pltDef.Curves.SetLineCount(curves);
        graphs.pltDef.Curves.SetPointCount(points);
        if (secondEmpty)
            graphs.pltDef.Curves.Line(1).SetPointCount(0);
        const std::vector<const TGraphPlot*> graphsToExport =
            chosen ? std::vector<const TGraphPlot*>{&graphs.pltDef} : std::vector<const TGraphPlot*>{};
        QTemporaryDir dir;
        // A file already at the target path; each refusal must leave its text unchanged.
        const std::filesystem::path file = test::WriteFile(dir, "wall.xlsx", "an earlier export");
        try {
            ExportWorkbook(graphsToExport, file);
            // Reaching this line means nothing was refused, which fails the row.
            QFAIL("no error");
        } catch (const EExportError& error) {
            QCOMPARE(QString(error.what()), message);
        }
        QCOMPARE(test::ReadFile(file), std::string("an earlier export"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wall.xlsx"});
    }

    // A workbook cut by a full disk or a file-size limit is never put in
    // place: an earlier one stays as it was, and nothing is left beside it.
    void completeOrAbsent()
    {
        TResultGraphs graphs;
        test::FillDeflections(graphs.pltDef, 4);
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("wall.xlsx").toStdString();
        ExportWorkbook({&graphs.pltDef}, file);
        const std::string earlier = test::ReadFile(file);
        // The limits are 0, a third of the workbook, and one byte short of the whole. Each cuts
        // the write at a different point.
        const auto whole = static_cast<rlim_t>(earlier.size());
        for (const rlim_t limit : {rlim_t(0), whole / 3, whole - 1}) {
            try {
                // The limit object is scoped to the try block, so it is destroyed before the
                // checks below run.
                const test::FileSizeLimit limited(limit);
                ExportWorkbook({&graphs.pltDef}, file);
                QFAIL(qPrintable("written under a limit of " + QString::number(limit)));
            } catch (const EExportError& error) {
                // The message must begin with the target path.
                QVERIFY2(QString(error.what()).startsWith(Text(file.string())), error.what());
            }
            QVERIFY(test::ReadFile(file) == earlier);
            // After each cut write, the folder holds only the earlier workbook.
            QCOMPARE(test::FolderNames(file.parent_path()), std::vector<std::string>{"wall.xlsx"});
        }
    }

    // Exports of one name at the same time that must not write over one
    // another: exactly one writes the workbook, the other is told it exists.
    void oneOfTwoAtOnce()
    {
        TResultGraphs graphs;
        test::FillDeflections(graphs.pltDef, 3);
        test::FillDeflections(graphs.pltMom, 5);
        QTemporaryDir dir;
        // Each round uses a new file name, because Keep refuses a file that a former round left in
        // place.
        for (int round = 0; round < 4; ++round) {
            const std::filesystem::path file = dir.filePath(QString("wall%1.xlsx").arg(round)).toStdString();
            std::string outcomes[2];
            const auto exportGraph = [&](int i, const TGraphPlot* graph) {
                try {
                    // Keep asks for refusal instead of overwriting when the file already exists.
                    ExportWorkbook({graph}, file, TExistingFile::Keep);
                    outcomes[i] = "written";
                } catch (const EExportError& error) {
                    outcomes[i] = error.what();
                }
            };
            std::thread first(exportGraph, 0, &graphs.pltDef);
            std::thread second(exportGraph, 1, &graphs.pltMom);
            first.join();
            second.join();
            const std::string refused = file.string() + " exists already; not written over";
            // Exactly one thread writes and the other gets the refusal message. Both writing, or
            // both refused, fails the round.
            QVERIFY2((outcomes[0] == "written" && outcomes[1] == refused) ||
                         (outcomes[1] == "written" && outcomes[0] == refused),
                     (outcomes[0] + " / " + outcomes[1]).c_str());
            // The workbook is the winner's, whole.
            const int curves = outcomes[0] == "written" ? 3 : 5;
            // The winner's last curve name is in row 4 of column 2·curves-1. For 3 curves that is
            // E4 with "Load #3"; for 5 curves, I4 with "Load #5". This shows whose data the file
            // holds.
            QCOMPARE(Sheet(ReadBack(file), "Page_1")["cells"].toObject()[QString("%1%2").arg(QChar('A' + 2 * curves - 2)).arg(4)].toString(),
                     QString("Load #%1").arg(curves));
        }
        // Four rounds leave exactly four files and nothing else.
        QCOMPARE(test::FolderNames(dir.path().toStdString()).size(), std::size_t(4));
    }

    // A folder that cannot take the file: the message names it.
    void unwritableFolder()
    {
        TResultGraphs graphs;
        test::FillDeflections(graphs.pltDef, 2);
        QTemporaryDir dir;
        // The "missing" subfolder is never created, so the file cannot be written there.
        const std::filesystem::path file = dir.filePath("missing/wall.xlsx").toStdString();
        try {
            ExportWorkbook({&graphs.pltDef}, file);
            QFAIL("no error");
        } catch (const EExportError& error) {
            QVERIFY2(QString(error.what()).startsWith(Text(file.string())), error.what());
        }
    }
};

QTEST_GUILESS_MAIN(ExportTest)
#include "frontend_export_test.moc"
