// truvex-run's pictures and workbooks complete or absent: under a file-size
// limit, with special files and links in their places, and with several
// runs writing one workbook at the same time; its plot-data messages name
// the file, the line and the fault.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
};

// Starts truvex-run in `folder`; with `fileSizeLimit` (bytes) above -1 the
// process runs under that limit with SIGXFSZ ignored, so that its writes
// past it fail as on a full disk.
std::unique_ptr<QProcess> StartTruvexRun(const QStringList& arguments, const QString& folder,
                                         long long fileSizeLimit = -1)
{
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(folder);
    if (fileSizeLimit >= 0)
        process->setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    process->start(TRUVEX_RUN, arguments);
    return process;
}

Run Finish(QProcess& process)
{
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, "did not finish"};
    }
    // The outcome lines; the libraries' own notes go to standard error.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput())};
}

Run TruvexRun(const QStringList& arguments, const QString& folder, long long fileSizeLimit = -1)
{
    return Finish(*StartTruvexRun(arguments, folder, fileSizeLimit));
}

// Every file of a folder (hidden ones too) with a digest of its content.
QMap<QString, QByteArray> Contents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(entry.filePath());
        contents[entry.fileName()] = entry.isFile() && !entry.isSymLink() && file.open(QIODevice::ReadOnly)
                                         ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                         : QByteArray("not a file");
    }
    return contents;
}

const QStringList kPictureNames = {"deflection", "moment", "shear", "net-reaction", "deflection-moment-shear",
                                   "earth-pressure", "earth-pressure-combined"};

// The plot data of an analysed example and its project, as "wall" in `folder`.
void CopyResults(const QString& folder)
{
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(QString(TRUVEX_EXAMPLES_DIR) + "/cantilever-sheet-pile-si.tx5d", folder + "/wall.tx5d"));
    QVERIFY(QFile::copy(QString(TRUVEX_GOLDEN_DIR) + "/cantilever-sheet-pile-si.tx5p", folder + "/wall.tx5p"));
}

}  // namespace

