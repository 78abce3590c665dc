/*
 * Tests the grid tables that TInputTables::FromResource builds; init rebuilds them before each
 * slot. The tests set row counts and typed entries and check the stored values and the error
 * messages. They also cover sub-tables held in table columns, unit conversion, modified flags,
 * identifier registries, linked depths and row groups. Entries are typed through a column's
 * SetText, while the program sets values through a cell's SetInt or SetFloat, and the tests show
 * these behave differently. EntryError turns a refused entry into its message so that rows of test
 * data can compare it directly.
 */
#include "entry/ColumnTypesChart.h"
#include "entry/InputTables.h"
#include "entry/TableChart.h"
#include "entry/Units.h"
#include "table_test_support.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace truvex;

namespace {

// Returns an empty string when the entry is accepted, so test data uses "" for success; only
// EAssignError is caught.
QString EntryError(TGridTable& table, int column, int row, const char* text)
{
    try {
        table.Column(column).SetText(row, text);
    } catch (const EAssignError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// Returns the column unowned so the caller can pass it to AddColumn; topDepth marks a column whose
// values are tied to the previous row's bottom.
std::unique_ptr<TFloatColumn> FloatColumn(TGridTable& table, const char* caption, bool topDepth = false)
{
    auto column = std::make_unique<TFloatColumn>(table);
    column->Captions = {caption};
    column->TopDepth = topDepth;
    return column;
}

}  // namespace

class TableTest : public QObject {
    Q_OBJECT

private slots:
    void init() { tables_ = TInputTables::FromResource(); }
    void cleanup() { tables_.reset(); }

    void rowCount();
    void resetRows();
    void realEntries();
    void integerEntries_data();
    void integerEntries();
    void integerEntriesWithoutWindow();
    void choiceEntries();
    void soilTypeChangeReplacesParameters();
    void parentRowsFollowInsertAndDelete();
    void unitSwitch();
    void unitSwitchReachesSubTables();
    void modifiedMarkers();
    void cellChangedCallback();
    void identifiers();
    void namedTables();
    void chartSubTables();
    void topDepth();
    void rowGroupsAndSharedCells();
    void wrongAccess();
    void selfTemplateIsRefused();
    void closeWindowReachesSubTables();

private:
    TGridTable& Table(const char* name) { return tables_->Table(name); }
    std::unique_ptr<TInputTables> tables_;
};

void TableTest::rowCount()
{
    TGridTable& pileSect = Table("PileSect");
    pileSect.SetRowCount(3);
    // A negative count clamps to zero rows, and every column clamps with the table.
    pileSect.SetRowCount(-3);
    QCOMPARE(pileSect.RowCount(), 0);
    for (int c = 0; c < pileSect.ColumnCount(); ++c)
        QCOMPARE(pileSect.Column(c).RowCount(), 0);

    int resized = 0;
    pileSect.OnResize = [&resized] { ++resized; };
    pileSect.SetRowCount(2);
    // OnResize fires once per SetRowCount call, not once per added row.
    QCOMPARE(resized, 1);
    QCOMPARE(pileSect.RowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // New rows take each column's default: 0, 1, 1 and 0.0, shown as the text "0".
        QCOMPARE(pileSect.Cell(0, row).GetInt(), 0);
        QCOMPARE(pileSect.Cell(1, row).GetInt(), 1);
        QCOMPARE(pileSect.Cell(2, row).GetInt(), 1);
        QCOMPARE(static_cast<double>(pileSect.Cell(3, row).GetFloat()), 0.0);
        QCOMPARE(pileSect.Cell(3, row).GetText(), std::string("0"));
    }
    pileSect.Cell(3, 0).SetFloat(5);
    pileSect.SetRowCount(1);
    // Shrinking from two rows to one keeps the first row's value of 5.
    QCOMPARE(static_cast<double>(pileSect.Cell(3, 0).GetFloat()), 5.0);
}

void TableTest::resetRows()
{
    Table("PileSect").SetRowCount(5);
    // ResetRows brings every table back to its minimum row count and its default contents.
    tables_->ResetRows();
    for (const auto& table : tables_->Tables())
        QCOMPARE(table->RowCount(), table->MinRows());
    QCOMPARE(Table("PileSect").RowCount(), 1);
    QCOMPARE(Table("PYMod").RowCount(), 2);
    // PYMod's second row gets 1.0 in column 2.
    QCOMPARE(static_cast<double>(Table("PYMod").Cell(2, 1).GetFloat()), 1.0);
    QCOMPARE(Table("NewSoil").Cell(2, 0).GetTable().Caption, std::string("Clay"));
    QCOMPARE(Table("LongSoil").Cell(2, 0).GetTable().RowCount(), 2);
}

void TableTest::realEntries()
{
    TGridTable& pileSect = Table("PileSect");
    pileSect.SetRowCount(1);
    pileSect.Column(3).SetText(0, "2*3");
    QCOMPARE(static_cast<double>(pileSect.Cell(3, 0).GetFloat()), 6.0);
    QCOMPARE(EntryError(pileSect, 3, 0, "abc"), QStringLiteral("abc is not a valid number."));
    QCOMPARE(EntryError(pileSect, 3, 0, ""), QStringLiteral("Entry cannot be blank."));
    QCOMPARE(EntryError(pileSect, 3, 0, "1+2)"), QStringLiteral("1+2) is not a valid number."));
    // Expressions are evaluated, and a refused entry leaves the 6 from "2*3" in place.
    QCOMPARE(static_cast<double>(pileSect.Cell(3, 0).GetFloat()), 6.0);  // failed entries leave the cell
    pileSect.Column(3).SetText(0, "1/3");
    // The stored 1/3 is shown with eight decimals.
    QCOMPARE(pileSect.Cell(3, 0).GetText(), std::string("0.33333333"));
}

void TableTest::integerEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");
    // Every failing row expects 7, the value the test stores before typing.
    QTest::newRow("fraction") << "2.5" << "Entry must be an integer." << 7;
    QTest::newRow("below the minimum") << "-1" << "Entry must be between 0 and 2147483600." << 7;
    QTest::newRow("above the maximum") << "2147483601" << "Entry must be between 0 and 2147483600." << 7;
    QTest::newRow("expression") << "4*3" << "" << 12;
    // A value within 1E-10 of a whole number counts as that integer, so "3+1E-11" stores 3.
    QTest::newRow("whole within 1E-10") << "3+1E-11" << "" << 3;
}

void TableTest::integerEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(int, stored);
    TGridTable& pileSect = Table("PileSect");
    pileSect.SetRowCount(1);
    pileSect.Cell(0, 0).SetInt(7);
    // With a window attached, the integer and range checks apply; integerEntriesWithoutWindow
    // shows the path without them.
    test::StubWindow window(pileSect);
    QCOMPARE(EntryError(pileSect, 0, 0, entry.toLatin1().constData()), message);
    QCOMPARE(pileSect.Cell(0, 0).GetInt(), stored);
}

