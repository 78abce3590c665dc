// truvex-run --xlsx: a workbook per project beside the analysis, a plot-data
// file exported without analysing, and nothing written over.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
};

Run TruvexRun(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(TRUVEX_RUN, arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput())};
}

QStringList SheetNames(const QString& workbook)
{
    QProcess python;
    python.start("/usr/bin/python3", {TRUVEX_DUMP_WORKBOOK, workbook});
    python.waitForFinished(60000);
    QStringList names;
    for (const QJsonValue& sheet : QJsonDocument::fromJson(python.readAllStandardOutput())["sheets"].toArray())
        names << sheet["name"].toString();
    return names;
}

}  // namespace

class CliXlsxTest : public QObject {
    Q_OBJECT

private slots:
    void workbooks()
    {
        QTemporaryDir dir;
        const QString example = "basement-three-stages-si.tx5d";
        QVERIFY(QFile::copy(QString(TRUVEX_EXAMPLES_DIR) + "/" + example, dir.filePath(example)));
        const Run first = TruvexRun({"--xlsx", "out", example}, dir.path());
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(first.output.contains("workbook out/basement-three-stages-si.xlsx with 6 graphs"), qPrintable(first.output));
        const QStringList sheets = SheetNames(dir.filePath("out/basement-three-stages-si.xlsx"));
        QCOMPARE(sheets.size(), 13);
        QCOMPARE(sheets.mid(0, 3), QStringList({"Legend", "Page_1", "Plot_1"}));

        // The plot data again: exported without analysing, but the workbook
        // there already is left alone.
        QFile workbook(dir.filePath("out/basement-three-stages-si.xlsx"));
        const qint64 size = workbook.size();
        const Run again = TruvexRun({"--xlsx", "out", "basement-three-stages-si.tx5p"}, dir.path());
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.output, QString("basement-three-stages-si.tx5p: out/basement-three-stages-si.xlsx exists "
                                       "already; not written over\n"));
        QCOMPARE(workbook.size(), size);
    }

    void unreadablePlotData()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.tx5p"));
        const Run run = TruvexRun({"--xlsx", "out", "folder.tx5p"}, dir.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.startsWith("folder.tx5p: "), qPrintable(run.output));
        QVERIFY(!QDir(dir.filePath("out")).exists());
    }
};

QTEST_GUILESS_MAIN(CliXlsxTest)
#include "cli_xlsx_test.moc"
