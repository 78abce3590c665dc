// Run Analysis through the main window on the offscreen platform, with the
// engine library that lies beside the test program as beside `truvex`.
#include "editing_test_support.h"
#include "run/AnalysisRun.h"

#include <QAction>
#include <QTest>

#include <dlfcn.h>

#include <filesystem>

namespace truvex {

class MainRunTest : public QObject {
    Q_OBJECT

private slots:
    void runFromTheComputationMenu()
    {
        ShownWindow f;
        TMainForm& window = f.window;
        const std::string project = f.dir.filePath("wall.tx5d").toStdString();
        // The example is copied into the test's temporary folder, so the run's output file lands
        // there beside it.
        std::filesystem::copy_file(std::filesystem::path(TRUVEX_EXAMPLES_DIR) / "soldier-pile-tieback-english.tx5d",
                                   project);
        window.Start({"truvex", QString::fromStdString(project)});
        // Freshly opened, the example has no results, so the graphs are not offered until the run.
        QVERIFY(!window.Action(Command::GraphDeflection)->isEnabled());

        window.Action(Command::RunAnalysis)->trigger();
        QCOMPARE(f.messages, QStringList{CompletedMessage});
        QVERIFY(window.Action(Command::GraphDeflection)->isEnabled());
        QVERIFY(window.Action(Command::GraphDMS)->isEnabled());
        // The output file is written beside the project under the project's base name.
        QVERIFY(QFileInfo::exists(f.dir.filePath("wall.tx5o")));
        const std::string engine = (QCoreApplication::applicationDirPath() + "/" + EngineLibraryName).toStdString();
        // With RTLD_NOLOAD, dlopen returns null unless the library is already loaded, so this
        // checks that the engine library is no longer loaded after the run.
        QCOMPARE(dlopen(engine.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
        QVERIFY(!window.Session().Project().Results.Cases.empty());
    }
};

}  // namespace truvex

QTEST_MAIN(truvex::MainRunTest)
#include "main_run_test.moc"
