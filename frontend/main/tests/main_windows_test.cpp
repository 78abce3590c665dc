// The main window's child windows as a user meets them: the size each one
// opens at, restores to and keeps when the main window shrinks and grows;
// table windows that grow with their rows; the Deformed Shape dialog's Close
// button; the graph window's legend, legend names, picture files and axis
// labels; the export dialog's notes. Windows are opened by their menu
// commands and tool buttons on an analysed example.
#include "graphs/PictureFilters.h"
#include "widgets/ChildPlacement.h"
#include "windows_test_support.h"

#include "graphs/ChangeLineNames.h"
#include "graphs/PlotForm.h"
#include "graphs/SaveAttb.h"
#include "main/dialogs/ExportDlg.h"
#include "main/windows/DeformedShapeDialog.h"
#include "main/windows/SideViewWindow.h"
#include "main/windows/TableForm.h"
#include "main/windows/View3DWindow.h"
#include "results/GraphDraw.h"
#include "widgets/GraphWidget.h"
#include "widgets/LegendList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

#include <functional>

// Declared at global scope, outside the namespace, so ChildKind can be a column type of the
// data-driven openingSize test.
Q_DECLARE_METATYPE(truvex::ChildKind)

namespace truvex {

namespace {

// The example opened by every test here that shows windows.
constexpr const char* Anchored = "anchored-sheet-pile-sand-over-silt-si.tx5d";

// Why a view's frame is not at a usable size (a good part of the work area,
// inside it); empty when it is.
QString UnusableView(QMdiSubWindow* frame, QSize area)
{
    // A null frame, as when no window opened, counts as unusable.
    if (!frame)
        return "no window";
    const QRect at = frame->geometry();
    if (at.width() >= area.width() / 2 && at.height() >= area.height() / 2 && at.left() >= 0 && at.top() >= 0)
        return {};
    return QString("%1 x %2 at %3, %4 in %5 x %6")
        .arg(at.width()).arg(at.height()).arg(at.left()).arg(at.top()).arg(area.width()).arg(area.height());
}

TPlotForm* ActivePlot(ShownWindow& f) { return f.ActiveChild<TPlotForm>(); }

}  // namespace

class MainWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void openingSize_data();
    void openingSize();
    void reachablePosition_data();
    void reachablePosition();

    void viewsOpenAtAUsableSize();
    void restoredGraphWindowsKeepAUsableSize();
    void childrenStayReachableWhenTheWindowShrinksAndGrows();
    void deformedShapeDialogBesideAMaximisedView();
    void deformedShapeCloseClosesTheDialogOnly();
    void tableWindowGrowsWithItsRows();

    void legendOpensAtThePlotCorner();
    void enterAppliesTheNewLegendName();
    void pictureFileName_data();
    void pictureFileName();
    void savedPictureTakesTheChosenFilter();
    void axisLabelsNeverOverlap();
    void thinLabels_data();
    void thinLabels();
    void defaultPictureKeepsTheWholeLegend();
    void exportDialogSaysWhatItDoes();
};

void MainWindowsTest::openingSize_data()
{
    QTest::addColumn<ChildKind>("kind");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("expected");
    const QSize area(1000, 600);
    // A view grows to three quarters of the area each way, here 750 x 450, even from a small hint.
    QTest::newRow("view grows to most of the area") << ChildKind::View << QSize(115, 50) << QSize(80, 40) << area
                                                    << QSize(750, 450);
    // A hint wider than the area is cut to the area's width of 1000, while the height still grows
    // to 450.
    QTest::newRow("view larger than the area") << ChildKind::View << QSize(1200, 300) << QSize(80, 40) << area
                                               << QSize(1000, 450);
    QTest::newRow("dialog takes its hint") << ChildKind::Dialog << QSize(300, 200) << QSize(250, 150) << area
                                           << QSize(300, 200);
    // A dialog keeps its own hint, bounded only by the area, so 900 high becomes 600.
    QTest::newRow("dialog bounded by the area") << ChildKind::Dialog << QSize(400, 900) << QSize(250, 150) << area
                                                << QSize(400, 600);
    // The minimum overrides an area too small for it.
    QTest::newRow("minimum wins over a small area") << ChildKind::Dialog << QSize(400, 300) << QSize(350, 250)
                                                    << QSize(200, 100) << QSize(350, 250);
    // Three quarters of 100 x 60 would be 75 x 45, but the view keeps its 120 x 90 minimum.
    QTest::newRow("view in a tiny area") << ChildKind::View << QSize(100, 100) << QSize(120, 90) << QSize(100, 60)
                                         << QSize(120, 90);
}

