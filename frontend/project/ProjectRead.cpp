// Reading project files of the four layouts and stage files.
#include "ProgramData.h"

#include "ProjectFormat.h"
#include "TextFile.h"
#include "WordRead.h"
#include "entry/Units.h"

#include <algorithm>

namespace truvex {

namespace {

using namespace format;

// What a case block holds besides the records every layout has.
struct TBlockLayout {
    bool stageCount = true;     // NSTAGES
    bool momentEICount = true;  // NMEI, record 11c, record 12's multipliers, record 13
    bool tiebacks = true;       // NTIE, record 8, record 3's sixth value
    bool layerThickness = false;  // record 11d as thicknesses with one line of five positions
};

// Maps a file layout to the optional records its case blocks hold. Current has every count and the
// tieback record. Y2013 has the moment-EI count but no tiebacks. V20 has neither and no stage
// count, and gives soil layers as thicknesses. Any other layout, V30 among them, keeps only the
// stage count.
TBlockLayout BlockLayoutOf(FileLayout layout)
{
    TBlockLayout block;
    block.tiebacks = layout == FileLayout::Current;
    block.momentEICount = layout == FileLayout::Current || layout == FileLayout::Y2013;
    block.stageCount = layout != FileLayout::V20;
    block.layerThickness = layout == FileLayout::V20;
    return block;
}

// Reads one case block record by record into the project and its input tables. The counts read in
// ReadControl set the row counts that the later record readers loop over, so the records must be
// read in this fixed order.
class TBlockReader {
public:
    TBlockReader(TProgramData& project, TWordReader& reader, TBlockLayout layout)
        : p(project), t(project.Tables()), r(reader), layout(layout)
    {
    }

    // Records 1 to 13 of one case block; the long-term block fills the
    // long-term pressure and soil tables.
    void Read(bool longTerm)
    {
        // Units are set from the second record before any table is read, because the depth and
        // soil conversions below ask the project or table for its unit system.
        p.Title = r.ReadLine();
        p.SetUnits(r.ReadInteger());
        ReadControl(longTerm);
        ReadIncrements();
        ReadRestraints();
        ReadStiffness();
        ReadConcentratedLoads();
        ReadSprings();
        if (layout.tiebacks)
            ReadTiebacks();
        // These conditions test row counts that ReadControl has just set from the file's counts,
        // not rows left from earlier reading.
        if (t.PYModification().RowCount() > 0)
            ReadPYModification();
        if (p.EarthPressureCode == 1)
            ReadDistributedPressure(longTerm ? t.LongTermPressure() : t.DistributedPressure());
        // The wall-and-water record, the surcharges and the soil layers come together and only
        // when either code is above 1. This matches the SoilRecord flag in the parameter table.
        if (p.EarthPressureCode > 1 || p.PYCurveCode > 1) {
            ReadWallAndWater();
            ReadSurcharges();
            ReadSoilLayers(longTerm ? t.LongTermSoilLayers() : t.SoilLayers(), longTerm);
        }
        if (t.ExternalPYCurves().RowCount() > 0)
            ReadExternalCurves();
        if (t.MomentEICurves().RowCount() > 0)
            ReadMomentEICurves();
    }

private:
    int Int() { return r.ReadInteger(); }
    long double Real() { return r.ReadFloat(); }

    // A count sets the table's rows. A count that the rest of the file
    // cannot fill ends the reading as the end of the file would, before so
    // many rows are made.
    void SetRows(TGridTable& table, int count, std::size_t itemsPerRow)
    {
        // Example: a count of 1000 restraints at 4 items each, with 50 items left, throws before
        // 1000 rows are made. A count of zero or below skips the check.
        if (count > 0 && static_cast<std::size_t>(count) * itemsPerRow > r.RemainingItems())
            throw EInOutError(IncompleteFileMessage);
        table.SetRowCount(count);
    }

