// Opening a project whose plot-data file beside it is large and hostile:
// the main window opens it as on the command line, with memory that follows
// the file, and loads or refuses the results.
#include "editing_test_support.h"

#include <QAction>
#include <QTest>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>

namespace truvex {

namespace {

// The process's peak resident memory so far, in megabytes.
long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// About 0.4 MB of plot data whose shorter cases, were their padding
// stored, would need gigabytes: one case of `longest` stations after
// `others` cases without any. A count of `claimed` stations for the long
// case makes the file one the reader refuses.
void WriteHostilePlotData(const std::string& path, int others, int longest, int claimed)
{
    std::ofstream out(path, std::ios::binary);
    out << " 0\n 2 0\n " << others + 1 << " 0 2\n";
    for (int c = 1; c < others; ++c)
        out << " 0\n 2 0\n 1 0 2\n";
    out << " 0\n 2 0\n 1 " << claimed << " 2\n";
    for (int j = 0; j < longest; ++j)
        out << ' ' << j << " 0.001 0 0 0\n";
}

}  // namespace

class MainOpenResultsTest : public QObject {
    Q_OBJECT

private slots:
    void hostilePlotDataBeside_data()
    {
        QTest::addColumn<int>("claimed");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("read to its end") << 20000 << true;
        QTest::newRow("a count beyond the file") << 2000000000 << false;
    }

    void hostilePlotDataBeside()
    {
        QFETCH(int, claimed);
        QFETCH(bool, loaded);
        ShownWindow f;
        TMainForm& window = f.window;
        const std::string project = f.dir.filePath("wall.tx5d").toStdString();
        std::filesystem::copy_file(std::filesystem::path(TRUVEX_EXAMPLES_DIR) / "cantilever-sheet-pile-si.tx5d",
                                   project);
        WriteHostilePlotData(f.dir.filePath("wall.tx5p").toStdString(), 400, 20000, claimed);

        const long before = PeakMegabytes();
        window.Start({"truvex", QString::fromStdString(project)});
        // Stored padding would take some 2.4 GB here.
        QVERIFY2(PeakMegabytes() - before < 256, qPrintable(QString::number(PeakMegabytes() - before) + " MB more"));

        QVERIFY(window.isVisible());
        QCOMPARE(window.Session().Project().FileName, project);
        QCOMPARE(window.Action(Command::GraphDeflection)->isEnabled(), loaded);
        // Opening reads the results without a message.
        QVERIFY(f.messages.isEmpty());
        if (loaded) {
            const TLineList& curves = window.Session().Graphs().pltDef.Curves;
            QCOMPARE(curves.Count(), 401);
            QCOMPARE(curves.Line(0).PointCount(), 20000);
        }
    }
};

}  // namespace truvex

QTEST_MAIN(truvex::MainOpenResultsTest)
#include "main_open_results_test.moc"
