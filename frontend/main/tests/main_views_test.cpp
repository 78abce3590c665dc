// The model views' windows on the offscreen platform: the side view's
// title, print and drawing, the deformed-shape dialog, the 3D view's notice
// without OpenGL, and the main window's hooks.
#include "main/MainForm.h"
#include "main/windows/DeformedShapeDialog.h"
#include "main/windows/SideViewWindow.h"
#include "main/windows/View3DWindow.h"
#include "views_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QPrinter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace truvex;

// QtTest runs each private slot as one test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class ViewsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void sideViewTitleDrawingAndPrint();
    void deformedShapeUpDown_data();
    void deformedShapeUpDown();
    void deformedShapeFieldAndCheckBoxes();
    void view3DWithoutOpenGLSaysSo();
    void mainWindowOpensViewsAndShows3DTools();
};

// Builds its own analysed project in a temporary folder, then checks on one window the depth under
// the pointer, the painted wall and the printed PDF.
void ViewsWindowTest::sideViewTitleDrawingAndPrint()
{
    QTemporaryDir dir;
    ProjectSession session;
    QVERIFY(test::OpenAnalysed(session, dir));
    TDlgSideView view(session.Project());
    view.resize(600, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QString("Side View"));
    const TWorldRect shown = view.ShownExtents();
    QVERIFY(!shown.IsEmpty());
    // The ground line's row: Y = Ltop = a tenth of the 10 m wall.
    const int ground = int(std::lround(view.Canvas()->height() * (1.0 - shown.YMin) / (shown.YMax - shown.YMin)));
    // Moving the pointer onto the canvas makes the window put the depth under it into its title.
    // QTRY_VERIFY waits for that, since the move arrives as an event.
    QTest::mouseMove(view.Canvas(), QPoint(100, ground));
    QTRY_VERIFY(view.windowTitle().startsWith("  Depth: "));
    // The prefix "  Depth: " is nine characters (two spaces, six for "Depth:", one space), so
    // mid(9) leaves only the number.
    const double depth = view.windowTitle().mid(9).toDouble();
    // The ground row was rounded to a whole pixel, so the depth read back is only near zero.
    QVERIFY(std::abs(depth) < 0.06);
    // The window paints the wall in the middle.
    const QImage picture = view.Canvas()->grab().toImage();
    // Rows map Y linearly, with YMin at the top. With YMin 0, YMax 12 and a 500-pixel canvas, Y =
    // 6 lands on row 250.
    const QPointF wallMiddle(picture.width() / 2.0,
                             picture.height() * (6.0 - shown.YMin) / (shown.YMax - shown.YMin));
    // A grey level under 100 is taken as the dark wall against the light background.
    QVERIFY(qGray(picture.pixel(wallMiddle.toPoint())) < 100);

    // Print onto a landscape PDF page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("side.pdf");
    printer.setOutputFileName(pdf);
    // The test leaves orientation and document name at their defaults, so the values read back
    // below are the ones PrintTo set.
    view.PrintTo(printer);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.docName(), QString("Soil-Pile Profile"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with the "%PDF-" header, so this shows a PDF was written and not merely a
    // file.
    QVERIFY(file.read(5) == "%PDF-");
}

// The rows show that the step follows the decade of the current factor. From 1 to 9 it moves by 1,
// and 10 moves up by 10. Values under 1 move by 0.1, and going down from 1 uses the smaller
// decade, giving 0.9. Zero moves up to 1.
void ViewsWindowTest::deformedShapeUpDown_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1 up") << "1" << 1 << "2";
    QTest::newRow("9 up") << "9" << 1 << "10";
    QTest::newRow("10 up") << "10" << 1 << "20";
    QTest::newRow("1 down") << "1" << -1 << "0.9";
    QTest::newRow("0.2 down") << "0.2" << -1 << "0.1";
    QTest::newRow("0.5 up") << "0.5" << 1 << "0.6";
    QTest::newRow("0 up") << "0" << 1 << "1";
}

void ViewsWindowTest::deformedShapeUpDown()
{
    QFETCH(QString, start);
    QFETCH(int, step);
    QFETCH(QString, expected);
    // The third value is the factor. The deformed shape is shown and the undeformed model is not.
    TDlgDeformedShape dialog({true, false, 1});
    QSignalSpy changes(&dialog, &TDlgDeformedShape::optionsChanged);
    dialog.FactorEdit()->setText(start);
    // Setting the up-down to +1 or -1 acts as one click. The dialog applies it to the field and
    // puts the up-down back to 0.
    dialog.UpDown()->setValue(step);
    QCOMPARE(dialog.FactorEdit()->text(), expected);
    QCOMPARE(dialog.UpDown()->value(), 0);
    QCOMPARE(dialog.Options().Factor, expected.toDouble());
    // The last emitted signal must carry the new factor, so every row needs at least one emission.
    QCOMPARE(changes.last().at(0).value<TDeformedOptions>().Factor, expected.toDouble());
}