    void ReadControl(bool longTerm)
    {
        const int restraints = Int();
        SetRows(t.Restraints(), restraints, 4);
        p.ApplyRestraints = restraints > 0;
        SetRows(t.Stiffness(), Int(), 4);
        const int modifications = Int();
        SetRows(t.PYModification(), modifications, 3);
        const int koutpt = Int();
        p.EarthPressureCode = koutpt;
        p.EarthPressureChoice = koutpt;
        const int kpyop = Int();
        p.PYCurveCode = kpyop;

        // A KOUTPT of 0 or below leaves EarthPressureGenerated as it was.
        if (koutpt > 1)
            p.EarthPressureGenerated = 1;
        else if (koutpt == 1)
            p.EarthPressureGenerated = 0;
        // The generation switch follows KPYOP alone, in project files as in
        // stage files: a file that generates p-y curves without earth
        // pressure (KOUTPT 0, a laterally loaded pile) keeps its soil layers
        // and is saved as it was read (KOUTPT is the choice read, 0).
        p.GeneratePYCurves = kpyop == 2 ? 1 : 0;
        // UserEarthPressure is cleared here for every code but 1. For code 1,
        // ReadDistributedPressure sets it later from the pressure count.
        if (koutpt != 1)
            p.UserEarthPressure = false;
        // External p-y curves also switch on when the curve count below is positive, whatever
        // KPYOP is.
        p.ApplyExternalPY = kpyop == 1;
        p.ApplyPYModification = modifications > 0;
        // The long-term block follows the case code 9 that set these.
        if (!longTerm) {
            p.CaseCode = 0;
            p.LongTermAnalysis = false;
        }

        const int curves = Int();
        SetRows(t.ExternalPYCurves(), curves, 2);
        if (curves > 0)
            p.ApplyExternalPY = true;
        if (layout.stageCount)
            p.StageCount = std::clamp(Int(), 1, MaxStages);
        // A layout without a count has none of those rows.
        const int ranges = layout.momentEICount ? Int() : 0;
        SetRows(t.MomentEICurves(), ranges, 3);
        p.ApplyMomentEI = ranges > 0;
        // Stage reading does not clear the tables first, so the tieback table is emptied
        // explicitly when the layout has no tieback count.
        if (layout.tiebacks) {
            const int tiebacks = Int();
            SetRows(t.Tiebacks(), tiebacks, 6);
            p.ApplyTiebacks = tiebacks > 0;
        } else {
            t.Tiebacks().SetRowCount(0);
            p.ApplyTiebacks = false;
        }
    }

    void ReadIncrements()
    {
        // In a layout whose block also has the wall-and-water record, ReadWallAndWater reads
        // FreeHeight and ActiveWidth again and overwrites these.
        p.IncrementCount = Int();
        p.IncrementLength = Real();
        p.MaxDeflection = Real();
        p.ClosureTolerance = Real();
        p.FreeHeight = Real();
        // Kept, so that a project without record 11 keeps its width.
        if (layout.tiebacks)
            p.ActiveWidth = Real();
    }

    // Reads a row's cells in the given column order: the first `integers`
    // of them integers, the rest reals.
    template <typename Named>
    void ReadRow(const TGridTable& table, int row, std::initializer_list<Named> columns, int integers)
    {
        // Cells are filled in the order of `columns`. With restraints, for example, Case and Node
        // take integers and Deflection and Slope take reals.
        int index = 0;
        for (Named column : columns) {
            const TData cell = table.Cell(column, row);
            if (index++ < integers)
                cell.SetInt(Int());
            else
                cell.SetFloat(Real());
        }
    }

    void ReadRestraints()
    {
        using enum RestraintColumn;
        const TGridTable& table = t.Restraints();
        for (int row = 0; row < table.RowCount(); ++row)
            ReadRow(table, row, {Case, Node, Deflection, Slope}, 2);
    }

    void ReadStiffness()
    {
        using enum StiffnessColumn;
        const TGridTable& table = t.Stiffness();
        for (int row = 0; row < table.RowCount(); ++row)
            ReadRow(table, row, {FromNode, ToNode, Interpolation, EI}, 3);
    }

    void ReadConcentratedLoads()
    {
        using enum ConcentratedLoadColumn;
        TGridTable& table = t.ConcentratedLoads();
        const int count = Int();
        SetRows(table, count, 6);
        p.ApplyConcentratedLoads = count > 0;
        for (int row = 0; row < table.RowCount(); ++row)
            ReadRow(table, row, {Interpolation, FromNode, ToNode, LateralLoad, Moment, AxialLoad}, 3);
    }

