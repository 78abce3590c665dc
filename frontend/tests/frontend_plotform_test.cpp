// The graph window on the offscreen platform: opening with many curves,
// the Plot menu's curve entries and checks, the legend box, zooming with
// the mouse, the dialogs' effects, printing the three-panel graph of a
// staged example to PDF and saving pictures.
#include "graph_test_support.h"
#include "graphs/ChangeActiveLines.h"
#include "graphs/ChangeLineNames.h"
#include "graphs/PlotForm.h"
#include "graphs/PlotWindows.h"
#include "graphs/SaveAttb.h"
#include "results/GraphWindowRules.h"
#include "results_test_support.h"
#include "widgets/DataEdit.h"
#include "widgets/GraphWidget.h"
#include "widgets/LegendList.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace truvex;

namespace {

using test::FillDeflections;

// Opens the form at 900 × 650 and returns null if Open fails, which is why tests QVERIFY the
// result. Delete-on-close is turned off because the unique_ptr owns the form. Otherwise a close
// would delete it and the pointer would delete it a second time.
std::unique_ptr<TPlotForm> OpenForm(TGraphPlot& graph)
{
    auto form = std::make_unique<TPlotForm>(graph);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(900, 650);
    form->show();
    if (!form->Open())
        return nullptr;
    return form;
}

// Collects the Plot menu's curve entry texts in menu order, for comparing with a QStringList.
QStringList EntryTexts(const TPlotForm& form)
{
    QStringList texts;
    for (const QAction* entry : form.CurveEntries())
        texts << entry->text();
    return texts;
}

// Runs a tool, waits at most 30 seconds and returns only its standard output as UTF-8. Standard
// error is not read.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// QTEST_MAIN gives these tests a QApplication, which the widgets and dialogs need.
class PlotFormTest : public QObject {
    Q_OBJECT

private slots:
    void openingWithTwentyFiveCurves();
    void hidingAndLegendDoubleClick();
    void renamingAndDeactivating();
    void markersOfFourCheckNoItem();
    void rubberBandAndZoomOut();
    void legendDialogRefusesEmptyName();
    void activeCurvesDialogMarks();
    void saveAttributesDialogDefaults();
    void showPlotOneWindowPerGraph();
    void bmpAndPngAgree();
    void printedThreePanelGraphOfStagedExample();
};

// With 25 curves, only the first 20 get menu entries and legend rows at opening. Each legend row
// is 16 pixels plus 3 overall, so the height is 20 × 16 + 3 = 323. Once all 25 curves are made
// active it becomes 25 × 16 + 3 = 403.
void PlotFormTest::openingWithTwentyFiveCurves()
{
    TGraphPlot graph;
    FillDeflections(graph, 25);
    const auto form = OpenForm(graph);
    QVERIFY(form);
    QCOMPARE(form->Legend()->Rows().size(), std::size_t(20));
    QCOMPARE(form->CurveEntries().size(), std::size_t(20));
    QCOMPARE(EntryTexts(*form).last(), QString("Load #20"));
    QVERIFY(form->CurveEntries().front()->isChecked());
    QCOMPARE(form->Legend()->height(), 20 * 16 + 3);
    // The legend sits in the plot area's lower right corner.
    const TPixelRect plot = form->Surface()->View().Layout.Plot;
    // In Qt, geometry().right() is left + width − 1, so the + 1 gives the legend's outer edge,
    // which must meet the plot's right edge.
    QCOMPARE(form->Legend()->geometry().right() + 1, plot.Right);

    form->SetActiveCurves(std::vector<bool>(25, true));
    QCOMPARE(form->CurveEntries().size(), std::size_t(25));
    QCOMPARE(EntryTexts(*form).last(), QString("Load #25"));
    QCOMPARE(form->Legend()->height(), 25 * 16 + 3);
}

void PlotFormTest::hidingAndLegendDoubleClick()
{
    TGraphPlot graph;
    FillDeflections(graph, 3);
    const auto form = OpenForm(graph);
    QVERIFY(form);
    // Hiding curve 1 from the menu keeps its legend row. All three rows remain, and the second
    // still reads "Load #2".
    form->CurveEntries()[1]->trigger();
    QVERIFY(!graph.Curves.Line(1).Shown);
    QCOMPARE(form->Legend()->Rows().size(), std::size_t(3));
    QCOMPARE(LegendRowText(graph, form->Legend()->Rows()[1]), std::string("Load #2"));
    // A double click on the second row shows it again.
    QTest::mouseDClick(form->Legend(), Qt::LeftButton, {}, QPoint(10, 1 + 16 + 8));
    QVERIFY(graph.Curves.Line(1).Shown);
    // The check marks are read only after RefreshPlotMenu, because the double click went through
    // the legend, not the menu.
    form->RefreshPlotMenu();
    QVERIFY(form->CurveEntries()[1]->isChecked());
}

void PlotFormTest::renamingAndDeactivating()
{
    TGraphPlot graph;
    FillDeflections(graph, 4);
    const auto form = OpenForm(graph);
    QVERIFY(form);
    // With the second curve inactive, the entries list only the active curves. Entry 1 therefore
    // stands for curve index 2, as the rename and the hide below show.
    form->SetActiveCurves({true, false, true, true});
    QCOMPARE(EntryTexts(*form), QStringList({"Load #1", "Load #3", "Load #4"}));
    form->SetLineNames({"Load #1", "Load #2", "Excavation to 6 m", "Load #4"});
    QCOMPARE(EntryTexts(*form)[1], QString("Excavation to 6 m"));
    QCOMPARE(form->Legend()->Rows()[1].Text, std::string("Excavation to 6 m"));
    form->CurveEntries()[1]->trigger();
    QVERIFY(!graph.Curves.Line(2).Shown);
}

void PlotFormTest::markersOfFourCheckNoItem()
{
    TGraphPlot graph;
    FillDeflections(graph, 2);
    // A marker interval of 4 matches none of the menu's steps, so no item may be checked.
    graph.Markers = 4;
    const auto form = OpenForm(graph);
    QVERIFY(form);
    form->RefreshPlotMenu();
    QMenu* markers = nullptr;
    for (QAction* item : form->PlotMenu()->actions())
        if (item->text() == "Show &Markers")
            markers = item->menu();
    QVERIFY(markers);
    for (QAction* item : markers->actions())
        QVERIFY2(!item->isChecked(), qPrintable(item->text()));
    markers->actions()[4]->trigger();  // "Every &5 Increments"
    QCOMPARE(graph.Markers, 5);
    form->RefreshPlotMenu();
    QVERIFY(markers->actions()[4]->isChecked());
}

void PlotFormTest::rubberBandAndZoomOut()
{
    TGraphPlot graph;
    FillDeflections(graph, 2);
    const auto form = OpenForm(graph);
    QVERIFY(form);
    TGraphWidget* surface = form->Surface();
    const TGraphView& view = surface->View();
    const TPixelRect plot = view.Layout.Plot;
    const TExtents full = view.FullExtents[0];

    // A band that is a line changes nothing.
    const QPoint a(plot.Left + 100, plot.Top + 100);
    QTest::mousePress(surface, Qt::LeftButton, {}, a);
    QTest::mouseMove(surface, a + QPoint(120, 0));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, a + QPoint(120, 0));
    QCOMPARE(view.Extents[0].XMax, full.XMax);