void TableTest::integerEntriesWithoutWindow()
{
    // Without a window the value is only rounded (halves to even).
    TGridTable& pileSect = Table("PileSect");
    pileSect.SetRowCount(1);
    pileSect.Column(0).SetText(0, "2.5");
    QCOMPARE(pileSect.Cell(0, 0).GetInt(), 2);
    pileSect.Column(0).SetText(0, "-1");
    QCOMPARE(pileSect.Cell(0, 0).GetInt(), -1);
    pileSect.Column(0).SetText(0, "1E30");
    // Without a window there is no range check: -1 is kept and 1E30 clamps to 2147483647.
    QCOMPARE(pileSect.Cell(0, 0).GetInt(), 2147483647);
}

void TableTest::choiceEntries()
{
    TGridTable& pileSect = Table("PileSect");
    pileSect.SetRowCount(1);
    pileSect.Column(2).SetText(0, "2");
    QCOMPARE(pileSect.Cell(2, 0).GetInt(), 2);
    // Choice columns use their own wording, "Value must be an integer.", and allow only the range
    // 1 to 2 here.
    QCOMPARE(EntryError(pileSect, 2, 0, "1.5"), QStringLiteral("Value must be an integer."));
    QCOMPARE(EntryError(pileSect, 2, 0, "3"), QStringLiteral("Entry must be between 1 and 2."));
    QCOMPARE(EntryError(pileSect, 2, 0, "0"), QStringLiteral("Entry must be between 1 and 2."));
    QCOMPARE(pileSect.Cell(2, 0).GetText(), std::string("2"));
}