void MainWindowsTest::openingSize()
{
    QFETCH(ChildKind, kind);
    QFETCH(QSize, hint);
    QFETCH(QSize, minimum);
    QFETCH(QSize, area);
    QFETCH(QSize, expected);
    QCOMPARE(OpeningSize(kind, hint, minimum, area), expected);
}

void MainWindowsTest::reachablePosition_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");
    // A work area of 600 x 400.
    QTest::newRow("inside stays") << QRect(50, 40, 200, 100) << QPoint(50, 40);
    QTest::newRow("off the left edge") << QRect(-120, 40, 200, 100) << QPoint(0, 40);
    QTest::newRow("off the top") << QRect(50, -30, 200, 100) << QPoint(50, 0);
    // The right edge at 700 passes 600, so x becomes 600 - 200 = 400. The bottom at 450 passes
    // 400, so y becomes 300.
    QTest::newRow("beyond the right and bottom") << QRect(500, 350, 200, 100) << QPoint(400, 300);
    // A frame larger than the area goes to the top-left corner.
    QTest::newRow("larger than the area") << QRect(-50, 100, 800, 500) << QPoint(0, 0);
}

void MainWindowsTest::reachablePosition()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(ReachablePosition(frame, QSize(600, 400)), expected);
}

// The side view and the 3D view open at a usable size inside the work area, while a graph window
// opens maximised.
void MainWindowsTest::viewsOpenAtAUsableSize()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    const QSize area = WorkArea(f.window);

    ChooseMenuItem(f.window, Command::ViewWallGeometry);
    auto* side = f.ActiveChild<TDlgSideView>();
    QVERIFY(side);
    QVERIFY2(UnusableView(FrameOf(side), area).isEmpty(), qPrintable(UnusableView(FrameOf(side), area)));
    // The canvas itself, not just the frame, gets more than a third of the area's height.
    QVERIFY(side->Canvas()->height() > area.height() / 3);
    // The sketch fits the canvas: the wall stands in its middle.
    const QImage sketch = side->Canvas()->grab().toImage();
    // The wall is drawn through the canvas centre, so a dark pixel there shows the sketch is
    // scaled to fit.
    QVERIFY(qGray(sketch.pixel(sketch.width() / 2, sketch.height() / 2)) < 100);

    ClickToolButton(f.window, Command::View3D);
    QMdiSubWindow* view = FrameOf(f.ActiveChild<TDlgBlock>());
    QVERIFY2(UnusableView(view, area).isEmpty(), qPrintable(UnusableView(view, area)));

    ClickToolButton(f.window, Command::GraphMoment);
    QMdiSubWindow* graph = FrameOf(ActivePlot(f));
    QVERIFY(graph && graph->isMaximized());
}

void MainWindowsTest::restoredGraphWindowsKeepAUsableSize()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    const QSize area = WorkArea(f.window);
    ClickToolButton(f.window, Command::ToolSoilProfile);
    QMdiSubWindow* side = FrameOf(f.ActiveChild<TDlgSideView>());
    ClickToolButton(f.window, Command::GraphDeflection);
    QMdiSubWindow* deflection = FrameOf(ActivePlot(f));
    ClickToolButton(f.window, Command::GraphShear);
    QMdiSubWindow* shear = FrameOf(ActivePlot(f));
    // Each new graph window opens maximised.
    QVERIFY(shear->isMaximized());

    // Each child brought forward and, when maximised, restored.
    for (QMdiSubWindow* frame : {shear, deflection, side}) {
        f.window.MdiArea().setActiveSubWindow(frame);
        if (frame->isMaximized())
            frame->showNormal();
        QApplication::processEvents();
        QVERIFY2(UnusableView(frame, area).isEmpty(), qPrintable(UnusableView(frame, area)));
    }
}