    void ReadSprings()
    {
        using enum SpringColumn;
        TGridTable& table = t.Springs();
        const int count = Int();
        SetRows(table, count, 5);
        p.ApplyLateralSprings = count > 0;
        for (int row = 0; row < table.RowCount(); ++row)
            ReadRow(table, row, {FromNode, ToNode, Interpolation, LateralStiffness, RotationalStiffness}, 3);
    }

    void ReadTiebacks()
    {
        using enum TiebackColumn;
        const TGridTable& table = t.Tiebacks();
        for (int row = 0; row < table.RowCount(); ++row) {
            ReadRow(table, row, {Depth, Area, ElasticModulus, UnbondedLength, Angle, Spacing}, 0);
            // In SI the area is stored multiplied by SquareMillimetresPerSquareMetre. The table
            // therefore holds it in different units from the file.
            if (p.Units() == UnitsSI)
                table.Cell(Area, row).SetFloat(table.Cell(Area, row).GetFloat() * SquareMillimetresPerSquareMetre);
            // Older files end the row after the spacing.
            if (r.ItemCount() > 6)
                table.Cell(Prestress, row).SetFloat(Real());
        }
    }

    // Depth columns come first in their tables.
    void ReadDepth(const TGridTable& table, int row, bool english)
    {
        const long double depth = Real();
        // For an English table the file depth is divided by FeetToInches, so 120 becomes 10 when
        // that factor is 12.
        table.Cell(0, row).SetFloat(english ? depth / FeetToInches : depth);
    }

    void ReadPYModification()
    {
        const TGridTable& table = t.PYModification();
        const bool english = table.Units() == UnitsEnglish;
        for (int row = 0; row < table.RowCount(); ++row) {
            ReadDepth(table, row, english);
            ReadRow(table, row, {PYModificationColumn::PMultiplier, PYModificationColumn::YMultiplier}, 0);
        }
    }

    void ReadDistributedPressure(TGridTable& table)
    {
        const int count = Int();
        SetRows(table, count, 2);
        // The choice becomes 1 only when rows follow. A code of 1 with a count of 0 keeps the
        // choice read from KOUTPT.
        p.UserEarthPressure = count >= 1;
        if (count >= 1)
            p.EarthPressureChoice = 1;
        const bool english = table.Units() == UnitsEnglish;
        for (int row = 0; row < table.RowCount(); ++row) {
            ReadDepth(table, row, english);
            const long double pressure = Real();
            // The English pressure is multiplied by the same factor the depth is divided by.
            table.Cell(PressureColumn::Pressure, row).SetFloat(english ? pressure * FeetToInches : pressure);
        }
    }

    void ReadWallAndWater()
    {
        p.FreeHeight = Real();
        p.ActiveWidth = Real();
        p.ResistanceWidth = Real();
        p.WaterDepthBackfill = Real();
        p.WaterDepthExcavation = Real();
        p.ActivePressureFactor = Real();
        // Old files hold the unit weight of water where the factor belongs.
        if (p.ActivePressureFactor == 0.036L)
            p.ActivePressureFactor = 1.0L;
        // These values are kept in the project as read; the older surcharge layout below builds
        // its table from them.
        p.SoilControlCode = Int();
        p.BackfillSlope = Real();
        p.UniformSurcharge = Real();
        p.Distance = Real();
        p.PointLoad = Real();
        p.LineLoad = Real();
        p.StripLoad = Real();
        p.StripWidth = Real();
    }

    void ReadSurcharges()
    {
        using enum SurchargeColumn;
        TGridTable& table = t.Surcharges();
        // Layouts with the moment-EI count, Current and Y2013, carry a surcharge table with its
        // own count.
        if (layout.momentEICount) {
            const int count = Int();
            SetRows(table, count, 4);
            p.ApplySurcharge = count > 0;
            for (int row = 0; row < table.RowCount(); ++row)
                ReadRow(table, row, {LoadType, Magnitude, Distance, StripWidth}, 1);
            return;
        }
        // Older layouts hold one surcharge of each kind at one distance.
        p.ApplySurcharge = p.Distance > 0;
        table.SetRowCount(p.ApplySurcharge ? 3 : 0);
        if (!p.ApplySurcharge)
            return;
        const long double toTable = p.Units() == UnitsSI ? MillimetresPerMetre : 1;
        const long double magnitudes[] = {p.PointLoad, p.LineLoad, p.StripLoad};
        for (int row = 0; row < 3; ++row) {
            table.Cell(LoadType, row).SetInt(row + 1);
            table.Cell(Magnitude, row).SetFloat(magnitudes[row]);
            table.Cell(Distance, row).SetFloat(p.Distance * toTable);
            table.Cell(StripWidth, row).SetFloat(p.StripWidth * toTable);
        }
    }