void TableTest::soilTypeChangeReplacesParameters()
{
    TGridTable& soil = Table("NewSoil");
    soil.SetRowCount(2);
    QCOMPARE(soil.Cell(2, 0).GetTable().Caption, std::string("Clay"));  // first choice: soft clay
    // Typing choice 4 into row 1 replaces that row's parameter table with a Sand table of 4
    // columns and 2 rows.
    soil.Column(0).SetText(1, "4");
    TGridTable& sand = soil.Cell(2, 1).GetTable();
    QCOMPARE(sand.Caption, std::string("Sand"));
    QCOMPARE(sand.ColumnCount(), 4);
    QCOMPARE(sand.RowCount(), 2);
    // ParentRow counts from 1, so row index 1 gives 2; the owner's units are copied.
    QCOMPARE(sand.ParentRow(), 2);
    QCOMPARE(sand.Units(), soil.Units());
    sand.Column(0).SetText(0, "120");
    // Typing into a sub-table marks its owner as modified.
    QVERIFY(soil.IsModified());

    soil.Column(0).SetText(1, "5");  // "Silt (c-phi soil)"
    TGridTable& silt = soil.Cell(2, 1).GetTable();
    QCOMPARE(silt.Caption, std::string("Silt"));
    // Choice 5 builds a fresh Silt table with 6 columns and every value zero; its window title is
    // the caption followed by the parent row.
    QCOMPARE(silt.ColumnCount(), 6);
    QCOMPARE(silt.RowCount(), 2);
    QCOMPARE(silt.ParentRow(), 2);
    for (int c = 0; c < silt.ColumnCount(); ++c)
        for (int r = 0; r < silt.RowCount(); ++r)
            QCOMPARE(static_cast<double>(silt.Cell(c, r).GetFloat()), 0.0);
    QCOMPARE(silt.Column(0).CaptionLine(0), std::string("Total Unit "));
    QCOMPARE(silt.WindowTitle(), std::string("Silt 2"));

    // Setting the same choice again keeps the table and its data.
    silt.Cell(0, 0).SetFloat(1);
    // SetInt with the same choice keeps the table and the 1 stored in it.
    soil.Cell(0, 1).SetInt(5);
    QCOMPARE(static_cast<double>(soil.Cell(2, 1).GetTable().Cell(0, 0).GetFloat()), 1.0);
    // A choice chosen through the drop-down list replaces it too.
    soil.Cell(0, 1).SetInt(6);
    QCOMPARE(soil.Cell(2, 1).GetTable().Caption, std::string("Strong Rock"));
}

void TableTest::parentRowsFollowInsertAndDelete()
{
    TGridTable& soil = Table("NewSoil");
    soil.SetRowCount(2);
    // Inserting a group at 0 renumbers the parent rows of all sub-tables to 1, 2 and 3.
    soil.InsertGroup(0);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(soil.Cell(2, row).GetTable().ParentRow(), row + 1);
    soil.Cell(0, 2).SetInt(4);
    // Deleting group 0 moves the Sand table up to index 1 and renumbers its parent row to 2.
    soil.DeleteGroup(0);
    QCOMPARE(soil.RowCount(), 2);
    QCOMPARE(soil.Cell(2, 1).GetTable().Caption, std::string("Sand"));
    QCOMPARE(soil.Cell(2, 1).GetTable().ParentRow(), 2);
    QCOMPARE(soil.Cell(2, 0).GetTable().ParentRow(), 1);
}

