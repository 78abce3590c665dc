// Writing the project file and stage files in the current layout.
#include "ProgramData.h"

#include "ProjectFormat.h"
#include "TextFile.h"
#include "entry/Units.h"
#include "util/MorString.h"

namespace truvex {

namespace {

using namespace format;

// Two overloads keep counts and codes printed as plain integers through std::to_string, while
// measured values go through FormatNumber.
std::string Num(long double value) { return FormatNumber(value); }
std::string Num(int value) { return std::to_string(value); }

// One case block of the current layout, written record by record after the
// control values were derived from the switches.
class TBlockWriter {
public:
    // The writer keeps references to the project, its tables and the output string, and only ever
    // appends to the string. ProjectText relies on this to put two blocks into one string. The
    // writer must not outlive any of the three.
    TBlockWriter(TProgramData& project, std::string& out) : p(project), t(project.Tables()), out(out) {}

    void Write(const std::string& title, bool longTerm)
    {
        // This must run first: WriteControl prints row counts and codes that it sets. Because it
        // empties switched-off tables in the project itself, writing a file also drops those rows
        // from the open project.
        DeriveControlValues();
        Line(title);
        WriteControl();
        WriteIncrements();
        WriteRestraints();
        WriteStiffness();
        WriteConcentratedLoads();
        WriteSprings();
        WriteTiebacks();
        // Its row count already went into the control line, and that count is zero when the switch
        // is off, because DeriveControlValues emptied the table.
        if (p.ApplyPYModification)
            WritePYModification();
        // Code 1 is what DerivedEarthPressureCode returns whenever UserEarthPressure is set, so
        // user pressures are written only then.
        if (p.EarthPressureCode == 1)
            WriteDistributedPressure(longTerm ? t.LongTermPressure() : t.DistributedPressure());
        if (p.SavesSoilRecords()) {
            WriteWallAndWater();
            WriteSurcharges();
            WriteSoilLayers(longTerm ? t.LongTermSoilLayers() : t.SoilLayers(), longTerm);
        }
        // The control line carries this table's row count, so an empty or switched-off table
        // writes no curve records and gives a count of zero.
        if (p.ApplyExternalPY && t.ExternalPYCurves().RowCount() > 0)
            WriteExternalCurves();
        if (p.ApplyMomentEI && p.MomentEICount > 0)
            WriteMomentEICurves();
    }

private:
    // Every record ends in CR LF, whatever the platform.
    void Line(const std::string& text)
    {
        out += text;
        out += "\r\n";
    }

    // The cells of a row joined by TABs, in the given column order.
    template <typename Named>
    std::string Row(const TGridTable& table, int row, std::initializer_list<Named> columns) const
    {
        // Columns are joined in the order of the list, not the table's own column order.
        std::string text;
        for (Named column : columns) {
            if (!text.empty())
                text += '\t';
            text += table.Cell(column, row).GetText();
        }
        return text;
    }

    // Setting the row count to zero is how a switched-off table gets a count of zero in the file.
    static void Empty(TGridTable& table) { table.SetRowCount(0); }

    // Switched-off tables are emptied and the control codes derived.
    void DeriveControlValues()
    {
        if (!p.ApplyConcentratedLoads)
            Empty(t.ConcentratedLoads());
        if (!p.ApplyRestraints)
            Empty(t.Restraints());
        if (!p.ApplyExternalPY)
            Empty(t.ExternalPYCurves());
        p.EarthPressureCode = p.DerivedEarthPressureCode();
        p.PYCurveCode = p.DerivedPYCurveCode();
        if (p.UserEarthPressure)
            p.EarthPressureGenerated = 0;
        // With the switch off these counts are zero even though the tables may still hold rows.
        // WriteTiebacks agrees, because it empties the table under the same switch.
        p.MomentEICount = p.ApplyMomentEI ? t.MomentEICurves().RowCount() : 0;
        p.TiebackCount = p.ApplyTiebacks ? t.Tiebacks().RowCount() : 0;
        if (!p.ApplyPYModification)
            Empty(t.PYModification());
    }

