/*
 * Checks that the column part of grid table definitions is read, rejected with exact error
 * messages, and written back unchanged, and that the tables built from the program's resource
 * match a fixed description. ReadError and ColText wrap ReadCol and WriteCol, so a test can
 * compare either the EReadError text or the written definition. Older float and sub-table column
 * forms are read into the current form. Every resource table must survive a write, reread and
 * rewrite with identical text. resourceTables walks ExpectedTables, comparing each table's
 * settings, chart parameters and columns type by type.
 */
#include "entry/Definition.h"
#include "entry/InputTables.h"
#include "entry/TableChart.h"

#include <QTest>

#include <array>
#include <memory>
#include <vector>

using namespace truvex;

namespace {

// One expected column; which fields are compared depends on type: defaultValue, min and max for
// Int, unit and defaultValue for Float, choices for Enum, and templates for Table, which are the
// identifiers the sub-table entries must resolve to. Fields a type does not use are left zero or
// empty.
struct ExpectedColumn {
    ColumnType type;
    std::vector<std::string> captions;
    std::string unit;
    double defaultValue;
    long long min;
    long long max;
    std::vector<std::string> choices;
    // One identifier per template entry, in entry order; NewSoil lists 18 three times because its
    // three clay choices all open TblClay1.
    std::vector<int> templates;
};

// One expected table, found by name in the loaded set; the graphics array and getDataFromFile are
// compared only when chart is true.
struct ExpectedTable {
    std::string name;
    bool chart;
    // Compared with Identifier(); not unique across the list, since SoilLayer and Rows2 both use
    // 0.
    int identifier;
    std::string caption;
    int minRows;
    int maxRows;
    // Compared with the table's TopLeft string; empty for most tables.
    std::string topLeft;
    std::vector<ExpectedColumn> columns;
    std::string comments;
    bool getDataFromFile;
    std::array<int, 6> graphics;  // ShowChart, DrawInPaintBox, four integers
};

// Every input table of the main window as the program must present it.
const std::vector<ExpectedTable> ExpectedTables = {
    {"PileSect", false, 15, "Wall Stiffness", 1, 10, "Section",
        {
            {ColumnType::Int, {"From Node No. (Start)"}, "", 0, 0, 2147483600, {}, {}},
            {ColumnType::Int, {"To Node No. (End)"}, "", 1, 0, 2147483647, {}, {}},
            {ColumnType::Enum, {"Constant or Interpolate?                                  "}, "", 0, 0, 0, {"Use Constant Value for all Nodes on this Line", "Linear Interpolate to End Node of Next Line"}, {}},
            {ColumnType::Float, {"Flexural Stiffness (EI)"}, "F-L^2", 0.0, 0, 0, {}, {}},
        },
        "The nodal number at the top of the wall is set to be 0.\rValues of Flexural Stiffness (EI) must be specified for all nodes of the wall.\rLinear interpolation (when selected) is performed from START node of previous line to END node of the following line.",
        false, {false, false, 0, 0, 0, 0}},
    {"SoilLayer", false, 0, "Specify Deflection and Slope on Wall", 1, 10, "No",
        {
            {ColumnType::Enum, {"Case                                           "}, "", 0, 0, 0, {"Specify Deflection", "Specify Slope"}, {}},
            {ColumnType::Int, {"Nodal No."}, "", 0, 0, 2147483600, {}, {}},
            {ColumnType::Float, {"Deflection"}, "L", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Slope"}, "", 0.0, 0, 0, {}, {}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"BoundCond", false, 123, "Concentrated Loads on Wall", 1, 20, "",
        {
            {ColumnType::Enum, {"Constant or Interpolate?                                  "}, "", 0, 0, 0, {"Use Constant Values for all Nodes on this Line", "Linear Interpolate to End Node of Next Line"}, {}},
            {ColumnType::Int, {"From Node No.", "(Start)"}, "", 0, 0, 2147483600, {}, {}},
            {ColumnType::Int, {"To Node No.", "(End)"}, "", 1, 0, 2147483647, {}, {}},
            {ColumnType::Float, {"Lateral Load"}, "F", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Moment"}, "F-L", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Axial Load"}, "F", 0.0, 0, 0, {}, {}},
        },
        "The concentrated loads are applied at nodal points only (including the specified START and END nodes).\rLinear interpolation (when selected) is performed from START node of previous line to END node of the following line.",
        false, {false, false, 0, 0, 0, 0}},
    {"SoilStrength", false, 4, "Lateral Spring and Rotation Spring", 1, 20, "Point",
        {
            {ColumnType::Enum, {"Constant or Interpolate?                                      "}, "", 0, 0, 0, {"Use Constant Values for all Nodes on this Line  ", "Linear Interpolate to End Node of Next Line"}, {}},
            {ColumnType::Int, {"From Node No.", "     (Start)"}, "", 0, 0, 2147483647, {}, {}},
            {ColumnType::Int, {"To Node No.", "   (End)"}, "", 0, -2147483648, 2147483647, {}, {}},
            {ColumnType::Float, {"Lateral Spring", "Stiffness"}, "F/L", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Rotational Spr.", "Stiff."}, "F-L/RAD.", 0.0, 0, 0, {}, {}},
        },
        "The spring stiffnesses are applied at nodal points only (including the specified START and END nodes).\rLinear interpolation (when selected) is performed from START node of previous line to END node of the following line.",
        false, {false, false, 0, 0, 0, 0}},
    {"TiebackTable1", false, 77, "Tieback (ground anchor) Table", 1, 20, "",
        {
            {ColumnType::Float, {"Depth from top", "of wall,"}, "L2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Cross sectional area", "of steel rod,"}, "L1^2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Elastic modulus", "of steel,"}, "F/L^2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Unbonded anchor", "length,"}, "L2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Angle from", "horizontal,"}, "DEG.", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Anchor spacing", "in each row,"}, "L2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Prestressing Force"}, "F", 0.0, 0, 0, {}, {}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"PYMod", false, 16, "p-y Modification Factors", 2, 30, "",
        {
            {ColumnType::Float, {"Depth"}, "L2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"p-Multiplier"}, "", 1.0, 0, 0, {}, {}},
            {ColumnType::Float, {"y-Multiplier"}, "", 1.0, 0, 0, {}, {}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"DistLoad", false, 22, "Distributed Loads", 2, 100, "",
        {
            {ColumnType::Float, {"Depth measured from the top of the wall,"}, "L2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Lateral distributed line load, "}, "F/L2", 0.0, 0, 0, {}, {}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"LongDist", false, 104, "Distributed Load (Long-Term)", 1, 0, "",
        {
            {ColumnType::Float, {"Depth measured from the top of the wall,"}, "L2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Lateral distributed line load,"}, "F/L2", 0.0, 0, 0, {}, {}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"SurchargeTable", false, 23, "Surcharge Loads", 1, 20, "",
        {
            {ColumnType::Enum, {"Load Types"}, "", 0, 0, 0, {"Point Load", "Line Load", "Strip Load"}, {}},
            {ColumnType::Float, {"Load Magnitude"}, "SEE NOTES", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Distance, X"}, "L1", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Width of Strip Load, W"}, "L1", 0.0, 0, 0, {}, {}},
        },
        "The unit for point load is lbs or kN \rThe unit for line load is lbs/in. or kN/m \rThe unit for strip load is lbs/in^2 or kN/m^2 \rFor strip load, Distance X goes from the wall to the middle of the strip width",
        false, {false, false, 0, 0, 0, 0}},
    {"NewSoil", false, 19, "Soil Layers", 1, 10, "",
        {
            {ColumnType::Enum, {"Soil ", "Type"}, "", 0, 0, 0, {"Soft Clay", "Stiff Clay with Free Water", "Stiff Clay w/o Free Water", "Sand", "Silt (c-phi soil)", "Strong Rock", "Weak Rock"}, {}},
            {ColumnType::Float, {"Depth at Bottom", "of the Layer,"}, "L2", 0.0, 0, 0, {}, {}},
            {ColumnType::Table, {"Edit Soil", "Parameters"}, "", 0, 0, 0, {}, {18, 18, 18, 17, 29, 30, 31}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"LongSoil", false, 44, "Soil Layers (Long-Term)", 1, 10, "",
        {
            {ColumnType::Enum, {"Soil", "Type"}, "", 0, 0, 0, {"Soft Clay", "Stiff Clay with Free water", "Stiff Clay w/o Free Water", "Sand", "Silt (c-phi soil)", "Strong Rock", "Weak Rock"}, {}},
            {ColumnType::Float, {"Depth at Bottom", "of the Layer,"}, "L2", 0.0, 0, 0, {}, {}},
            {ColumnType::Table, {"Edit Soil", "Parameters"}, "", 0, 0, 0, {}, {18, 18, 18, 17, 29, 30, 31}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"TblClay1", false, 18, "Clay", 2, 2, "",
        {
            {ColumnType::Float, {"Total Unit", "Weight,"}, "F/L2^3", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Cohesive", "Strength,"}, "F/L2^2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"E50"}, "", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"k(py)"}, "F/L^3", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Optional Earth", "Pressure Coefficient"}, "", 0.0, 0, 0, {}, {}},
        },
        "The user may optionally enter an earth pressure coefficient for generating \rlateral earth pressure that is equal to the vertical soil pressure multiplied \rby this user-specified coefficient. If the user does not intend to use this option, \rplease leave the optional earth pressure coefficient as zero and the program will \ruse the active earth pressure coefficient calculated internally.",
        false, {false, false, 0, 0, 0, 0}},
    {"TblSand1", false, 17, "Sand", 2, 2, "",
        {
            {ColumnType::Float, {"Total Unit", "Weight,"}, "F/L2^3", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Friction", "Angle, deg."}, "", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"k(py)"}, "F/L^3", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Optional Earth", "Pressure Coefficient"}, "", 0.0, 0, 0, {}, {}},
        },
        "The user may optionally enter an earth pressure coefficient for generating \rlateral earth pressure that is equal to the vertical soil pressure multiplied \rby this user-specified coefficient. If the user does not intend to use this option, \rplease leave the optional earth pressure coefficient as zero and the program will \ruse the active earth pressure coefficient calculated internally.",
        false, {false, false, 0, 0, 0, 0}},
    {"TblSilt1", false, 29, "Silt", 2, 2, "",
        {
            {ColumnType::Float, {"Total Unit ", "Weight,"}, "F/L2^3", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Friction", "Angle, deg."}, "", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Cohesive", "Strength,"}, "F/L2^2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"E50"}, "", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"K(py)"}, "F/L^3", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Optional Earth", "Pressure Coefficient"}, "", 0.0, 0, 0, {}, {}},
        },
        "The user may optionally enter an earth pressure coefficient for generating \rlateral earth pressure that is equal to the vertical soil pressure multiplied \rby this user-specified coefficient. If the user does not intend to use this option, \rplease leave the optional earth pressure coefficient as zero and the program will \ruse the active earth pressure coefficient calculated internally.",
        false, {false, false, 0, 0, 0, 0}},
    {"TblRock1", false, 30, "Strong Rock", 2, 2, "",
        {
            {ColumnType::Float, {"Total Unit", "Weight,"}, "F/L2^3", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Uniaxial Compressive", "Strength,"}, "F/L^2", 0.0, 0, 0, {}, {}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"TblRock2", false, 31, "Weak Rock", 2, 2, "",
        {
            {ColumnType::Float, {"Total Unit", "Weight,"}, "F/L2^3", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Uniaxial Compressive", "Strength,"}, "F/L^2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"krm *"}, "", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Elastic", "Modulus,"}, "F/L^2", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"RQD", "%"}, "", 0.0, 0, 0, {}, {}},
        },
        "* krm is a strain constant that seve to establish the overall stiffness of the curves",
        false, {false, false, 0, 0, 0, 0}},
    {"PYCurves2", true, 37, "Sets of Ext. p-y Curves", 2, 30, "",
        {
            {ColumnType::Int, {"Node # "}, "", 0, -2147483648, 2147483647, {}, {}},
            {ColumnType::Table, {"Curve Sets"}, "", 0, 0, 0, {}, {38}},
            {ColumnType::Float, {"Multiplier for p-value"}, "", 1.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Multiplier for y-value"}, "", 1.0, 0, 0, {}, {}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"PYCurve2", true, 38, "External p-y Curve", 2, 17, "Point",
        {
            {ColumnType::Float, {"Lateral Deflection, y (*)"}, "L", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Soil Resistance, p"}, "F/L", 0.0, 0, 0, {}, {}},
        },
        "* Use negative (-) values for deflections to the left (to backfill)\r     and positive (+) to the right (to excavation).\rLateral movement (y) should start from negative deflection\r     (towards backfill) and gradually increase to positive\r     deflection (towards excavation) for the range of the response.\rPositive soil resistance (p) should correspond to the negative\r     soil movement (-y) and negative soil resistance (-p) should\r     correspond to the positive soil movement (y).",
        true, {true, false, 0, 1, 0, 0}},
    {"MEICurves2", true, 36, "Nonlinear Moment vs EI Curves", 1, 20, "Section",
        {
            {ColumnType::Int, {"From Node No. (Start)"}, "", 0, 0, 1000, {}, {}},
            {ColumnType::Int, {"To Node No. (End)"}, "", 0, 0, 1000, {}, {}},
            {ColumnType::Table, {}, "", 0, 0, 0, {}, {0}},
        },
        "",
        false, {false, false, 0, 0, 0, 0}},
    {"Rows2", true, 0, "Moment and EI data", 1, 100, "Point",
        {
            {ColumnType::Float, {"Bending moment"}, "F-L", 0.0, 0, 0, {}, {}},
            {ColumnType::Float, {"Flexural rigidity"}, "F-L^2", 0.0, 0, 0, {}, {}},
        },
        "",
        true, {true, false, 0, 1, 0, 0}}
};

// Reads the column part of a definition into the given table and returns the EReadError text, or
// an empty string when reading succeeds. Other exception types are not caught and reach the test.
// The table keeps whatever was read, so later checks can inspect its columns.
QString ReadError(TGridTable& table, const char* definition)
{
    TDefinitionReader reader(definition);
    try {
        table.ReadCol(reader);
    } catch (const EReadError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// Writes the table's column part as definition text; the round-trip test compares two such texts
// to detect any field lost on either side.
std::string ColText(const TGridTable& table)
{
    TDefinitionWriter writer;
    table.WriteCol(writer);
    return writer.Text();
}

}  // namespace

// Each test builds its own tables or reader, so no per-test setup or cleanup slots are needed.
class DefinitionTest : public QObject {
    Q_OBJECT

private slots:
    void faultyColumns_data();
    void faultyColumns();
    void faultyGraphicParameters();
    void faultyTableObjects_data();
    void faultyTableObjects();
    void readerValues();
    void olderFloatDefinition();
    void olderSubTableDefinition();
    void definitionsRoundTrip();
    void resourceTables();
};

void DefinitionTest::faultyColumns_data()
{
    // Each row holds column-part text and the exact error it must raise. As the rows show, the
    // text starts with a column count, and each column gives a type number, a parenthesised
    // caption list, two flags, and then values that depend on its type.
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("message");
    QTest::newRow("count missing") << "'x'" << "Error reading column count";
    QTest::newRow("count negative") << "-1" << "Error reading column count";
    // A type number with no column class, a missing type, and a column cut off before its type all
    // give this one message, without a column index.
    QTest::newRow("unknown type") << "1 7 ('a') True False" << "Error Column Class not defined";
    QTest::newRow("type missing") << "1 ('a') True False" << "Error Column Class not defined";
    // Errors inside a column name its zero-based index: here the second column, index 1, has 0
    // where its second flag should be.
    QTest::newRow("bad boolean in second column")
        << "2 1 ('a') True False 0 0 5  1 ('b') True 0 0 0 5"
        << "Error occured when creating column 1: Boolean expected";
    QTest::newRow("bad real default")
        << "1 2 ('a') True False False 'FLOATCOLUMN2' 'L' x"
        << "Error occured when creating column 0: Real expected";
    QTest::newRow("captions not a list")
        << "1 4 'a' True False 'text' 1.0" << "Error occured when creating column 0: '(' expected";
    // An unknown quoted marker before the template list is reported with the marker's text.
    QTest::newRow("bad sub-table marker")
        << "1 3 ('a') True False 'FLEX' (1)" << "Error occured when creating column 0: Unknown sub-table definition FLEX";
    // The count says two columns but the text ends after the first one.
    QTest::newRow("ends early") << "2 1 ('a') True False 0 0 5" << "Error Column Class not defined";
}

void DefinitionTest::faultyColumns()
{
    QFETCH(QString, definition);
    QFETCH(QString, message);
    TGridTable table;
    // Latin-1 conversion gives the char pointer ReadError takes; every definition in the rows is
    // plain ASCII.
    QCOMPARE(ReadError(table, definition.toLatin1().constData()), message);
}

void DefinitionTest::faultyGraphicParameters()
{
    TGridTableChart chart;
    // After its columns, a chart reads two flags and four integers; this text stops after two of
    // the integers.
    QCOMPARE(ReadError(chart, "1 1 ('a') True False 0 0 5  True False 0 1"),
             QStringLiteral("Error reading graphic parameters"));
    // With all four integers present the read succeeds, and the values land in Graphics, where
    // ShowChart is true and the second integer is 1.
    QCOMPARE(ReadError(chart, "1 1 ('a') True False 0 0 5  True False 0 1 0 0"), QString());
    QVERIFY(chart.Graphics.ShowChart);
    QCOMPARE(chart.Graphics.Values[1], 1);
}

void DefinitionTest::faultyTableObjects_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("message");
    // A whole table object is written as "object Name: Class", then property lines, closed by
    // "end". Each row breaks one part: an unknown property, an unknown class, faulty Col contents,
    // a missing end, or a string cut by a line break. Faulty Col contents raise the column-count
    // message, so the braces after Col hold the same column text that ReadCol reads.
    QTest::newRow("unknown property") << "object T: TGridTable\n Colour = 1\nend" << "Property Colour does not exist";
    QTest::newRow("unknown class") << "object T: TGrid\nend" << "Class TGrid not found";
    QTest::newRow("faulty columns") << "object T: TGridTable\n Col = { x }\nend" << "Error reading column count";
    QTest::newRow("missing end") << "object T: TGridTable\n Caption = 'a'" << "'end' expected for T";
    QTest::newRow("unterminated string") << "object T: TGridTable\n Caption = 'a\nend" << "Unterminated string";
}

void DefinitionTest::faultyTableObjects()
{
    QFETCH(QString, definition);
    QFETCH(QString, message);
    const std::string text = definition.toStdString();
    try {
        // Constructing TInputTables from text parses it at once, so a faulty definition must throw
        // here; reaching QFAIL means no error was raised.
        TInputTables tables(text);
        QFAIL("no error");
    } catch (const EReadError& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
}

void DefinitionTest::readerValues()
{
    // A string may join quoted parts, #13 character codes and + concatenation, with a doubled
    // quote standing for one quote, so the first read gives "it's", a carriage return, then "xy".
    // A // comment is skipped up to the end of its line.
    TDefinitionReader reader("'it''s'#13'x' + 'y' -12 2.5E-3 True // comment\n (1 -1)");
    QCOMPARE(reader.ReadString(), std::string("it's\rxy"));
    QCOMPARE(reader.ReadInteger(), -12);
    QCOMPARE(static_cast<double>(reader.ReadFloat()), 0.0025);
    QVERIFY(reader.ReadBoolean());
    // Integer lists are parenthesised and space-separated; AtEnd holds once every value has been
    // consumed.
    QCOMPARE(reader.ReadIntegerList(), (std::vector<int>{1, -1}));
    QVERIFY(reader.AtEnd());

    // The writer must quote and encode the apostrophe and carriage return so the reader recovers
    // the exact string, and the real 2 must read back as 2.
    TDefinitionWriter writer;
    writer.WriteString("it's\rx");
    writer.WriteFloat(2);
    TDefinitionReader back(writer.Text());
    QCOMPARE(back.ReadString(), std::string("it's\rx"));
    QCOMPARE(static_cast<double>(back.ReadFloat()), 2.0);
}

void DefinitionTest::olderFloatDefinition()
{
    // The unit code in place of the marker, and no default.
    TGridTable table;
    // The third flag is followed directly by 'L2' rather than a FLOATCOLUMN2 marker; the reader
    // takes it as the unit code and uses 0 as the default.
    QCOMPARE(ReadError(table, "1 2 ('Depth') True False False 'L2'"), QString());
    const auto& column = dynamic_cast<const TFloatColumn&>(table.Column(0));
    QCOMPARE(column.UnitCode, std::string("L2"));
    QCOMPARE(static_cast<double>(column.Default), 0.0);
}

void DefinitionTest::olderSubTableDefinition()
{
    // After a choice column, choice i uses the table with identifier i.
    TGridTable byChoice;
    // The number 9 after the sub-table column does not appear as a template value; instead the
    // list has one identifier entry per choice, with values 1 to 3 for choices 0 to 2.
    QCOMPARE(ReadError(byChoice, "2 0 ('Type') True False ('a' 'b' 'c') 3 ('Edit') True False 9"), QString());
    const auto& templates = dynamic_cast<const TTableColumn&>(byChoice.Column(1)).Templates;
    QCOMPARE(templates.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(templates.At(i).kind == TGridTableList::Kind::Identifier);
        QCOMPARE(templates.At(i).value, i + 1);
    }
    // Without a first choice column, or hard-wired, the number is a registry position.
    TGridTable first;
    // With no choice column before it, the old number 0 becomes a single position entry.
    QCOMPARE(ReadError(first, "1 3 ('Edit') True False 0"), QString());
    const auto& single = dynamic_cast<const TTableColumn&>(first.Column(0)).Templates;
    QCOMPARE(single.Count(), 1);
    QVERIFY(single.At(0).kind == TGridTableList::Kind::Position);
    QCOMPARE(single.Resolve(0, first.Registry()), &first);  // a table made on its own is its family's first

    TGridTable hardwired;
    // HardwiredButton is set before reading, so the list still has one entry per choice, but the
    // checked entry holds position 4 rather than an identifier.
    hardwired.HardwiredButton = true;
    QCOMPARE(ReadError(hardwired, "2 0 ('Type') True False ('a' 'b') 3 ('Edit') True False 4"), QString());
    const auto& wired = dynamic_cast<const TTableColumn&>(hardwired.Column(1)).Templates;
    QCOMPARE(wired.Count(), 2);
    QVERIFY(wired.At(1).kind == TGridTableList::Kind::Position);
    QCOMPARE(wired.At(1).value, 4);

    // The template list follows the choices: missing ones empty, surplus dropped.
    TGridTable matched;
    // The FLEXCOLUMN2 form gives an explicit list: four values against three choices leave three
    // entries.
    QCOMPARE(ReadError(matched, "2 0 ('Type') True False ('a' 'b' 'c') 3 ('Edit') True False 'FLEXCOLUMN2' (5 6 7 8)"), QString());
    QCOMPARE(dynamic_cast<const TTableColumn&>(matched.Column(1)).Templates.Count(), 3);
    TGridTable padded;
    QCOMPARE(ReadError(padded, "2 0 ('Type') True False ('a' 'b' 'c') 3 ('Edit') True False 'FLEXCOLUMN2' (5)"), QString());
    const auto& padding = dynamic_cast<const TTableColumn&>(padded.Column(1)).Templates;
    QCOMPARE(padding.Count(), 3);
    // One value against three choices leaves the missing entries as Kind::None.
    QVERIFY(padding.At(2).kind == TGridTableList::Kind::None);
}

void DefinitionTest::definitionsRoundTrip()
{
    // Every table built from the resource is written, reread into a fresh table of the same class,
    // and must consume all of the text and write it out identically.
    const auto tables = TInputTables::FromResource();
    for (const auto& table : tables->Tables()) {
        const std::string written = ColText(*table);
        std::unique_ptr<TGridTable> copy;
        // The copy must be a chart when the original is one, because chart text carries graphic
        // parameters after the columns that only the chart reader takes.
        if (dynamic_cast<const TGridTableChart*>(table.get()))
            copy = std::make_unique<TGridTableChart>();
        else
            copy = std::make_unique<TGridTable>();
        TDefinitionReader reader(written);
        copy->ReadCol(reader);
        // AtEnd catches text the copy wrote but did not read back; the text comparison then
        // catches any value read differently.
        QVERIFY(reader.AtEnd());
        QCOMPARE(ColText(*copy), written);
    }
}

void DefinitionTest::resourceTables()
{
    const auto tables = TInputTables::FromResource();
    // The resource must hold exactly the listed tables, no more; each listed table is then looked
    // up by name.
    QCOMPARE(tables->Tables().size(), ExpectedTables.size());
    for (const ExpectedTable& expected : ExpectedTables) {
        const TGridTable& table = tables->Table(expected.name);
        // Names the table in any failure message; the column loop adds the column index to it.
        const QByteArray where = QByteArray::fromStdString(expected.name);
        QVERIFY2(table.Identifier() == expected.identifier, where);
        QVERIFY2(table.Caption == expected.caption, where);
        QVERIFY2(table.MinRows() == expected.minRows, where);
        QVERIFY2(table.MaxRows() == expected.maxRows, where);
        QVERIFY2(table.TopLeft == expected.topLeft, where);
        QVERIFY2(table.Comments == expected.comments, where);
        // Every resource table must use row group 1, and charts must have no OK and Cancel
        // buttons.
        QVERIFY2(table.RowGroup() == 1, where);
        const auto* chart = dynamic_cast<const TGridTableChart*>(&table);
        QVERIFY2((chart != nullptr) == expected.chart, where);
        if (chart) {
            QVERIFY2(chart->GetDataFromFile == expected.getDataFromFile, where);
            QVERIFY2(!chart->OKCancelButtons, where);
            // The two flags become 0 or 1 in an int array, so all six chart values compare against
            // the expected array in one step.
            const std::array<int, 6> graphics{chart->Graphics.ShowChart, chart->Graphics.DrawInPaintBox,
                                              chart->Graphics.Values[0], chart->Graphics.Values[1],
                                              chart->Graphics.Values[2], chart->Graphics.Values[3]};
            QVERIFY2(graphics == expected.graphics, where);
        }
        // Column count is checked before the loop, so indexing expected.columns by c stays in
        // range.
        QVERIFY2(table.ColumnCount() == static_cast<int>(expected.columns.size()), where);
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const ExpectedColumn& column = expected.columns[static_cast<std::size_t>(c)];
            const QByteArray at = where + " column " + QByteArray::number(c);
            const TColumn& actual = table.Column(c);
            QVERIFY2(actual.Type() == column.type, at);
            QVERIFY2(actual.Captions == column.captions, at);
            // Every column must be visible and not group-shared.
            QVERIFY2(actual.Visible && !actual.GroupShared, at);
            switch (column.type) {
            case ColumnType::Enum:
                QVERIFY2(dynamic_cast<const TEnumColumn&>(actual).Choices == column.choices, at);
                break;
            case ColumnType::Int: {
                const auto& integer = dynamic_cast<const TIntColumn&>(actual);
                // The integer default is compared as a double against the expected value, along
                // with both limits.
                QVERIFY2(integer.Default == column.defaultValue && integer.Min == column.min && integer.Max == column.max, at);
                break;
            }
            case ColumnType::Float: {
                const auto& real = dynamic_cast<const TFloatColumn&>(actual);
                // Float columns must also have TopDepth off.
                QVERIFY2(real.UnitCode == column.unit && real.Default == column.defaultValue && !real.TopDepth, at);
                break;
            }
            case ColumnType::Table: {
                const auto& sub = dynamic_cast<const TTableColumn&>(actual);
                QVERIFY2(sub.Templates.Count() == static_cast<int>(column.templates.size()), at);
                for (int i = 0; i < sub.Templates.Count(); ++i) {
                    // Each template entry is resolved through the table's registry, and must reach
                    // a table with the expected identifier; a null result fails before its
                    // identifier is read.
                    const TGridTable* found = sub.Templates.Resolve(i, table.Registry());
                    QVERIFY2(found && found->Identifier() == column.templates[static_cast<std::size_t>(i)], at);
                }
                break;
            }
            // No resource table may contain a string column, so reaching this case fails the test.
            case ColumnType::String: QFAIL(at); break;
            }
        }
    }
    // The help pictures.
    QCOMPARE(tables->Table("DistLoad").HelpPicture, tables->Table("LongDist").HelpPicture);
    // SoilStrength must have a help picture, while PileSect must have none.
    QVERIFY(!tables->Table("SoilStrength").HelpPicture.empty());
    QVERIFY(tables->Table("PileSect").HelpPicture.empty());
}

// QTEST_APPLESS_MAIN runs without a QApplication, since these tests create no widgets.
QTEST_APPLESS_MAIN(DefinitionTest)
#include "frontend_definition_test.moc"