void TableTest::unitSwitch()
{
    TGridTable& pyMod = Table("PYMod");
    pyMod.SetRowCount(2);
    pyMod.Cell(0, 0).SetFloat(10);
    pyMod.Cell(0, 1).SetFloat(20);
    pyMod.Cell(1, 0).SetFloat(1.5);
    pyMod.Cell(2, 1).SetFloat(0.5);
    QCOMPARE(pyMod.Column(0).CaptionLine(0), std::string("Depth (ft)  "));
    QCOMPARE(pyMod.Column(1).CaptionLine(0), std::string("p-Multiplier"));

    int resized = 0;
    pyMod.OnResize = [&resized] { ++resized; };
    // The caption's unit label changes with the system, as "Depth (ft)  " becomes "Depth (m)  ".
    pyMod.SetUnits(UnitsSI);
    QCOMPARE(resized, 1);
    QCOMPARE(pyMod.Units(), UnitsSI);
    // A depth converts by 1/3.280839895 from feet to metres, while the multipliers in columns 1
    // and 2 are left alone.
    const long double toSI = 1 / 3.280839895L;
    QVERIFY(std::fabs(pyMod.Cell(0, 0).GetFloat() - 10 * toSI) < 1e-15L);
    QVERIFY(std::fabs(pyMod.Cell(0, 1).GetFloat() - 20 * toSI) < 1e-15L);
    QCOMPARE(static_cast<double>(pyMod.Cell(1, 0).GetFloat()), 1.5);
    QCOMPARE(static_cast<double>(pyMod.Cell(2, 1).GetFloat()), 0.5);
    QCOMPARE(pyMod.Column(0).CaptionLine(0), std::string("Depth (m)  "));

    pyMod.SetUnits(UnitsSI);  // no change: nothing converted, no resize
    QCOMPARE(resized, 1);
    pyMod.SetUnits(UnitsOther);
    // Going through UnitsOther converts nothing, so the values stay as SI numbers while the
    // caption shows feet again.
    pyMod.SetUnits(UnitsEnglish);  // through the other system nothing converts
    QVERIFY(std::fabs(pyMod.Cell(0, 0).GetFloat() - 10 * toSI) < 1e-15L);
    QCOMPARE(pyMod.Column(0).CaptionLine(0), std::string("Depth (ft)  "));
    pyMod.SetUnits(UnitsSI);
    // From here an SI round trip returns the same value within 1e-15.
    pyMod.SetUnits(UnitsEnglish);
    QVERIFY(std::fabs(pyMod.Cell(0, 0).GetFloat() - 10 * toSI) < 1e-15L);
}

void TableTest::unitSwitchReachesSubTables()
{
    TGridTable& soil = Table("NewSoil");
    soil.SetRowCount(1);
    soil.Cell(2, 0).GetTable().Cell(0, 0).SetFloat(120);  // pcf
    // SetUnits on all tables reaches the parameter tables held in the cells; 120 pcf becomes 120 /
    // UnitFactor("F/L2^3").
    tables_->SetUnits(UnitsSI);
    TGridTable& clay = soil.Cell(2, 0).GetTable();
    QCOMPARE(clay.Units(), UnitsSI);
    QVERIFY(std::fabs(clay.Cell(0, 0).GetFloat() - 120 / UnitFactor("F/L2^3")) < 1e-12L);
    QCOMPARE(clay.Column(0).CaptionLine(1), std::string("Weight, (kN/m^3)  "));
    // A new row's parameter table takes the owner's unit system.
    soil.AppendGroup();
    QCOMPARE(soil.Cell(2, 1).GetTable().Units(), UnitsSI);
}

void TableTest::modifiedMarkers()
{
    TGridTable& soil = Table("NewSoil");
    soil.SetRowCount(1);
    QVERIFY(!soil.IsModified());
    // Values set by the program leave the flag clear, while typed text sets it, including text
    // typed into a sub-table.
    soil.Cell(1, 0).SetFloat(3);  // set by the program, not typed
    QVERIFY(!soil.IsModified());
    soil.Cell(2, 0).GetTable().Column(1).SetText(0, "4");
    QVERIFY(soil.IsModified());
    // Clearing the owner also clears its sub-tables.
    soil.SetModified(false);
    QVERIFY(!soil.IsModified());
    QVERIFY(!soil.Cell(2, 0).GetTable().IsModified());
    soil.Column(1).SetText(0, "5");
    QVERIFY(soil.IsModified());
}