    void WriteControl()
    {
        // The separators between these fields differ, some spaces and some tabs, and are written
        // exactly as the layout expects. The counts are taken after DeriveControlValues has
        // emptied the switched-off tables.
        Line(Num(p.Units()) + " " + Num(t.Restraints().RowCount()) + "\t" + Num(t.Stiffness().RowCount()) + "\t" +
             Num(t.PYModification().RowCount()) + "\t" + Num(p.EarthPressureCode) + "\t" + Num(p.PYCurveCode) + " " +
             Num(t.ExternalPYCurves().RowCount()) + " " + Num(p.StageCount) + " " + Num(p.MomentEICount) + " " +
             Num(p.TiebackCount));
    }

    void WriteIncrements()
    {
        Line(Num(p.IncrementCount) + " " + Num(p.IncrementLength) + "\t" + Num(p.MaxDeflection) + "\t" +
             Num(p.ClosureTolerance) + "\t" + Num(p.FreeHeight) + "\t" + Num(p.ActiveWidth));
    }

    void WriteRestraints()
    {
        using enum RestraintColumn;
        const TGridTable& table = t.Restraints();
        for (int row = 0; row < table.RowCount(); ++row)
            Line(Row(table, row, {Case, Node, Deflection, Slope}));
    }

    void WriteStiffness()
    {
        using enum StiffnessColumn;
        const TGridTable& table = t.Stiffness();
        // The last section has nothing to interpolate to.
        if (table.RowCount() > 0)
            table.Cell(Interpolation, table.RowCount() - 1).SetInt(static_cast<int>(NodeRangeChoice::Constant));
        for (int row = 0; row < table.RowCount(); ++row)
            Line(Row(table, row, {FromNode, ToNode, Interpolation, EI}));
    }

    void WriteConcentratedLoads()
    {
        using enum ConcentratedLoadColumn;
        const TGridTable& table = t.ConcentratedLoads();
        // Unlike restraints and stiffness, whose counts are in the control line, concentrated
        // loads carry their own count record before the rows.
        Line(Num(table.RowCount()));
        for (int row = 0; row < table.RowCount(); ++row)
            Line(Row(table, row, {Interpolation, FromNode, ToNode, LateralLoad, Moment, AxialLoad}));
    }

    void WriteSprings()
    {
        using enum SpringColumn;
        TGridTable& table = t.Springs();
        // Springs are emptied here rather than in DeriveControlValues; the count record that
        // follows then reads 0.
        if (!p.ApplyLateralSprings)
            Empty(table);
        Line(Num(table.RowCount()));
        for (int row = 0; row < table.RowCount(); ++row)
            Line(Row(table, row, {FromNode, ToNode, Interpolation, LateralStiffness, RotationalStiffness}));
    }

    void WriteTiebacks()
    {
        using enum TiebackColumn;
        TGridTable& table = t.Tiebacks();
        if (!p.ApplyTiebacks)
            Empty(table);
        // Tiebacks write no count record here; the reader takes TiebackCount from the control
        // line.
        for (int row = 0; row < table.RowCount(); ++row) {
            std::string area = table.Cell(Area, row).GetText();
            // SI tables hold the area in square millimetres while the file wants square metres, so
            // the value is divided. All other tieback cells are copied as text.
            if (p.Units() == UnitsSI)
                area = Num(table.Cell(Area, row).GetFloat() / SquareMillimetresPerSquareMetre);
            Line(table.Cell(Depth, row).GetText() + "\t" + area + "\t" +
                 Row(table, row, {ElasticModulus, UnbondedLength, Angle, Spacing, Prestress}));
        }
    }

    // English tables hold depths in feet; the file in inches.
    template <typename Named>
    static std::string DepthText(const TGridTable& table, Named column, int row, bool english)
    {
        // For English tables, depths in feet are multiplied into inches, so 10 feet becomes 120.
        // Other tables pass their cell text unchanged.
        const TData cell = table.Cell(column, row);
        return english ? Num(cell.GetFloat() * FeetToInches) : cell.GetText();
    }

