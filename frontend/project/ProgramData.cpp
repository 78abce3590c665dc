#include "ProgramData.h"

#include "entry/Units.h"
#include "util/MorString.h"

#include <filesystem>

namespace truvex {

namespace {

// The factors of a unit switch: the exact inch and pound-force in SI, and
// their reciprocals the other way. Rounded constants that are not
// reciprocal (39.3701 in/m, 224.8089 lbf/kN) would move every value by a
// few parts in ten million on each switch there and back, which the file's
// eight digits show; they would also disagree with the tables' factors.
constexpr long double MetresPerInch = 0.0254L;
constexpr long double KilonewtonsPerPound = 0.004448222468060650624L;

struct SwitchFactors {
    long double length = 1;
    long double force = 1;
};

SwitchFactors FactorsBetween(int from, int to)
{
    if (from == UnitsEnglish && to == UnitsSI)
        return {MetresPerInch, KilonewtonsPerPound};
    if (from == UnitsSI && to == UnitsEnglish)
        return {1 / MetresPerInch, 1 / KilonewtonsPerPound};
    return {};
}

}  // namespace

FileLayout LayoutFromFilter(int filter)
{
    switch (filter) {
    case 1: return FileLayout::Current;
    case 2: return FileLayout::Y2013;
    case 3: return FileLayout::V30;
    default: return FileLayout::V20;
    }
}

FileLayout LayoutFromExtension(const std::string& fileName)
{
    const std::string extension = std::filesystem::path(fileName).extension().string();
    if (EqualsNoCase(extension, ".txd"))
        return FileLayout::V30;
    if (EqualsNoCase(extension, ".tx4d"))
        return FileLayout::Y2013;
    return FileLayout::Current;
}

TProgramData::TProgramData(TInputTables& tables, TProjectEvents events) : tables_(&tables), events_(std::move(events))
{
}

void TProgramData::New()
{
    if (events_.CloseChildWindows)
        events_.CloseChildWindows();
    for (const auto& table : tables_->Tables())
        table->CloseWindow();
    SetUnits(UnitsEnglish);
    tables_->ResetRows();
    ClearModified();
    SetCurrentLayoutFlags();
}

void TProgramData::SetUnits(int system)
{
    system = ClampUnitSystem(system);
    const SwitchFactors f = FactorsBetween(units_, system);
    for (long double* length : {&IncrementLength, &MaxDeflection, &ClosureTolerance, &FreeHeight, &WaterDepthBackfill,
                                &WaterDepthExcavation, &ActiveWidth, &ResistanceWidth, &Distance, &StripWidth})
        *length *= f.length;
    UniformSurcharge *= f.force / (f.length * f.length);
    StripLoad *= f.force / (f.length * f.length);
    PointLoad *= f.force;
    LineLoad *= f.force / f.length;

    units_ = system;
    tables_->SetUnits(system);

    // The magnitude column carries no unit code: its unit follows the row's
    // load type.
    TGridTable& surcharges = tables_->Surcharges();
    for (int row = 0; row < surcharges.RowCount(); ++row) {
        long double factor = 1;
        switch (static_cast<SurchargeType>(surcharges.Cell(SurchargeColumn::LoadType, row).GetInt())) {
        case SurchargeType::PointLoad: factor = f.force; break;
        case SurchargeType::LineLoad: factor = f.force / f.length; break;
        case SurchargeType::StripLoad: factor = f.force / (f.length * f.length); break;
        default: break;
        }
        const TData magnitude = surcharges.Cell(SurchargeColumn::Magnitude, row);
        magnitude.SetFloat(magnitude.GetFloat() * factor);
    }
    // Told last, when every value is converted.
    if (events_.UnitsChanged)
        events_.UnitsChanged();
}

bool TProgramData::IsModified() const
{
    if (Modified)
        return true;
    for (const auto& table : tables_->Tables())
        if (table->IsModified())
            return true;
    return false;
}

void TProgramData::ClearModified()
{
    Modified = false;
    for (const auto& table : tables_->Tables())
        table->SetModified(false);
}

void TProgramData::SetCurrentLayoutFlags()
{
    ThreeZeroLayout = true;
    HasMomentEICount = true;
    HasTiebackCount = true;
}

}  // namespace truvex