void MainWindowsTest::childrenStayReachableWhenTheWindowShrinksAndGrows()
{
    ShownWindow f;
    OpenExample(f, Anchored, false);
    ChooseMenuItem(f.window, Command::DataWallProperties);
    QMdiSubWindow* properties = f.window.MdiArea().activeSubWindow();
    QVERIFY(properties);
    // The frame is placed 10 pixels from the area's right edge and 30 from the top, so shrinking
    // the main window leaves it partly outside.
    properties->move(WorkArea(f.window).width() - properties->width() - 10, 30);
    const QSize opened = properties->size();

    f.window.resize(640, 480);
    QApplication::processEvents();
    // Out of the smaller area's view it can be scrolled to.
    if (!QRect(QPoint(0, 0), WorkArea(f.window)).contains(properties->geometry()))
        QVERIFY(f.window.MdiArea().horizontalScrollBar()->isVisible() ||
                f.window.MdiArea().verticalScrollBar()->isVisible());
    f.window.resize(1024, 720);
    QApplication::processEvents();

    // After growing again, the frame must be fully inside, keep its opening size, and its content
    // must be no narrower than its minimum size hint.
    const QRect shown = properties->geometry();
    QVERIFY2(QRect(QPoint(0, 0), WorkArea(f.window)).contains(shown),
             qPrintable(QString("at %1, %2").arg(shown.left()).arg(shown.top())));
    QCOMPARE(properties->size(), opened);
    QVERIFY(properties->widget()->width() >= properties->widget()->minimumSizeHint().width());
}

void MainWindowsTest::deformedShapeDialogBesideAMaximisedView()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    ClickToolButton(f.window, Command::View3D);
    QMdiSubWindow* view = FrameOf(f.ActiveChild<TDlgBlock>());
    view->showMaximized();

    ClickToolButton(f.window, Command::ToolDeformedShape);
    auto* dialog = f.ActiveChild<TDlgDeformedShape>();
    QVERIFY(dialog);
    QMdiSubWindow* frame = FrameOf(dialog);
    // The dialog stays normal beside the maximised view and is narrower than half the work area.
    QVERIFY(!frame->isMaximized());
    QVERIFY(frame->width() < WorkArea(f.window).width() / 2);
    // The size equals itself expanded to the minimum size hint only when it is at least that hint
    // both ways.
    QVERIFY(dialog->size().expandedTo(dialog->minimumSizeHint()) == dialog->size());
    // The up-down control shows its position whole.
    QVERIFY(dialog->UpDown()->width() >= dialog->UpDown()->minimumSizeHint().width());
}

void MainWindowsTest::deformedShapeCloseClosesTheDialogOnly()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    ClickToolButton(f.window, Command::View3D);
    // Here the dialog is opened through the "Show 3DView" menu item rather than the tool button.
    ChooseMenuAction(f.window, MenuItem(f.window.Menus().Menu("Show 3DView"), "Deformed Shape"));
    auto* dialog = f.ActiveChild<TDlgDeformedShape>();
    QVERIFY(dialog);
    // The dialog's first push button is taken as its Close button.
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    // The dialog goes away through the event loop, so QTRY_VERIFY waits. The main window and the
    // 3D view must both remain.
    QTRY_VERIFY(!f.window.MdiArea().findChild<TDlgDeformedShape*>());
    QVERIFY(f.window.isVisible());
    QVERIFY(f.window.MdiArea().findChild<TDlgBlock*>());
}