    QTest::mousePress(surface, Qt::LeftButton, {}, a);
    QTest::mouseMove(surface, a + QPoint(150, 200));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, a + QPoint(150, 200));
    // A diagonal band zooms in: the right x limit moves in and the lower y limit rises.
    QVERIFY(view.Extents[0].XMax < full.XMax);
    QVERIFY(view.Extents[0].YMin > full.YMin);
    // The readout names the data under the mouse.
    QTest::mouseMove(surface, QPoint(plot.Left, plot.Top));
    QVERIFY(form->windowTitle().startsWith("Deflection vs Depth X: "));

    // After twenty right clicks all four extents equal the full ones exactly. So zooming out ends
    // at the full extents and goes no further.
    for (int click = 0; click < 20; ++click)
        QTest::mouseClick(surface, Qt::RightButton, {}, a);
    QCOMPARE(view.Extents[0].XMin, full.XMin);
    QCOMPARE(view.Extents[0].XMax, full.XMax);
    QCOMPARE(view.Extents[0].YMin, full.YMin);
    QCOMPARE(view.Extents[0].YMax, full.YMax);
}

void PlotFormTest::legendDialogRefusesEmptyName()
{
    TfrmLineNames dialog({"Load #1", "Load #2"});
    dialog.show();
    dialog.SelectRow(1);
    QCOMPARE(dialog.Edit()->text(), QString("Load #2"));
    QCOMPARE(dialog.Edit()->palette().color(QPalette::Text), CurveColor(1));
    dialog.Edit()->setText("");
    QString message;
    // The zero-delay timer fires inside the modal message box's event loop; it records the text
    // and accepts the box. Without it, CommitEdit would block the test.
    QTimer::singleShot(0, [&message] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    // The empty name is refused, and the edit goes back to the last accepted name.
    QVERIFY(!dialog.CommitEdit());
    QCOMPARE(message, QString("The line must have a name!"));
    QCOMPARE(dialog.Edit()->text(), QString("Load #2"));
    dialog.Edit()->setText("Final excavation");
    QVERIFY(dialog.CommitEdit());
    QCOMPARE(dialog.Names(), std::vector<std::string>({"Load #1", "Final excavation"}));
}

void PlotFormTest::activeCurvesDialogMarks()
{
    TfrmActiveLines dialog({"Load #1", "Load #2", "Load #3"}, {true, true, false});
    // Each row reads " yes :" or " no  :" followed by the curve name.
    QCOMPARE(dialog.List()->item(2)->text(), QString(" no  :    Load #3"));
    dialog.List()->setCurrentRow(0);
    dialog.List()->item(2)->setSelected(true);
    // Every selected row flips: true becomes false and false becomes true, while row 1 is
    // untouched.
    dialog.FlipSelected();  // rows 0 and 2 selected: both flip
    QCOMPARE(dialog.Marks(), std::vector<bool>({false, true, true}));
    dialog.SetAll(true);
    QCOMPARE(dialog.List()->item(0)->text(), QString(" yes :    Load #1"));
}

void PlotFormTest::saveAttributesDialogDefaults()
{
    TdlgFormat dialog;
    const std::optional<TSaveAttributes> attributes = dialog.Attributes();
    QVERIFY(attributes);
    // The default attributes give a 432 × 288 pixel bitmap, the same size the saved BMP has below.
    QCOMPARE(BitmapSize(*attributes).X, 432);
    QCOMPARE(BitmapSize(*attributes).Y, 288);
    QCOMPARE(dialog.deHeight->MinVal(), 2.0L);
    QCOMPARE(dialog.dePPI->MinVal(), 10.0L);
    QVERIFY(dialog.dePPI->IntegerOnly());
}

void PlotFormTest::showPlotOneWindowPerGraph()
{
    TGraphPlot graph;
    FillDeflections(graph, 2);
    TPlotWindows windows;
    TPlotForm* first = windows.ShowPlot(graph);
    QVERIFY(first);
    first->showMinimized();
    // A second ShowPlot for the same graph returns the existing window and restores it from
    // minimized.
    QCOMPARE(windows.ShowPlot(graph), first);
    QVERIFY(!first->isMinimized());
    windows.CloseAll();
    // QTRY_VERIFY keeps running the event loop until the closed window is no longer found for the
    // graph.
    QTRY_VERIFY(!windows.WindowOf(graph));
}

void PlotFormTest::bmpAndPngAgree()
{
    TGraphPlot graph;
    FillDeflections(graph, 3);
    const auto form = OpenForm(graph);
    QVERIFY(form);
    graph.Curves.Line(1).Shown = false;
    QTemporaryDir dir;
    const std::string bmp = dir.filePath("wall.bmp").toStdString();
    const std::string png = dir.filePath("wall.png").toStdString();
    // SaveTo's result tests false when the picture was saved.
    QVERIFY(!form->SaveTo(bmp, {}));
    QVERIFY(!form->SaveTo(png, {}));
    const QImage a(QString::fromStdString(bmp));
    const QImage b(QString::fromStdString(png));
    QCOMPARE(a.size(), QSize(432, 288));
    // Both images are converted to RGB32 first, since the two file formats may load into different
    // QImage formats.
    QCOMPARE(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
}

void PlotFormTest::printedThreePanelGraphOfStagedExample()
{
    // The check needs poppler's pdfinfo and pdftotext; without them the test is skipped instead of
    // failing.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("poppler-utils (scripts/install-deps.sh) are not installed");
    QTemporaryDir dir;
    const test::ExampleRun run = test::RunExample("basement-three-stages-si.tx5d", dir);
    QVERIFY(run.summary.status == RunSummary::Status::Completed);
    TResultGraphs graphs;
    TProjectResults results;
    ReadPlotData(run.plotFile.string(), test::OpenPlotProject(run.projectFile), graphs, results);
    TGraphPlot& graph = graphs.pltDMS;
    graph.Curves.Line(1).Shown = false;  // hidden: not in the printed legend
    const auto form = OpenForm(graph);
    QVERIFY(form);
    // Letter in landscape is 792 × 612 points, which pdfinfo must report.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    const QString pdf = dir.filePath("dms.pdf");
    printer.setOutputFileName(pdf);
    form->PrintTo(printer);
    // When TRUVEX_KEEP_PRINT is set, the PDF is copied to that path, since the temporary folder is
    // removed when the test ends.
    if (!qEnvironmentVariableIsEmpty("TRUVEX_KEEP_PRINT"))
        QFile::copy(pdf, qEnvironmentVariable("TRUVEX_KEEP_PRINT"));

    const QString info = RunTool("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    QVERIFY2(info.contains("792 x 612 pts"), qPrintable(info));  // letter, landscape
    QVERIFY2(info.contains("Deflection, Moment, Shear vs Depth"), qPrintable(info));  // the job's title
    const QString text = RunTool("pdftotext", {pdf, "-"});
    for (const char* caption : {"Shear (kN)", "Bending Moment (m-kN)", "Depth (m)"})
        QVERIFY2(text.contains(caption), caption);
    // The legend text is taken from the graph itself. Rows 0 and 2 must be printed, while hidden
    // row 1 must not appear.
    const std::vector<TLegendRow> rows = LegendRows(graph);
    QVERIFY(rows.size() >= 3);
    QVERIFY(text.contains(QString::fromStdString(rows[0].Text)));
    QVERIFY(!text.contains(QString::fromStdString(rows[1].Text)));
    QVERIFY(text.contains(QString::fromStdString(rows[2].Text)));
}

QTEST_MAIN(PlotFormTest)
#include "frontend_plotform_test.moc"