    void WritePYModification()
    {
        using enum PYModificationColumn;
        const TGridTable& table = t.PYModification();
        // The units are taken from the table itself here. Soil layers use the project's units
        // instead.
        const bool english = table.Units() == UnitsEnglish;
        for (int row = 0; row < table.RowCount(); ++row)
            Line(DepthText(table, Depth, row, english) + "\t" + Row(table, row, {PMultiplier, YMultiplier}));
    }

    void WriteDistributedPressure(const TGridTable& table)
    {
        using enum PressureColumn;
        const bool english = table.Units() == UnitsEnglish;
        Line(Num(table.RowCount()));
        for (int row = 0; row < table.RowCount(); ++row) {
            // For English tables the pressure is divided by FeetToInches while its depth is
            // multiplied by it. A row of 10 and 24 is written as 120 and 2.
            const std::string pressure =
                english ? Num(table.Cell(Pressure, row).GetFloat() / FeetToInches) : table.Cell(Pressure, row).GetText();
            Line(DepthText(table, Depth, row, english) + "\t" + pressure);
        }
    }

    void WriteWallAndWater()
    {
        // Two fixed records follow: wall widths, water depths and soil control values, then the
        // single surcharge values.
        Line(Num(p.FreeHeight) + "\t" + Num(p.ActiveWidth) + "\t" + Num(p.ResistanceWidth) + "\t" +
             Num(p.WaterDepthBackfill) + "\t" + Num(p.WaterDepthExcavation) + "\t" + Num(p.ActivePressureFactor) +
             "\t" + Num(p.SoilControlCode) + "\t" + Num(p.BackfillSlope));
        Line(Num(p.UniformSurcharge) + "\t" + Num(p.Distance) + "\t" + Num(p.PointLoad) + "\t" + Num(p.LineLoad) +
             "\t" + Num(p.StripLoad) + "\t" + Num(p.StripWidth));
    }

    void WriteSurcharges()
    {
        using enum SurchargeColumn;
        TGridTable& table = t.Surcharges();
        if (!p.ApplySurcharge)
            Empty(table);
        Line(Num(table.RowCount()));
        for (int row = 0; row < table.RowCount(); ++row)
            Line(Row(table, row, {LoadType, Magnitude, Distance, StripWidth}));
    }

    void WriteSoilLayers(const TGridTable& layers, bool longTerm)
    {
        using enum SoilLayerColumn;
        // The depth conversion here follows the project's units, not the layer table's.
        const bool english = p.Units() == UnitsEnglish;
        Line(Num(layers.RowCount()));
        for (int row = 0; row < layers.RowCount(); ++row) {
            const int soilType = layers.Cell(SoilType, row).GetInt();
            // The trailing space is part of the record.
            Line(Num(soilType) + " " + DepthText(layers, BottomDepth, row, english) + " ");
            const TGridTable& parameters = layers.Cell(Parameters, row).GetTable();
            // Each layer always writes two parameter records, taken from rows 0 and 1 of its
            // nested table. A row the table lacks is filled with placeholders by SoilLine.
            for (int parameterRow = 0; parameterRow < 2; ++parameterRow)
                Line(SoilLine(SoilPositions(soilType), parameters, parameterRow, english, longTerm));
        }
    }

    // The soil type chooses which parameter column belongs at each position. A position gets the
    // placeholder when its value is unused, when it is an earth-pressure coefficient in a
    // long-term block, or when it lies outside the nested table.
    static std::string SoilLine(const format::SoilLine& positions, const TGridTable& parameters, int row, bool english,
                                bool longTerm)
    {
        std::string text;
        for (const SoilPosition& position : positions) {
            const bool unused = position.value == SoilValue::Unused ||
                                (longTerm && position.value == SoilValue::EarthPressureCoefficient) ||
                                position.column >= parameters.ColumnCount() || row >= parameters.RowCount();
            if (unused) {
                text += Placeholder;
                continue;
            }
            const TData cell = parameters.Cell(position.column, row);
            // In English files, unit weight and cohesion are converted by dividing by the named
            // factors. Every other value is copied as text, and a space follows each value.
            if (english && position.value == SoilValue::UnitWeight)
                text += Num(cell.GetFloat() / CubicFeetPerCubicInch);
            else if (english && position.value == SoilValue::Cohesion)
                text += Num(cell.GetFloat() / SquareInchesPerSquareFoot);
            else
                text += cell.GetText();
            text += ' ';
        }
        return text;
    }