void MainWindowsTest::tableWindowGrowsWithItsRows()
{
    ShownWindow f;
    OpenExample(f, Anchored, false);
    ChooseMenuItem(f.window, Command::DataSoilLayers);
    auto* form = f.ActiveChild<TTableForm>();
    QVERIFY(form);
    QMdiSubWindow* frame = FrameOf(form);
    const int rows = form->Table()->RowCount();
    const int opened = frame->height();
    // Clicking Add appends one row, and processEvents lets the frame resize to it.
    QTest::mouseClick(&form->AddButton(), Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(form->Table()->RowCount(), rows + 1);
    QVERIFY2(frame->height() > opened, qPrintable(QString("stays %1 high").arg(opened)));
    // Every row in sight, no scroll bar.
    QVERIFY(!form->Grid().verticalScrollBar()->isVisible());
    QVERIFY(QRect(QPoint(0, 0), WorkArea(f.window)).contains(frame->geometry()));
}

void MainWindowsTest::legendOpensAtThePlotCorner()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    ClickToolButton(f.window, Command::GraphDeflection);
    TPlotForm* form = ActivePlot(f);
    QVERIFY(form);
    QApplication::processEvents();
    const TPixelRect& plot = form->Surface()->View().Layout.Plot;
    const QRect legend = form->Legend()->geometry();
    QVERIFY(legend.isValid());
    // QRect::right() and bottom() are the last pixels inside the rectangle, one less than the
    // edge, so adding 1 compares with the plot's Right and Bottom as outer edges. The legend thus
    // sits in the plot's lower-right corner.
    QCOMPARE(legend.right() + 1, plot.Right);
    QCOMPARE(legend.bottom() + 1, plot.Bottom);
}

void MainWindowsTest::enterAppliesTheNewLegendName()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    ClickToolButton(f.window, Command::GraphDeflection);
    TPlotForm* form = ActivePlot(f);
    QVERIFY(form);
    bool typed = false;
    // The callback runs while edit->trigger() has the modal name dialog open, since typed is
    // already true when trigger returns.
    WhenModalOpens<TfrmLineNames>([&typed](TfrmLineNames& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        // Clicking the first list entry picks the first curve. Its name is then replaced in the
        // edit box, and Return applies it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        dialog.Edit()->setFocus();
        dialog.Edit()->selectAll();
        QTest::keyClicks(dialog.Edit(), "Excavated");
        QTest::keyClick(dialog.Edit(), Qt::Key_Return);
        typed = true;
    });
    QAction* edit = nullptr;
    // The action is found by its exact caption, mnemonic included. If nothing matched, edit would
    // stay null.
    for (QAction* item : form->PlotMenu()->actions())
        if (item->text() == "&Edit Legend")
            edit = item;
    edit->trigger();
    QVERIFY(typed);
    // The new name reaches both the graph's first curve and the first legend entry.
    QCOMPARE(QString::fromStdString(form->Graph().Curves.Line(0).GetLineName()), QString("Excavated"));
    QCOMPARE(form->CurveEntries().front()->text(), QString("Excavated"));
}

void MainWindowsTest::pictureFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    // A matching extension is kept in any case, and another extension gets the filter's appended.
    // A dot in a folder name is not an extension, and a filter naming no picture type gives a
    // bitmap.
    QTest::newRow("no extension") << "/w/moment" << "PNG picture (*.png)" << "/w/moment.png";
    QTest::newRow("its extension") << "/w/moment.png" << "PNG picture (*.png)" << "/w/moment.png";
    QTest::newRow("in capitals") << "/w/MOMENT.PDF" << "PDF document (*.pdf)" << "/w/MOMENT.PDF";
    QTest::newRow("another extension") << "/w/moment.bmp" << "SVG drawing (*.svg)" << "/w/moment.bmp.svg";
    QTest::newRow("a dot in the folder") << "/w.x/moment" << "Bitmap (*.bmp)" << "/w.x/moment.bmp";
    QTest::newRow("unknown filter is the bitmap") << "/w/moment" << "All files (*)" << "/w/moment.bmp";
}

void MainWindowsTest::pictureFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(PictureFileName(chosen.toStdString(), PictureFilterOf(filter.toStdString()))),
             expected);
}

