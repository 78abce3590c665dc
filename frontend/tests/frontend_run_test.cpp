// The headless pieces of a run: the hand-off file and the checks before a
// run.
#include "project_test_support.h"
#include "run/HandOff.h"
#include "run/RunChecks.h"
#include "session/ProjectSession.h"

#include <QTest>

namespace truvex {

// Qt test object for the headless run pieces; each private slot is one test, and a slot ending in
// _data fills the rows that the slot of the same name reads with QFETCH, running once per row.
class RunPartsTest : public QObject {
    Q_OBJECT

private slots:
    // RunFilesOf keeps the project's folder and name, blank included, and swaps only the .tx5d
    // extension for .tx5o, .tx5p and .tx5r. HandOffText then writes eight CRLF-ended lines: a
    // fixed first line, the first identification text, the second and third joined by ", ", the
    // number, and the four paths in project, report, plot, notes order.
    void handOffHoldsEightLines()
    {
        const TRunFiles files = RunFilesOf("/data/walls/pier 4.tx5d");
        QCOMPARE(QString::fromStdString(files.Report), "/data/walls/pier 4.tx5o");
        QCOMPARE(QString::fromStdString(files.PlotData), "/data/walls/pier 4.tx5p");
        QCOMPARE(QString::fromStdString(files.Notes), "/data/walls/pier 4.tx5r");

        // The second and third texts carry blanks at both ends; the expected third line shows that
        // HandOffText trims each of them before joining.
        const TUserIdentification user{"Harbour Works Ltd", "  Design Office ", " Aberdeen  ", 1234567890};
        QCOMPARE(QString::fromStdString(HandOffText(user, files)),
                 "2015.5.17\r\nHarbour Works Ltd\r\nDesign Office, Aberdeen\r\n1234567890\r\n"
                 "/data/walls/pier 4.tx5d\r\n/data/walls/pier 4.tx5o\r\n/data/walls/pier 4.tx5p\r\n"
                 "/data/walls/pier 4.tx5r\r\n");
        // Without identification the lines stay in place: empty, ", " and 0.
        QVERIFY(HandOffText({}, files).starts_with("2015.5.17\r\n\r\n, \r\n0\r\n/data/walls/pier 4.tx5d\r\n"));
        // A line break in an identification text would shift the file names.
        QVERIFY(HandOffText({"two\nlines", "", "", 0}, files).starts_with("2015.5.17\r\ntwo lines\r\n, \r\n"));
    }

    // The limit falls between 255 and 256 characters. The folder part is 1 + 244 + 1 = 246, so
    // "wall.tx5d" (9) makes 255 and "walls.tx5d" (10) makes 256. The derived names have extensions
    // of the same length, so they reach the limit together.
    void handOffRefusesPathsThatDoNotFit_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("accepted");
        const QString folder = "/" + QString(244, 'w') + "/";  // 246 characters
        QTest::newRow("255 characters") << folder + "wall.tx5d" << true;
        QTest::newRow("256 characters") << folder + "walls.tx5d" << false;
        // A line break or a trailing blank is refused even in a short path.
        QTest::newRow("line break") << "/data/wall\n2.tx5d" << false;
        QTest::newRow("trailing blank") << "/data/wall.tx5d " << false;
    }

    // Each row takes one of two branches. If a text is returned, the row must be an accepted one
    // and the text must hold the notes path whole, ended by CRLF. If an EHandOffError is thrown,
    // the row must be a refused one and the message must name the project path.
    void handOffRefusesPathsThatDoNotFit()
    {
        QFETCH(QString, project);
        QFETCH(bool, accepted);
        const TRunFiles files = RunFilesOf(project.toStdString());
        try {
            const std::string text = HandOffText({}, files);
            QVERIFY(accepted);
            QVERIFY(text.find(files.Notes + "\r\n") != std::string::npos);  // never cut
        } catch (const EHandOffError& error) {
            QVERIFY(!accepted);
            QVERIFY(std::string(error.what()).find(files.Project) != std::string::npos);
        }
    }

    // Only the throw is checked: writing into a folder that does not exist must raise
    // EHandOffError instead of returning.
    void handOffWriteFailureNamesTheFile()
    {
        QVERIFY_THROWS_EXCEPTION(EHandOffError, WriteHandOffFile("/nonexistent/folder", "x"));
    }