    void WriteExternalCurves()
    {
        using enum ExternalPYColumn;
        const TGridTable& curves = t.ExternalPYCurves();
        for (int row = 0; row < curves.RowCount(); ++row) {
            const TGridTable& points = curves.Cell(Points, row).GetTable();
            // Each curve is a header record with its node, point count and multipliers, followed
            // by one deflection–resistance record per point.
            Line(curves.Cell(Node, row).GetText() + "\t" + Num(points.RowCount()) + "\t" +
                 Row(curves, row, {PMultiplier, YMultiplier}));
            for (int point = 0; point < points.RowCount(); ++point)
                Line(Row(points, point, {PYPointColumn::Deflection, PYPointColumn::Resistance}));
        }
    }

    void WriteMomentEICurves()
    {
        using enum MomentEIColumn;
        const TGridTable& ranges = t.MomentEICurves();
        for (int row = 0; row < ranges.RowCount(); ++row) {
            const TGridTable& points = ranges.Cell(Points, row).GetTable();
            // Each moment-EI range gives its node range and point count, then one moment–EI record
            // per point. The number of ranges is MomentEICount from the control line.
            Line(Row(ranges, row, {FromNode, ToNode}) + "\t" + Num(points.RowCount()));
            for (int point = 0; point < points.RowCount(); ++point)
                Line(Row(points, point, {MomentEIPointColumn::Moment, MomentEIPointColumn::EI}));
        }
    }

    TProgramData& p;
    TInputTables& t;
    std::string& out;
};

}  // namespace

// User pressures always give 1. Otherwise EarthPressureChoice is used when either PY curves or
// earth pressure are generated, and 0 is returned when neither is.
int TProgramData::DerivedEarthPressureCode() const
{
    if (UserEarthPressure)
        return 1;
    return GeneratePYCurves || EarthPressureGenerated ? EarthPressureChoice : 0;
}

// Generated PY curves take precedence over external ones: 2 for generated, 1 for external only, 0
// for none.
int TProgramData::DerivedPYCurveCode() const { return GeneratePYCurves ? 2 : ApplyExternalPY ? 1 : 0; }

bool TProgramData::SavesSoilRecords() const
{
    const int earthPressure = DerivedEarthPressureCode();
    // Soil records are needed when earth pressure is computed (codes 2 or 3) or when PY curves are
    // generated.
    return earthPressure == 2 || earthPressure == 3 || DerivedPYCurveCode() == 2;
}

std::string TProgramData::ProjectText()
{
    std::string text;
    TBlockWriter writer(*this, text);
    // The code after the first block tells the reader whether a long-term block follows. The same
    // writer then writes that block from the long-term tables, and EndOfFile closes it.
    CaseCode = LongTermAnalysis ? LongTermFollows : EndOfFile;
    writer.Write(Title, false);
    text += std::to_string(CaseCode) + "\r\n";
    if (LongTermAnalysis) {
        writer.Write(Title, true);
        text += std::to_string(EndOfFile) + "\r\n";
    }
    return text;
}

void TProgramData::Save()
{
    // If WriteTextFile throws, the lines after it do not run, so the project stays marked modified
    // and keeps its layout flags.
    WriteTextFile(FileName, ProjectText());
    ClearModified();
    SetCurrentLayoutFlags();
}

std::string TProgramData::StageText()
{
    std::string text;
    TBlockWriter writer(*this, text);
    // Stage 1 keeps the project title; later stages are titled with the prefix and their number. A
    // stage ends with its number where a project file has its case code.
    writer.Write(CurrentStage == 1 ? Title : StageTitlePrefix + std::to_string(CurrentStage), false);
    text += std::to_string(CurrentStage) + "\r\n";
    return text;
}

void TProgramData::WriteStageFile()
{
    // StageFileName is set before writing so that it always names the file of the current stage.
    StageFileName = StageFile(CurrentStage);
    WriteTextFile(StageFileName, StageText());
    ClearModified();
    SetCurrentLayoutFlags();
}

}  // namespace truvex