void MainWindowsTest::savedPictureTakesTheChosenFilter()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    ClickToolButton(f.window, Command::GraphMoment);
    TPlotForm* form = ActivePlot(f);
    QVERIFY(form);
    const QString name = f.dir.filePath("moment");
    WhenModalOpens<QFileDialog>([&name](QFileDialog& dialog) {
        // "fileTypeCombo" and "fileNameEdit" are the object names Qt gives these widgets in its
        // own file dialog.
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(types);
        types->setFocus();
        // Presses Down until a type starting with PNG is shown, at most once per entry.
        for (int i = 0; i < types->count() && !types->currentText().startsWith("PNG"); ++i)
            QTest::keyClick(types, Qt::Key_Down);
        // The dialog opens in the project's folder; a whole path typed in
        // would have its folders selected in the list as the file system
        // model reaches them, and Save would then open the first of them.
        QCOMPARE(QFileInfo(dialog.directory().path()), QFileInfo(QFileInfo(name).path()));
        auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
        field->setFocus();
        QTest::keyClicks(field, QFileInfo(name).fileName());
        // The format attributes dialog opens modally after Save, and Return accepts its defaults.
        WhenModalOpens<TdlgFormat>([](TdlgFormat& attributes) {
            QTest::keyClick(&attributes, Qt::Key_Return);
        });
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    QAction* save = nullptr;
    for (QAction* item : form->PlotMenu()->actions())
        if (item->text() == "&Save To Disk...")
            save = item;
    save->trigger();
    // The typed name had no extension, so the PNG filter must add ".png" rather than the bitmap's.
    // QImageReader then reads the file as PNG.
    QVERIFY2(!QFileInfo::exists(name + ".bmp"), "written as a bitmap");
    QVERIFY(QFileInfo::exists(name + ".png"));
    QCOMPARE(QImageReader(name + ".png").format(), QByteArray("png"));
}

void MainWindowsTest::axisLabelsNeverOverlap()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    // Deflections of a few millimetres give long labels; at some widths
    // the tick rule puts their ticks closer than the labels are wide.
    ClickToolButton(f.window, Command::GraphDeflection);
    TPlotForm* form = ActivePlot(f);
    QVERIFY(form);
    QMdiSubWindow* frame = FrameOf(form);
    frame->showNormal();
    TGraphWidget* surface = form->Surface();
    int labelled = 0;
    // Tries widths from 400 up to the work area's width in steps of 16, each 480 high, to meet the
    // widths where ticks crowd.
    for (int width = 400; width <= WorkArea(f.window).width(); width += 16) {
        frame->resize(width, 480);
        QApplication::processEvents();
        // The painter on a scratch image uses the surface's font, so label widths are measured as
        // on screen.
        QImage image(surface->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(surface->font());
        for (bool horizontal : {true, false}) {
            const std::vector<TAxisLabel> labels =
                AxisLabels(painter, form->Graph(), surface->View(), surface->Surface(), 0, horizontal);
            QVERIFY(labels.size() >= 2);
            labelled += static_cast<int>(labels.size());
            // Each label's span along the axis must end before the next one begins, leaving at
            // least one pixel between them.
            for (std::size_t i = 1; i < labels.size(); ++i)
                QVERIFY2(labels[i - 1].Along.second < labels[i].Along.first,
                         qPrintable(QString("%1 pixels wide: ").arg(width) +
                                    QString::fromStdString(labels[i - 1].Text + " runs into " + labels[i].Text)));
        }
    }
    // Fails if the loop never ran, as when the work area is narrower than 400.
    QVERIFY(labelled > 0);
}

void MainWindowsTest::thinLabels_data()
{
    QTest::addColumn<std::vector<int>>("centres");
    QTest::addColumn<int>("width");
    QTest::addColumn<std::vector<int>>("kept");  // their major tick numbers
    // Major ticks -5 .. 5, 40 pixels apart, a gap of 4 pixels.
    std::vector<int> centres;
    // The centres run from 0 to 400 for majors -5 to 5.
    for (int m = -5; m <= 5; ++m)
        centres.push_back(200 + 40 * m);
    // Labels 30 wide need 30 + 4 = 34 pixels between centres, and 40 is enough, so all stay.
    QTest::newRow("all fit") << centres << 30 << std::vector<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5};
    // 64 pixels are needed, and every second label (80 apart) gives that. The kept labels are the
    // even majors, so 0 is among them.
    QTest::newRow("every second") << centres << 60 << std::vector<int>{-4, -2, 0, 2, 4};
    // 124 pixels are needed. Every second label (80) is too close and every fifth (200) fits.
    // Every fourth (160) would also fit but is not chosen.
    QTest::newRow("every fifth") << centres << 120 << std::vector<int>{-5, 0, 5};
    // 504 pixels are more than any two of these ticks are apart, so only major 0 is kept.
    QTest::newRow("zero alone") << centres << 500 << std::vector<int>{0};
}