void TableTest::cellChangedCallback()
{
    TGridTable& boundCond = Table("BoundCond");
    boundCond.SetRowCount(2);
    QList<QPair<int, int>> changed;
    boundCond.OnCellChanged = [&changed](int column, int row) { changed.append({column, row}); };
    // One typed entry gives exactly one callback, with its column and row.
    boundCond.Column(4).SetText(1, "2");
    QCOMPARE(changed, (QList<QPair<int, int>>{{4, 1}}));
}

void TableTest::identifiers()
{
    TGridTable& pileSect = Table("PileSect");
    QCOMPARE(pileSect.Identifier(), 15);
    QCOMPARE(Table("SoilLayer").Identifier(), 0);
    // Grid and chart tables are numbered in separate registries, so both SoilLayer and Rows2 hold
    // identifier 0.
    QCOMPARE(Table("Rows2").Identifier(), 0);  // chart tables count on their own
    QCOMPARE(tables_->GridRegistry().FindIdentifier(0), &Table("SoilLayer"));
    QCOMPARE(tables_->ChartRegistry().FindIdentifier(0), &Table("Rows2"));

    // Constructing with the registry registers the table and gives it an identifier that
    // FindIdentifier resolves.
    TGridTable extra(tables_->GridRegistry());
    QVERIFY(tables_->GridRegistry().FindIdentifier(extra.Identifier()) == &extra);
    const int previous = extra.Identifier();
    // Taking an identifier that is in use swaps it: PileSect gets the extra table's previous one.
    extra.SetIdentifier(15);
    QCOMPARE(extra.Identifier(), 15);
    QCOMPARE(pileSect.Identifier(), previous);  // the holder took the previous one
    // A negative identifier is ignored.
    extra.SetIdentifier(-4);
    QCOMPARE(extra.Identifier(), 15);
    extra.SetIdentifier(previous);
    QCOMPARE(pileSect.Identifier(), 15);
}

void TableTest::chartSubTables()
{
    TGridTable& curves = Table("PYCurves2");
    curves.SetRowCount(2);
    // Column 1 of the external curve table holds chart tables with up to 17 points, a chart shown
    // and data read from a file.
    auto* curve = dynamic_cast<TGridTableChart*>(&curves.Cell(1, 1).GetTable());
    QVERIFY(curve);
    QCOMPARE(curve->Caption, std::string("External p-y Curve"));
    QCOMPARE(curve->RowCount(), 2);
    QCOMPARE(curve->MaxRows(), 17);
    QCOMPARE(curve->TopLeft, std::string("Point"));
    QVERIFY(curve->Graphics.ShowChart);
    QVERIFY(curve->GetDataFromFile);
    QCOMPARE(curve->WindowTitle(), std::string("External p-y Curve 2"));
    QCOMPARE(static_cast<double>(curves.Cell(2, 0).GetFloat()), 1.0);

    TGridTable& moments = Table("MEICurves2");
    moments.SetRowCount(1);
    QCOMPARE(moments.Cell(2, 0).GetTable().Caption, std::string("Moment and EI data"));  // not SoilLayer
    // A TDataChart copied from the cell still reaches the same sub-table and its captions.
    TDataChart cell = moments.Cell(2, 0);
    QCOMPARE(cell.GetTable().Column(1).CaptionLine(0), std::string("Flexural rigidity (lbs-in^2)  "));
}

void TableTest::topDepth()
{
    TGridTable table;
    table.AddColumn(FloatColumn(table, "Top", true));
    table.AddColumn(FloatColumn(table, "Bottom"));
    table.SetRowCount(1);
    table.Column(1).SetText(0, "5");
    table.AppendGroup();
    // Appending a group copies the last bottom, 5, into the new top.
    QCOMPARE(static_cast<double>(table.Cell(0, 1).GetFloat()), 5.0);  // the new top is the previous bottom
    table.Column(1).SetText(1, "9");
    table.AppendGroup();
    table.Column(0).SetText(1, "6");  // a top moves the previous bottom
    QCOMPARE(static_cast<double>(table.Cell(1, 0).GetFloat()), 6.0);
    table.Column(1).SetText(1, "8");  // a bottom moves the next top
    QCOMPARE(static_cast<double>(table.Cell(0, 2).GetFloat()), 8.0);
    table.Cell(0, 0).SetFloat(1);  // the first top has no previous row
    QCOMPARE(static_cast<double>(table.Cell(1, 0).GetFloat()), 6.0);
}