class CliOutputFilesTest : public QObject {
    Q_OBJECT

private slots:
    void picturesUnderFileSizeLimit_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("part");  // the limit as a share of the smallest picture: 0, 1/2 or all but a byte
        for (const char* format : {"png", "svg", "pdf"})
            for (int part : {0, 1, 2})
                QTest::addRow("%s, limit %d", format, part) << format << part;
    }

    void picturesUnderFileSizeLimit()
    {
        QFETCH(QString, format);
        QFETCH(int, part);
        QTemporaryDir dir;
        CopyResults(dir.path());
        const QStringList arguments{"--plot", "pics", "--format", format, "wall.tx5p"};
        QCOMPARE(TruvexRun(arguments, dir.path()).output, QString("wall.tx5p: 7 pictures in pics\n"));
        const QString pics = dir.filePath("pics");
        const QMap<QString, QByteArray> earlier = Contents(pics);
        qint64 smallest = std::numeric_limits<qint64>::max();
        for (const QFileInfo& picture : QDir(pics).entryInfoList(QDir::Files))
            smallest = std::min(smallest, picture.size());
        const long long limit = part == 0 ? 0 : part == 1 ? smallest / 2 : smallest - 1;

        const Run cut = TruvexRun(arguments, dir.path(), limit);
        QCOMPARE(cut.exitCode, 1);
        QVERIFY2(cut.output.startsWith("wall.tx5p: 0 pictures in pics; "), qPrintable(cut.output));
        for (const QString& name : kPictureNames) {
            const QString failure = "pics/wall-" + name + "." + format + " cannot be written: File too large";
            QVERIFY2(cut.output.contains(failure), qPrintable(cut.output));
        }
        // The earlier pictures are whole, and nothing is left beside them.
        QCOMPARE(Contents(pics), earlier);
    }

    // A pipe, links and a folder in the places of pictures: named, left as
    // they are, and the run ends (a pipe opened for writing would block it).
    void specialFilesInPicturePlaces()
    {
        QTemporaryDir dir;
        CopyResults(dir.path());
        const QString pics = dir.filePath("pics");
        QDir().mkpath(pics);
        QVERIFY(mkfifo(QFile::encodeName(pics + "/wall-deflection.png").constData(), 0644) == 0);
        QFile other(dir.filePath("other.png"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("someone else's file");
        other.close();
        QVERIFY(QFile::link("../other.png", pics + "/wall-moment.png"));
        QVERIFY(QFile::link("nowhere.png", pics + "/wall-shear.png"));
        QVERIFY(QDir(pics).mkdir("wall-net-reaction.png"));

        const Run run = TruvexRun({"--plot", "pics", "wall.tx5p"}, dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.output, QString("wall.tx5p: 3 pictures in pics"
                                     "; pics/wall-deflection.png is a pipe, device or socket; left alone"
                                     "; pics/wall-moment.png is a symbolic link; not written through it"
                                     "; pics/wall-shear.png is a symbolic link; not written through it"
                                     "; pics/wall-net-reaction.png is a folder; left alone\n"));
        QFileInfo pipe(pics + "/wall-deflection.png");
        QVERIFY(!pipe.isFile() && !pipe.isDir() && pipe.exists());
        QCOMPARE(QFileInfo(pics + "/wall-moment.png").symLinkTarget(), other.fileName());
        QVERIFY(QFileInfo(pics + "/wall-shear.png").isSymLink());
        QVERIFY(QFileInfo(pics + "/wall-net-reaction.png").isDir());
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("someone else's file"));
        QCOMPARE(QDir(pics).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 7);
    }

    // Runs exporting projects of one name into one folder at the same
    // time: exactly one writes the workbook, every other says it exists.
    void workbooksAtOnce_data()
    {
        QTest::addColumn<int>("runs");
        QTest::newRow("two runs") << 2;
        QTest::newRow("four runs") << 4;
    }

    void workbooksAtOnce()
    {
        QFETCH(int, runs);
        QTemporaryDir dir;
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int r = 0; r < runs; ++r)
            CopyResults(dir.filePath(QString("p%1").arg(r)));
        for (int r = 0; r < runs; ++r)
            processes.push_back(StartTruvexRun({"--xlsx", "out", QString("p%1/wall.tx5p").arg(r)}, dir.path()));
        int written = 0;
        for (int r = 0; r < runs; ++r) {
            const Run run = Finish(*processes[std::size_t(r)]);
            const QString name = QString("p%1/wall.tx5p: ").arg(r);
            if (run.exitCode == 0) {
                QCOMPARE(run.output, name + "workbook out/wall.xlsx with 6 graphs\n");
                ++written;
            } else {
                QCOMPARE(run.output, name + "out/wall.xlsx exists already; not written over\n");
                QCOMPARE(run.exitCode, 1);
            }
        }
        QCOMPARE(written, 1);
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"wall.xlsx"});
    }

    void workbookUnderFileSizeLimit_data()
    {
        QTest::addColumn<int>("part");  // the limit as a share of the workbook: 0, 1/3 or all but a byte
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("a third fits") << 1;
        QTest::newRow("all but a byte fit") << 2;
    }

    void workbookUnderFileSizeLimit()
    {
        QFETCH(int, part);
        QTemporaryDir dir;
        CopyResults(dir.path());
        QCOMPARE(TruvexRun({"--xlsx", "whole", "wall.tx5p"}, dir.path()).exitCode, 0);
        const qint64 whole = QFileInfo(dir.filePath("whole/wall.xlsx")).size();
        const long long limit = part == 0 ? 0 : part == 1 ? whole / 3 : whole - 1;
        const Run run = TruvexRun({"--xlsx", "out", "wall.tx5p"}, dir.path(), limit);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.startsWith("wall.tx5p: out/wall.xlsx"), qPrintable(run.output));
        QVERIFY(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    // A plot-data file that cannot be read: the desktop program's sentence,
    // then the file, the line and the fault, on the one line of the file.
    void plotDataFailureNamesTheLine_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("pictures") << "--plot";
        QTest::newRow("workbook") << "--xlsx";
    }

    void plotDataFailureNamesTheLine()
    {
        QFETCH(QString, option);
        QTemporaryDir dir;
        QFile plot(dir.filePath("bad.tx5p"));
        QVERIFY(plot.open(QIODevice::WriteOnly));
        plot.write(" 0\n 2 0\n 1 100000 2\n 0 0 0 0 0\n");
        plot.close();
        const Run run = TruvexRun({option, "out", "bad.tx5p"}, dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.output, QString("bad.tx5p: An error occured in running the main program. \"bad.tx5p\": "
                                     "Error on Line 3 Item 2 The count is larger than the rest of the file can hold.\n"));
    }
};

QTEST_GUILESS_MAIN(CliOutputFilesTest)
#include "cli_output_files_test.moc"