    void ReadSoilLayers(TGridTable& layers, bool longTerm)
    {
        using enum SoilLayerColumn;
        const int count = Int();
        // Items per layer: the soil type, one depth and five values (7), or the soil type, one
        // depth and two lines of six (14).
        SetRows(layers, count, layout.layerThickness ? 7 : 14);
        const bool convert = p.Units() == UnitsEnglish && !layout.layerThickness;
        long double bottom = 0;
        for (int row = 0; row < layers.RowCount(); ++row) {
            const int soilType = Int();
            // A soil type outside 1..SoilTypeCount stops reading with the reader's line and item
            // position. The parameter table is then never built from a bad type.
            if (soilType < 1 || soilType > SoilTypeCount)
                throw EInOutError(TWordReader::LocatedMessage(r.LineNumber(), r.ItemNumber(), IncompleteFileMessage));
            layers.Cell(SoilType, row).SetInt(soilType);
            // The parameter cell is recreated only after the soil type is stored, and before
            // GetTable below reads values into it.
            dynamic_cast<TTableColumn&>(layers.Column(Parameters)).RecreateCell(row);
            const long double depth = Real();
            // With thicknesses the bottoms are running sums: thicknesses 3 and 5 give bottoms 3
            // and 8. Otherwise an English depth in inches is divided into feet.
            bottom = layout.layerThickness ? bottom + depth : convert ? depth / FeetToInches : depth;
            layers.Cell(BottomDepth, row).SetFloat(bottom);
            const TGridTable& parameters = layers.Cell(Parameters, row).GetTable();
            if (layout.layerThickness) {
                // The V20 layout's single line of five values is stored into both rows, the top
                // and the bottom, unconverted.
                ReadParameterLine(SoilPositions(soilType), parameters, {0, 1}, 5, false, false);
            } else {
                ReadParameterLine(SoilPositions(soilType), parameters, {0}, 6, convert, longTerm);
                ReadParameterLine(SoilPositions(soilType), parameters, {1}, 6, convert, longTerm);
            }
        }
    }

    // One parameter line, its values stored into each of `rows`.
    void ReadParameterLine(const format::SoilLine& positions, const TGridTable& parameters,
                           std::initializer_list<int> rows, int count, bool convert, bool longTerm)
    {
        // Each value is read even when it is skipped, so the reader stays on the file's positions.
        // Skipped values are unused positions, columns the parameter table lacks, and the earth
        // pressure coefficient in the long-term block.
        for (int index = 0; index < count; ++index) {
            const SoilPosition& position = positions[static_cast<std::size_t>(index)];
            long double value = Real();
            if (position.value == SoilValue::Unused || position.column >= parameters.ColumnCount() ||
                (longTerm && position.value == SoilValue::EarthPressureCoefficient))
                continue;
            // English unit weights and cohesions are converted from per-inch units to per-foot
            // units for the soil table; other values are stored as read.
            if (convert && position.value == SoilValue::UnitWeight)
                value *= CubicFeetPerCubicInch;
            else if (convert && position.value == SoilValue::Cohesion)
                value *= SquareInchesPerSquareFoot;
            // Rows beyond the parameter table's row count are skipped, so a table with one row
            // takes only the first of {0, 1}.
            for (int row : rows)
                if (row < parameters.RowCount())
                    parameters.Cell(position.column, row).SetFloat(value);
        }
    }

    void ReadExternalCurves()
    {
        using enum ExternalPYColumn;
        const TGridTable& curves = t.ExternalPYCurves();
        for (int row = 0; row < curves.RowCount(); ++row) {
            curves.Cell(Node, row).SetInt(Int());
            TGridTable& points = curves.Cell(Points, row).GetTable();
            SetRows(points, Int(), 2);
            // Layouts without the moment-EI count have no multipliers here; both default to 1.
            curves.Cell(PMultiplier, row).SetFloat(layout.momentEICount ? Real() : 1.0L);
            curves.Cell(YMultiplier, row).SetFloat(layout.momentEICount ? Real() : 1.0L);
            for (int point = 0; point < points.RowCount(); ++point)
                ReadRow(points, point, {PYPointColumn::Deflection, PYPointColumn::Resistance}, 0);
        }
    }