void TableTest::rowGroupsAndSharedCells()
{
    TGridTable table;
    // Rows come in groups of two, so each AppendGroup adds two rows.
    table.SetRowGroup(2);
    auto shared = std::make_unique<TIntColumn>(table);
    shared->GroupShared = true;
    shared->Max = 100;
    table.AddColumn(std::move(shared));
    table.AddColumn(FloatColumn(table, "Value"));
    table.AppendGroup();
    table.AppendGroup();
    QCOMPARE(table.RowCount(), 4);
    // A group-shared column spreads a typed value to both rows of its group (rows 2 and 3) but not
    // to row 1.
    table.Column(0).SetText(3, "7");
    QCOMPARE(table.Cell(0, 2).GetInt(), 7);
    QCOMPARE(table.Cell(0, 3).GetInt(), 7);
    QCOMPARE(table.Cell(0, 1).GetInt(), 0);
    table.Column(1).SetText(3, "2");
    // A column that is not shared changes only the typed row.
    QCOMPARE(static_cast<double>(table.Cell(1, 2).GetFloat()), 0.0);
    // Insertion happens before the group holding row 3, so its shared 7 moves to rows 4 and 5.
    table.InsertGroup(3);  // before the group of row 3
    QCOMPARE(table.RowCount(), 6);
    QCOMPARE(table.Cell(0, 4).GetInt(), 7);
    // Deleting the group of row 1 removes rows 0 and 1, so the 7 moves back to rows 2 and 3.
    table.DeleteGroup(1);
    QCOMPARE(table.RowCount(), 4);
    QCOMPARE(table.Cell(0, 2).GetInt(), 7);
}

void TableTest::wrongAccess()
{
    TGridTable& pileSect = Table("PileSect");
    pileSect.SetRowCount(1);
    const auto message = [](auto&& action) {
        try {
            action();
        } catch (const ETableError& error) {
            return QString::fromStdString(error.what());
        }
        return QString();
    };
    // Reading or writing a cell through the wrong type throws ETableError with "Data of wrong
    // type".
    QCOMPARE(message([&] { pileSect.Cell(0, 0).GetFloat(); }), QStringLiteral("Data of wrong type"));
    QCOMPARE(message([&] { pileSect.Cell(3, 0).SetInt(1); }), QStringLiteral("Data of wrong type"));
    QCOMPARE(message([&] { pileSect.Cell(3, 0).GetTable(); }), QStringLiteral("Data of wrong type"));
    // PileSect has 4 visible columns, so index 4 is out of bounds; row 1 does not exist in a
    // one-row table.
    QCOMPARE(message([&] { pileSect.VisibleColumn(4); }), QStringLiteral("Index out of bounds"));
    QCOMPARE(message([&] { pileSect.Cell(0, 1); }), QStringLiteral("List index out of bounds (1)"));
    QCOMPARE(message([&] { pileSect.SetMinRows(0); }), QStringLiteral("Value must be greater than 0"));
    QCOMPARE(pileSect.MinRows(), 1);
    pileSect.SetLoading(true);
    // While loading, a bad minimum throws nothing, yet MinRows stays 1.
    pileSect.SetMinRows(-2);
    pileSect.SetLoading(false);
    QCOMPARE(pileSect.MinRows(), 1);
    QCOMPARE(pileSect.VisibleColumnCount(), 4);
}

void TableTest::selfTemplateIsRefused()
{
    // A table that would hold copies of itself gets no sub-table.
    TGridTable table;
    auto column = std::make_unique<TTableColumn>(table);
    // The template names the table's own identifier, so the column holds no object.
    column->Templates.Add({TGridTableList::Kind::Identifier, table.Identifier()});
    table.AddColumn(std::move(column));
    table.SetRowCount(1);
    QVERIFY(table.Cell(0, 0).Column().GetObject(0) == nullptr);

    TGridTable outer(table.Registry());
    auto outerColumn = std::make_unique<TTableColumn>(outer);
    outerColumn->Templates.Add({TGridTableList::Kind::Identifier, table.Identifier()});
    outer.AddColumn(std::move(outerColumn));
    table.SetRowCount(0);
    // A copy of that table made for another table gets one row, and its own column again holds no
    // object.
    outer.SetRowCount(1);
    TGridTable& copy = outer.Cell(0, 0).GetTable();
    QCOMPARE(copy.RowCount(), 1);
    QVERIFY(copy.Column(0).GetObject(0) == nullptr);
}