void ViewsWindowTest::deformedShapeFieldAndCheckBoxes()
{
    TDlgDeformedShape dialog({true, true, 5});
    QCOMPARE(dialog.FactorEdit()->text(), QString("5"));
    // The spy is made after construction, so nothing the constructor emits is counted.
    QSignalSpy changes(&dialog, &TDlgDeformedShape::optionsChanged);
    // Clearing the field, or a text that is no number, changes nothing.
    dialog.FactorEdit()->clear();
    dialog.FactorEdit()->setText("-");
    QCOMPARE(changes.count(), 0);
    QCOMPARE(dialog.Options().Factor, 5.0);
    // The typed key is appended to the "-" left in the field, giving -2, so a negative factor is
    // accepted.
    QTest::keyClicks(dialog.FactorEdit(), "2");  // "-2" is a number again
    QCOMPARE(dialog.Options().Factor, -2.0);
    // A plain setText is applied as well, so the dialog follows any text change, not only typed
    // keys.
    dialog.FactorEdit()->setText("20");
    QCOMPARE(dialog.Options().Factor, 20.0);

    // Unchecking "Show Deformed Shape" disables the rest and keeps the
    // undeformed-model flag.
    dialog.ShowDeformed()->setChecked(false);
    QVERIFY(!dialog.ShowUndeformed()->isEnabled());
    QVERIFY(!dialog.FactorEdit()->isEnabled());
    QVERIFY(!dialog.UpDown()->isEnabled());
    QVERIFY(dialog.Options().UndeformedModel);
    QVERIFY(dialog.ShowUndeformed()->isChecked());
    // Turning the shape off still emits, with DeformedShape false.
    QVERIFY(!changes.last().at(0).value<TDeformedOptions>().DeformedShape);
    dialog.ShowDeformed()->setChecked(true);
    QVERIFY(dialog.FactorEdit()->isEnabled());
}

// Without OpenGL on this platform, the view shows NeedsOpenGLMessage in a label instead of
// drawing. Zoom and redraw calls are still accepted and leave Picture() null.
void ViewsWindowTest::view3DWithoutOpenGLSaysSo()
{
    QTemporaryDir dir;
    ProjectSession session;
    QVERIFY(test::OpenAnalysed(session, dir));
    TDlgBlock view(session.Project(), session.Graphs().pltDef);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!view.HasOpenGL());
    QCOMPARE(view.windowTitle(), QString("3-D View"));
    QVERIFY(view.findChild<QLabel*>()->text() == NeedsOpenGLMessage);
    view.ZoomIn();
    view.RedrawComplete();
    QVERIFY(view.Picture().isNull());
}

// The settings go to a file in the temporary folder, so the window neither reads nor changes the
// user's own settings.
void ViewsWindowTest::mainWindowOpensViewsAndShows3DTools()
{
    QTemporaryDir dir;
    TMainForm window(std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(test::OpenAnalysed(window.Session(), dir));
    QVERIFY(!window.Action(Command::ToolPanning)->isVisible());

    window.Action(Command::ToolSoilProfile)->trigger();
    QVERIFY(window.MdiArea().findChild<TDlgSideView*>());

    // Opening the 3D view shows its menu and tools, with panning as the checked mouse mode.
    window.Action(Command::View3D)->trigger();
    auto* view = window.MdiArea().findChild<TDlgBlock*>();
    QVERIFY(view);
    for (Command tool : {Command::Show3DMenu, Command::ToolPanning, Command::ToolZoomIn, Command::ToolRestartView,
                         Command::ToolDeformedShape})
        QVERIFY(window.Action(tool)->isVisible());
    QVERIFY(window.Action(Command::ToolPanning)->isChecked());
    QVERIFY(window.Action(Command::ToolDeformedShape)->isEnabled());
    // Rotating and panning exclude each other: checking one unchecks the other and sets the view's
    // mouse mode.
    window.Action(Command::ToolRotating)->trigger();
    QCOMPARE(view->MouseModeOf(), MouseMode::Rotating);
    QVERIFY(window.Action(Command::ToolRotating)->isChecked());
    QVERIFY(!window.Action(Command::ToolPanning)->isChecked());
    window.Action(Command::ToolZoomIn)->trigger();
    // One zoom-in from the starting view gives exactly ZoomInFactor, so the view starts at zoom 1.
    // Restarting returns it there.
    QCOMPARE(view->View().State().Zoom, ZoomInFactor);
    window.Action(Command::ToolRestartView)->trigger();
    QCOMPARE(view->View().State().Zoom, 1.0);

    // The "Show 3DView" menu toggles an element of the view.
    QMenu* menu = window.Menus().Menu("Show 3DView");
    // The second entry of the menu is the soil layers. They are on at first, since one trigger
    // turns them off.
    QAction* soil = menu->actions().at(1);
    QCOMPARE(soil->text(), QString("Soil Layers"));
    soil->trigger();
    QVERIFY(!view->Options().SoilLayers);

    // The deformed-shape dialog drives the view.
    window.Action(Command::ToolDeformedShape)->trigger();
    auto* dialog = window.MdiArea().findChild<TDlgDeformedShape*>();
    QVERIFY(dialog);
    dialog->ShowDeformed()->setChecked(true);
    // The typed factor reaches the view as soon as the text changes, with no confirming step.
    dialog->FactorEdit()->setText("50");
    QVERIFY(view->Options().DeformedShape);
    QCOMPARE(view->Options().DeformedFactor, 50.0);

    // Closing the view hides its menu and tools and closes the dialog.
    qobject_cast<QMdiSubWindow*>(view->parentWidget())->close();
    // The sub-window closes through the event loop, so QTRY_VERIFY waits for the tools to hide and
    // the dialog to go.
    QTRY_VERIFY(!window.Action(Command::ToolPanning)->isVisible());
    QTRY_VERIFY(!window.MdiArea().findChild<TDlgDeformedShape*>());
    // The project is marked unmodified, through the field and through ClearModified, before the
    // window is destroyed at the end of the test.
    window.Session().Project().Modified = false;
    window.Session().Project().ClearModified();
}

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ViewsWindowTest)
#include "main_views_test.moc"