    void ReadMomentEICurves()
    {
        using enum MomentEIColumn;
        const TGridTable& ranges = t.MomentEICurves();
        for (int row = 0; row < ranges.RowCount(); ++row) {
            // The range's two node numbers come first, then the point count, then the points.
            ReadRow(ranges, row, {FromNode, ToNode}, 2);
            TGridTable& points = ranges.Cell(Points, row).GetTable();
            SetRows(points, Int(), 2);
            for (int point = 0; point < points.RowCount(); ++point)
                ReadRow(points, point, {MomentEIPointColumn::Moment, MomentEIPointColumn::EI}, 0);
        }
    }

    // References into the caller's project, tables and reader; the reader must outlive the block
    // reader.
    TProgramData& p;
    TInputTables& t;
    TWordReader& r;
    TBlockLayout layout;
};

// After reading, also after an error: every table has at least its minimum
// rows, and nothing counts as modified.
void FinishReading(TProgramData& project)
{
    // Tables cut below their minimum are padded, whether reading stopped early or ran to the end.
    for (const auto& table : project.Tables().Tables())
        if (table->RowCount() < table->MinRows())
            table->SetRowCount(table->MinRows());
    project.ClearModified();
}

}  // namespace

void TProgramData::Open(const std::string& fileName, FileLayout layout)
{
    // The reader is made inside ReadProject's try block, so a file that fails to open still gets
    // the finishing steps.
    ReadProject(fileName, layout, [&] { return TWordReader(fileName); });
}

void TProgramData::OpenText(const std::string& fileName, const std::string& content, FileLayout layout)
{
    ReadProject(fileName, layout, [&] { return TWordReader::OfText(content); });
}

void TProgramData::ReadProject(const std::string& fileName, FileLayout layout,
                               const std::function<TWordReader()>& makeReader)
{
    // Every table is emptied and units reset to English before the file's own unit record is read.
    FileName = fileName;
    for (const auto& table : tables_->Tables())
        table->SetRowCount(0);
    SetUnits(UnitsEnglish);
    // Whether the file was read to its end or not, the project is usable.
    const auto finish = [&] {
        FinishReading(*this);
        ThreeZeroLayout = layout == FileLayout::V30;
        HasMomentEICount = true;
        HasTiebackCount = layout == FileLayout::Current;
    };
    try {
        TWordReader reader = makeReader();
        TBlockReader block(*this, reader, BlockLayoutOf(layout));
        block.Read(false);
        // V20 files end after the block. Others read one integer. When it equals LongTermFollows,
        // a line is skipped, the long-term block is read, and one more integer is read and
        // ignored.
        if (layout != FileLayout::V20 && reader.ReadInteger() == LongTermFollows) {
            reader.ReadLine();
            LongTermAnalysis = true;
            CaseCode = LongTermFollows;
            block.Read(true);
            reader.ReadInteger();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TProgramData::ReadStageFile()
{
    // StageFileName is set even when the file does not exist; the project is then left unchanged.
    StageFileName = StageFile(CurrentStage);
    if (FileExists(StageFileName))
        ReadStage([this] { return TWordReader(StageFileName); });
}

void TProgramData::ReadStageText(const std::string& content)
{
    ReadStage([&] { return TWordReader::OfText(content); });
}

void TProgramData::ReadStage(const std::function<TWordReader()>& makeReader)
{
    try {
        TWordReader reader = makeReader();
        // The layout comes from the flags of the last project read, so ReadProject must run first.
        // A stage file always has the stage count and never layer thicknesses.
        TBlockLayout layout;
        layout.momentEICount = HasMomentEICount;
        layout.tiebacks = HasTiebackCount;
        TBlockReader(*this, reader, layout).Read(false);
        // Only whether a long-term block follows is taken from a stage file; the block itself is
        // not read.
        LongTermAnalysis = reader.ReadInteger() == LongTermFollows;
    } catch (...) {
        FinishReading(*this);
        throw;
    }
    FinishReading(*this);
}

}  // namespace truvex