void TableTest::closeWindowReachesSubTables()
{
    TGridTable& soil = Table("NewSoil");
    soil.SetRowCount(1);
    test::StubWindow ownWindow(soil);
    test::StubWindow subWindow(soil.Cell(2, 0).GetTable());
    // CloseWindow closes the owner's window and each sub-table's window once.
    soil.CloseWindow();
    QCOMPARE(ownWindow.closed, 1);
    QCOMPARE(subWindow.closed, 1);
    QVERIFY(!soil.HasWindow());
}

void TableTest::namedTables()
{
    // Each accessor reaches the table of its historical name, and each
    // column enumeration ends at that table's last column, with the caption
    // its name stands for.
    struct Case {
        TGridTable& table;
        const char* name;
        int lastColumn;
        const char* lastCaption;
    };
    // Each case pairs an accessor with its resource name, the enum value of its last column and
    // that column's first caption line, where trailing spaces count.
    const TInputTables& t = *tables_;
    const Case cases[] = {
        {t.Stiffness(), "PileSect", static_cast<int>(StiffnessColumn::EI), "Flexural Stiffness (EI)"},
        {t.Restraints(), "SoilLayer", static_cast<int>(RestraintColumn::Slope), "Slope"},
        {t.ConcentratedLoads(), "BoundCond", static_cast<int>(ConcentratedLoadColumn::AxialLoad), "Axial Load"},
        {t.Springs(), "SoilStrength", static_cast<int>(SpringColumn::RotationalStiffness), "Rotational Spr."},
        {t.Tiebacks(), "TiebackTable1", static_cast<int>(TiebackColumn::Prestress), "Prestressing Force"},
        {t.PYModification(), "PYMod", static_cast<int>(PYModificationColumn::YMultiplier), "y-Multiplier"},
        {t.DistributedPressure(), "DistLoad", static_cast<int>(PressureColumn::Pressure), "Lateral distributed line load, "},
        {t.LongTermPressure(), "LongDist", static_cast<int>(PressureColumn::Pressure), "Lateral distributed line load,"},
        {t.Surcharges(), "SurchargeTable", static_cast<int>(SurchargeColumn::StripWidth), "Width of Strip Load, W"},
        {t.SoilLayers(), "NewSoil", static_cast<int>(SoilLayerColumn::Parameters), "Edit Soil"},
        {t.LongTermSoilLayers(), "LongSoil", static_cast<int>(SoilLayerColumn::Parameters), "Edit Soil"},
        {t.ExternalPYCurves(), "PYCurves2", static_cast<int>(ExternalPYColumn::YMultiplier), "Multiplier for y-value"},
        {t.MomentEICurves(), "MEICurves2", static_cast<int>(MomentEIColumn::Points), nullptr},
        {t.Table("PYCurve2"), "PYCurve2", static_cast<int>(PYPointColumn::Resistance), "Soil Resistance, p"},
        {t.Table("Rows2"), "Rows2", static_cast<int>(MomentEIPointColumn::EI), "Flexural rigidity"},
    };
    for (const Case& c : cases) {
        QCOMPARE(c.table.Name(), std::string(c.name));
        QCOMPARE(c.table.ColumnCount(), c.lastColumn + 1);
        if (c.lastCaption)
            QCOMPARE(c.table.Column(c.lastColumn).Captions.at(0), std::string(c.lastCaption));
    }
    // Column also accepts a column enum directly, without the cast used in the cases.
    QCOMPARE(t.Springs().Column(SpringColumn::FromNode).Captions.at(0), std::string("From Node No."));
    QCOMPARE(t.Stiffness().Column(StiffnessColumn::Interpolation).Type(), ColumnType::Enum);
}

QTEST_APPLESS_MAIN(TableTest)
#include "frontend_table_test.moc"