void MainWindowsTest::thinLabels()
{
    QFETCH(std::vector<int>, centres);
    QFETCH(int, width);
    QFETCH(std::vector<int>, kept);
    std::vector<TAxisLabel> labels;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const int major = static_cast<int>(i) - 5;
        // Along is an inclusive span of width pixels around the centre. Width 30 at centre 0 gives
        // -15 to 14.
        labels.push_back({std::to_string(major), major, centres[i],
                          {centres[i] - width / 2, centres[i] - width / 2 + width - 1}});
    }
    std::vector<int> majors;
    // Only the majors of the labels ThinLabels keeps, with a 4-pixel gap, are compared, in their
    // order.
    for (const TAxisLabel& label : ThinLabels(labels, 4))
        majors.push_back(label.Major);
    QCOMPARE(majors, kept);
}

void MainWindowsTest::defaultPictureKeepsTheWholeLegend()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    ClickToolButton(f.window, Command::GraphDeflection);
    TPlotForm* form = ActivePlot(f);
    QVERIFY(form);
    QApplication::processEvents();
    // The default Save Attributes: 6 x 4 inches at 72 pixels per inch.
    const TPixelPoint pixels = BitmapSize(TSaveAttributes{});
    // The picture size uses the on-screen surface's logical dots per inch.
    const TPictureSize size{pixels.X, pixels.Y, form->Surface()->logicalDpiX()};
    QImage image(pixels.X, pixels.Y, QImage::Format_RGB32);
    QPainter painter(&image);
    const TDrawSurface surface = SavedPictureSurface(size);
    TGraphView view = form->Surface()->View();
    // The layout is computed for the picture's surface, not the window's, so the legend is placed
    // as it would be in the saved picture.
    view.Layout = ComputeBitmapLayout(form->Graph(), surface);
    // The legend's position is carried over as fractions of the on-screen surface's width and
    // height, so it scales to the picture.
    const TLegendPlacement placement{double(form->Legend()->x()) / form->Surface()->width(),
                                     double(form->Legend()->y()) / form->Surface()->height()};
    const QRect box = PictureLegendRect(painter, form->Graph(), view, surface, placement);
    QVERIFY(!box.isEmpty());
    // The whole legend rectangle must fall inside the picture.
    QVERIFY2(image.rect().contains(box), qPrintable(QString("legend %1,%2 %3x%4 in %5x%6")
                                                        .arg(box.x()).arg(box.y()).arg(box.width())
                                                        .arg(box.height()).arg(pixels.X).arg(pixels.Y)));
}

void MainWindowsTest::exportDialogSaysWhatItDoes()
{
    ShownWindow f;
    OpenExample(f, Anchored, true);
    QStringList notes;
    // The callback gathers every label's text, then Escape closes the dialog. Those notes must
    // mention a workbook and not an Excel instance.
    WhenModalOpens<TDlgExport>([&notes](TDlgExport& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            notes << label->text();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ChooseMenuItem(f.window, Command::ExportPlots);
    const QString text = notes.join(' ');
    QVERIFY(!text.contains("Excel instance"));
    QVERIFY(text.contains("workbook"));
}

}  // namespace truvex

// The class lives in the namespace, so QTEST_MAIN needs its full name.
QTEST_MAIN(truvex::MainWindowsTest)
#include "main_windows_test.moc"
