// The Graphics menu opens each graph in one maximised window of the MDI
// area, and brings the same window back on a second request.
#include "graphs/PlotForm.h"
#include "main/MainForm.h"
#include "results_test_support.h"
#include "widgets/InfoBox.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace truvex;

// Drives the main window through its Graphics commands with the project of an example the engine
// has just analysed, and checks how the MDI area opens and reuses graph windows.
class GraphMenuTest : public QObject {
    Q_OBJECT

private slots:
    void graphicsCommandsOpenOneWindowPerGraph();
};

void GraphMenuTest::graphicsCommandsOpenOneWindowPerGraph()
{
    QTemporaryDir dir;
    const test::ExampleRun run = test::RunExample("basement-three-stages-si.tx5d", dir);
    QVERIFY(run.summary.status == RunSummary::Status::Completed);
    // Settings are kept in an INI file inside the temporary directory.
    TMainForm form(std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat));
    // Information boxes are collected, not shown.
    QStringList messages;
    form.SetInformationHandler([&messages](QWidget*, const QString& text) { messages << text; });
    form.resize(1100, 800);
    form.show();
    // Start takes a command line: the program name, then the project file to open.
    form.Start({"truvex", QString::fromStdString(run.projectFile.string())});
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    QVERIFY(form.Session().Graphs().pltDMS.Curves.Count() > 0);

    // The count of sub windows after each command shows whether a new window was opened.
    form.Action(Command::GraphDMS)->trigger();
    QCOMPARE(form.MdiArea().subWindowList().size(), 1);
    QMdiSubWindow* dms = form.MdiArea().subWindowList().front();
    auto* plot = qobject_cast<TPlotForm*>(dms->widget());
    QVERIFY(plot);
    // The form shows the session's own graph object, compared by address, not a copy.
    QCOMPARE(&plot->Graph(), &form.Session().Graphs().pltDMS);
    QVERIFY(dms->isMaximized());
    form.Action(Command::GraphDeflection)->trigger();
    QCOMPARE(form.MdiArea().subWindowList().size(), 2);
    QVERIFY(form.MdiArea().activeSubWindow()->isMaximized());
    QVERIFY(form.MdiArea().activeSubWindow() != dms);

    // A minimised window is restored and made active on the next request instead of a second
    // window being opened.
    dms->showMinimized();
    form.Action(Command::GraphDMS)->trigger();
    QCOMPARE(form.MdiArea().subWindowList().size(), 2);
    QVERIFY(!dms->isMinimized());
    QCOMPARE(form.MdiArea().activeSubWindow(), dms);
}

QTEST_MAIN(GraphMenuTest)
#include "frontend_graphmenu_test.moc"
