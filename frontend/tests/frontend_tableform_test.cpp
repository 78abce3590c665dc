// The table windows' rules without a window: row buttons, caption rows,
// the Enter walk, committing entries, sub-table captions, reading points
// from text.
#include "table_test_support.h"

#include "entry/InputTables.h"
#include "entry/TableFormController.h"
#include "project/PointImport.h"
#include "project/TextFile.h"
#include "project/WordRead.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace truvex;

// Registering the type lets QTest keep a std::vector<long double> in a data column, as
// lineNumbers_data does with "numbers".
Q_DECLARE_METATYPE(std::vector<long double>)

namespace {

// Sets the external p-y curve sets to two rows, so that row index 1 exists, and returns that row's
// points sub-table. Each call resizes the sets again, so it is called once per fresh TInputTables.
TGridTable& ExternalCurve(TInputTables& tables)
{
    TGridTable& sets = tables.ExternalPYCurves();
    sets.SetRowCount(2);
    return sets.Column(ExternalPYColumn::Points).GetTable(1);
}

}  // namespace

class TableFormTest : public QObject {
    Q_OBJECT
private slots:
    // The soil-layer parameter sub-table has 2 rows, shows no row buttons and uses 2 caption rows.
    // Distributed pressure at 100 rows allows only Delete, and at 2 rows everything except Delete.
    // Long-term pressure keeps Add enabled at 1, 100 and 5000 rows.
    void rowButtons()
    {
        auto tables = TInputTables::FromResource();
        tables->ResetRows();
        TGridTable& layers = tables->SoilLayers();
        TGridTable& parameters = layers.Column(SoilLayerColumn::Parameters).GetTable(0);
        QCOMPARE(parameters.RowCount(), 2);
        QVERIFY(!RowButtonStates(parameters).Visible);
        QCOMPARE(CaptionRowCount(parameters), 2);

        TGridTable& pressure = tables->DistributedPressure();
        pressure.SetRowCount(100);
        TRowButtonStates full = RowButtonStates(pressure);
        QVERIFY(full.Visible && !full.AddEnabled && !full.InsertEnabled && full.DeleteEnabled);
        pressure.SetRowCount(2);
        TRowButtonStates least = RowButtonStates(pressure);
        QVERIFY(least.AddEnabled && least.InsertEnabled && !least.DeleteEnabled);

        TGridTable& longTerm = tables->LongTermPressure();
        for (int rows : {1, 100, 5000}) {
            longTerm.SetRowCount(rows);
            QVERIFY(RowButtonStates(longTerm).AddEnabled);
        }
    }

    // The third row (index 2) gets soil type 4. Its parameter sub-table's button caption puts the
    // one-based row number first ("3: Sand"), and its window title puts it last ("Sand 3").
    void captionsAndTitles()
    {
        auto tables = TInputTables::FromResource();
        tables->ResetRows();
        TGridTable& layers = tables->SoilLayers();
        layers.SetRowCount(3);
        layers.Column(SoilLayerColumn::SoilType).SetInt(2, 4);
        TGridTable& sand = layers.Column(SoilLayerColumn::Parameters).GetTable(2);
        QCOMPARE(SubTableButtonCaption(sand), std::string("3: Sand"));
        QCOMPARE(sand.WindowTitle(), std::string("Sand 3"));

        // The second visible column's heading, asked for in three lines, comes back with an empty
        // first line and the text over the other two, trailing spaces included.
        const std::vector<std::string> depth = HeaderLines(layers.VisibleColumn(1), 3);
        QCOMPARE(depth.size(), std::size_t(3));
        QCOMPARE(depth[0], std::string());
        QCOMPARE(depth[1], std::string("Depth at Bottom"));
        QCOMPARE(depth[2], std::string("of the Layer, (ft)  "));

        TGridTable& curve = ExternalCurve(*tables);
        // A two-row curve sizes to its 2 rows. At 17 rows the count is capped, at
        // MaxSizedRowsWithChart when a chart shares the window and at MaxSizedRows when it does
        // not.
        QCOMPARE(SizedRowCount(curve, true), 2);
        curve.SetRowCount(17);
        QCOMPARE(SizedRowCount(curve, true), MaxSizedRowsWithChart);
        QCOMPARE(SizedRowCount(curve, false), MaxSizedRows);
    }