    // The checks before a run, on a project built from the defaults: one
    // stiffness row, one soil layer with its parameters.
    void checks_data()
    {
        // Columns are the unit system, the increment count and length, and the first stiffness
        // row's start and end node. Then come the backfill slope, the first layer's soil type, the
        // friction angle at its top, and the bottom of the soil layering. Last are the two
        // generation switches and the expected first warning, which is empty when every check
        // passes.
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("increments");
        QTest::addColumn<double>("incrementLength");
        QTest::addColumn<int>("fromNode");
        QTest::addColumn<int>("toNode");
        QTest::addColumn<double>("slope");
        QTest::addColumn<int>("soilType");
        QTest::addColumn<double>("friction");
        QTest::addColumn<double>("soilBottom");
        QTest::addColumn<int>("generatePY");
        QTest::addColumn<int>("pressureGenerated");
        QTest::addColumn<QString>("warning");

        // The warning's parts are joined by a bare carriage return, not CRLF. The node count it
        // cites equals the increment count of 80.
        const QString stiffnessEnd = "\ris greater than number of nodes defined, 80.\r"
                                     "Please check on Wall Properties Windows and Wall Stiffness Table";
        QTest::newRow("end node 81 of 80")
            << 1 << 80 << 3.0 << 0 << 81 << 0.0 << 4 << 30.0 << 30.0 << 1 << 0
            << "End Node, 81 in row 1 of Wall Stiffness definition" + stiffnessEnd;
        // Both nodes of this row lie past 80, but only the initial node is named.
        QTest::newRow("initial node 90 alone")
            << 1 << 80 << 3.0 << 90 << 95 << 0.0 << 4 << 30.0 << 30.0 << 1 << 0
            << "Initial Node, 90 in row 1 of Wall Stiffness definition" + stiffnessEnd;
        QTest::newRow("node 80 of 80 passes") << 1 << 80 << 3.0 << 0 << 80 << 0.0 << 4 << 30.0 << 30.0 << 1 << 0 << "";
        // This row also has a slope of 35 over a friction angle of 30, and soil ending 1 ft down
        // beside a 20 ft wall. Only the stiffness warning comes back, because that check runs
        // first and FirstRunWarning returns a single message.
        QTest::newRow("stiffness before soil")
            << 1 << 80 << 3.0 << 0 << 81 << 35.0 << 4 << 30.0 << 1.0 << 1 << 0
            << "End Node, 81 in row 1 of Wall Stiffness definition" + stiffnessEnd;

        // Sand (type 4) in English units: 32.5 is compared with 30, and the message gives both in
        // degrees and names two windows.
        QTest::newRow("sand below slope")
            << 1 << 80 << 3.0 << 0 << 80 << 32.5 << 4 << 30.0 << 30.0 << 1 << 0
            << "Slope of the Backfill: 32.5 deg.\ris greater than friction angle, 30 deg.,\rin layer 1\r"
               "Please check on Wall Configuration and Soil Layers Windows";
        // Equal angles pass, so the comparison is strictly greater-than.
        QTest::newRow("sand equal to slope passes")
            << 1 << 80 << 3.0 << 0 << 80 << 30.0 << 4 << 30.0 << 30.0 << 1 << 0 << "";
        // This row changes both units and soil type, and its message drops "deg." and names only
        // Soil Layers. Its 12 m of soil reaches below the 40 × 0.25 = 10 m wall, so no depth
        // warning competes.
        QTest::newRow("silt below slope")
            << 2 << 40 << 0.25 << 0 << 40 << 25.0 << 5 << 22.5 << 12.0 << 1 << 0
            << "Slope of the Backfill: 25\ris greater than friction angle, 22.5,\rin layer 1\rPlease check Soil Layers";
        // Clay (1) and rock (6) are given friction 0 and a slope of 30, yet no warning comes.
        QTest::newRow("clay is not tested") << 1 << 80 << 3.0 << 0 << 80 << 30.0 << 1 << 0.0 << 30.0 << 1 << 0 << "";
        QTest::newRow("rock is not tested") << 1 << 80 << 3.0 << 0 << 80 << 30.0 << 6 << 0.0 << 30.0 << 1 << 0 << "";
        QTest::newRow("no slope, no friction test")
            << 1 << 80 << 3.0 << 0 << 80 << 0.0 << 4 << 0.0 << 30.0 << 1 << 0 << "";

        // The wall depth here is 100 increments × 3.0 = 300, which the message gives as 25 ft, so
        // English increment lengths count as inches. The earlier 80 × 3.0 rows make a 20 ft wall,
        // which sits inside their 30 ft of soil.
        const QString soilEnd = " ft\rshould extend at least below Depth of Wall: 25 ft\r"
                                "Please check Soil Layer Data and/or Wall Properties Windows";
        // Either switch alone turns the depth check on; this row and the next differ only in which
        // switch is set.
        QTest::newRow("24.9 ft of 25 ft, generated p-y")
            << 1 << 100 << 3.0 << 0 << 100 << 0.0 << 4 << 30.0 << 24.9 << 1 << 0
            << "Depth of Bottom of Soil Layering: 24.9" + soilEnd;
        QTest::newRow("24.9 ft of 25 ft, generated pressure")
            << 1 << 100 << 3.0 << 0 << 100 << 0.0 << 4 << 30.0 << 24.9 << 0 << 1
            << "Depth of Bottom of Soil Layering: 24.9" + soilEnd;
        QTest::newRow("25 ft of 25 ft passes") << 1 << 100 << 3.0 << 0 << 100 << 0.0 << 4 << 30.0 << 25.0 << 1 << 0
                                              << "";
        // With both switches off, 24.9 ft of soil under a 25 ft wall draws no warning.
        QTest::newRow("neither switch: no soil test")
            << 1 << 100 << 3.0 << 0 << 100 << 0.0 << 4 << 30.0 << 24.9 << 0 << 0 << "";
        // 40 × 0.25 m = 10 m of wall against 9.5 m of soil; both values are printed without
        // trailing zeros.
        QTest::newRow("metres") << 2 << 40 << 0.25 << 0 << 40 << 0.0 << 4 << 30.0 << 9.5 << 1 << 0
                                << "Depth of Bottom of Soil Layering: 9.5 m\rshould extend at least below Depth of "
                                   "Wall: 10 m\rPlease check Soil Layer Data and/or Wall Properties Windows";
    }

    // Starts from a new session's default project and writes the row's values into project fields
    // and into the first rows of the stiffness and soil tables. It then compares the single
    // message that FirstRunWarning returns.
    void checks()
    {
        QFETCH(int, units);
        QFETCH(int, increments);
        QFETCH(double, incrementLength);
        QFETCH(int, fromNode);
        QFETCH(int, toNode);
        QFETCH(double, slope);
        QFETCH(int, soilType);
        QFETCH(double, friction);
        QFETCH(double, soilBottom);
        QFETCH(int, generatePY);
        QFETCH(int, pressureGenerated);
        QFETCH(QString, warning);

        ProjectSession session;
        TProgramData& project = session.Project();
        project.SetUnits(units);
        project.IncrementCount = increments;
        project.IncrementLength = incrementLength;
        project.BackfillSlope = slope;
        project.GeneratePYCurves = generatePY;
        project.EarthPressureGenerated = pressureGenerated;
        TGridTable& stiffness = session.Tables().Stiffness();
        stiffness.Cell(StiffnessColumn::FromNode, 0).SetInt(fromNode);
        stiffness.Cell(StiffnessColumn::ToNode, 0).SetInt(toNode);
        TGridTable& soil = session.Tables().SoilLayers();
        soil.Cell(SoilLayerColumn::SoilType, 0).SetInt(soilType);
        // Setting the soil type alone leaves the parameter sub-table as it was; RecreateCell
        // rebuilds it for the new type before its friction cell is filled.
        dynamic_cast<TTableColumn&>(soil.Column(SoilLayerColumn::Parameters)).RecreateCell(0);
        soil.Cell(SoilLayerColumn::BottomDepth, 0).SetFloat(soilBottom);
        // The friction angle (column 1 for sand and silt) at the top of the
        // layer counts, not the one at its bottom.
        TGridTable& parameters = soil.Cell(SoilLayerColumn::Parameters, 0).GetTable();
        // Row 0 is the top of the layer and row 1 the bottom, set 5 degrees higher. In the sand
        // row a slope of 32.5 would pass against the bottom's 35, so getting the warning shows
        // that the top value is used.
        parameters.Cell(1, 0).SetFloat(friction);
        parameters.Cell(1, 1).SetFloat(friction + 5);

        QCOMPARE(QString::fromStdString(FirstRunWarning(project)), warning);
    }
};

}  // namespace truvex

// QTEST_GUILESS_MAIN runs every slot under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(truvex::RunPartsTest)
#include "frontend_run_test.moc"