    // The grid is 4 columns by 3 rows. Enter moves down one row, from the last row moves to the
    // top of the next column, and from the last cell (3, 2) wraps to (0, 0).
    void enterWalk_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("nextColumn");
        QTest::addColumn<int>("nextRow");
        QTest::newRow("down") << 1 << 0 << 1 << 1;
        QTest::newRow("last row") << 1 << 2 << 2 << 0;
        QTest::newRow("last cell") << 3 << 2 << 0 << 0;
    }
    void enterWalk()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, nextColumn);
        QFETCH(int, nextRow);
        QCOMPARE(NextCellOnEnter({column, row}, 4, 3), (TGridCell{nextColumn, nextRow}));
    }

    // Cell (0, 0) is the FromNode column and (3, 0) the EI column. A rejected entry returns its
    // message and leaves the stored value unchanged (still 0). An accepted one returns an empty
    // string, and "2*3" is evaluated to 6.
    void committingEntries()
    {
        auto tables = TInputTables::FromResource();
        tables->ResetRows();
        TGridTable& stiffness = tables->Stiffness();
        // Entries typed in a window are checked as the window checks them.
        test::StubWindow window(stiffness);
        QCOMPARE(CommitEntry(stiffness, {0, 0}, "1.5"), std::string("Entry must be an integer."));
        QCOMPARE(stiffness.Column(StiffnessColumn::FromNode).GetInt(0), 0);
        QCOMPARE(CommitEntry(stiffness, {3, 0}, "2*3"), std::string());
        QCOMPARE(stiffness.Column(StiffnessColumn::EI).GetFloat(0), 6.0L);
        QCOMPARE(CommitEntry(stiffness, {3, 0}, ""), std::string("Entry cannot be blank."));
    }

    // Commas, blanks and tabs all separate numbers. A line that starts with text gives nothing,
    // and reading stops at the first word after numbers ("kN"). An overflowing 1e999 empties the
    // whole line, not just that number. Forty numbers are cut to MaxNumbersPerLine.
    void lineNumbers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::vector<long double>>("numbers");
        QTest::newRow("comma and blank") << "-1.5, 200" << std::vector<long double>{-1.5L, 200};
        QTest::newRow("tabs") << "\t0\t3e2" << std::vector<long double>{0, 300};
        QTest::newRow("heading") << "y (in), p (lb/in)" << std::vector<long double>{};
        QTest::newRow("stops at text") << "1 2 kN" << std::vector<long double>{1, 2};
        QTest::newRow("three") << "1 2 3" << std::vector<long double>{1, 2, 3};
        QTest::newRow("empty") << "" << std::vector<long double>{};
        QTest::newRow("not finite") << "1e999 2" << std::vector<long double>{};
        QTest::newRow("at most fifteen") << QString("1 ").repeated(40)
                                         << std::vector<long double>(MaxNumbersPerLine, 1.0L);
    }
    void lineNumbers()
    {
        QFETCH(QString, line);
        QFETCH(std::vector<long double>, numbers);
        QCOMPARE(ParseLineNumbers(line.toStdString()), numbers);
    }

    // A heading, data lines of "x, y" and a line of three numbers: one row
    // per two-number line, the rows left over deleted.
    void pointsFromText()
    {
        auto tables = TInputTables::FromResource();
        TGridTable& curve = ExternalCurve(*tables);
        curve.SetRowCount(6);
        // Of the five lines, the heading and the three-number line are skipped. Row 0 gets (-1,
        // 50), row 1 gets (0, 0) and row 2 gets (1, -50), and the six rows shrink to three.
        const int filled = ImportPoints(curve, SplitLines("y, p\r\n-1, 50\r\n0, 0\r\n1 2 3\r\n1, -50\r\n"));
        QCOMPARE(filled, 3);
        QCOMPARE(curve.RowCount(), 3);
        QCOMPARE(curve.Column(PYPointColumn::Deflection).GetFloat(2), 1.0L);
        QCOMPARE(curve.Column(PYPointColumn::Resistance).GetFloat(0), 50.0L);
        QVERIFY(curve.IsModified());

        // More lines than rows: reading stops at MaxRows (17).
        std::vector<std::string> many(1000000, "0.5, 7");
        QCOMPARE(ImportPoints(curve, many), 17);
        QCOMPARE(curve.RowCount(), 17);
        // No data line at all: the table keeps its minimum rows.
        QCOMPARE(ImportPoints(curve, {"no numbers"}), 0);
        QCOMPARE(curve.RowCount(), curve.MinRows());
    }

    // A file with NUL and control bytes, a file one byte over MaxPointFileBytes, a directory and a
    // missing path must each throw EInOutError whose message contains the path. A million lines of
    // "x" are read but give zero points.
    void pointFilesThatAreNotPointFiles()
    {
        QTemporaryDir dir;
        const std::string binary = dir.filePath("picture.dat").toStdString();
        // The length argument 7 keeps the embedded NUL byte; without it the string would end after
        // "1, 2".
        std::ofstream(binary, std::ios::binary) << std::string("1, 2\0\x01\x02", 7);
        const std::string large = dir.filePath("large.txt").toStdString();
        std::ofstream(large) << std::string(MaxPointFileBytes + 1, '1');
        const std::string lines = dir.filePath("lines.txt").toStdString();
        {
            std::ofstream out(lines);
            for (int i = 0; i < 1000000; ++i)
                out << "x\n";
        }
        for (const std::string& name : {binary, large, dir.path().toStdString(), binary + ".missing"}) {
            try {
                ReadPointFileLines(name);
                QFAIL(name.c_str());
            } catch (const EInOutError& error) {
                QVERIFY2(std::string(error.what()).find(name) != std::string::npos, error.what());
            }
        }
        auto tables = TInputTables::FromResource();
        TGridTable& curve = ExternalCurve(*tables);
        QCOMPARE(ImportPoints(curve, ReadPointFileLines(lines)), 0);
    }
};

// Runs the slots without creating a GUI application, because nothing in this test draws.
QTEST_GUILESS_MAIN(TableFormTest)
#include "frontend_tableform_test.moc"
