#include "ModelDialogSet.h"

#include "project/ProgramData.h"

#include <stdexcept>

namespace truvex {

namespace {

constexpr TTableDialogSpec SurchargeSpec{"Additional Surcharge", PictureKind::Surcharge, "&Edit Surcharge Loads",
                                         "SurchargeTable"};
constexpr TTableDialogSpec ConcentratedLoadsSpec{"Concentrated Loads", PictureKind::ConcentratedLoads,
                                                 "&Edit Concentrated Loads", "BoundCond",
                                                 "Apply &Concentrated Loads"};
constexpr TTableDialogSpec SpringsSpec{"Lateral & Rotational Springs", PictureKind::Springs,
                                       "&Edit Spring Stiffness", "SoilStrength", "&Lateral and Rotational Springs"};
constexpr TTableDialogSpec TiebackSpec{"Tieback (Ground Anchor)", PictureKind::Tieback, "&Enter Tieback data",
                                       "TiebackTable1"};

TModelDialog* SwitchedTableDialog(const TTableDialogSpec& spec, TProgramData& project, bool TProgramData::*value,
                                  TDialogLinks links)
{
    return new TDlgTableEntry(
        spec, std::move(links), [&project, value] { return project.*value; },
        [&project, value](bool on) { project.*value = on; });
}

}  // namespace

TModelDialog* CreateModelDialog(Command command, TProgramData& project, TDialogLinks links)
{
    using C = Command;
    switch (command) {
    case C::DataTitle:
        return new TDlgTitle(
            std::move(links), [&project] { return project.Title; },
            [&project](const std::string& title) { WriteTitle(project, title); });
    case C::DataWallProperties:
        return new TDlgWallProperties(
            std::move(links), [&project] { return ReadWallProperties(project); },
            [&project](const TWallPropertiesValues& values) { WriteWallProperties(project, values); });
    case C::DataWallConfiguration:
        return new TDlgWallConfiguration(
            std::move(links), [&project] { return ReadWallConfiguration(project); },
            [&project](const TWallConfigurationValues& values) { WriteWallConfiguration(project, values); });
    case C::DataSurcharge: return new TDlgTableEntry(SurchargeSpec, std::move(links));
    case C::DataTiebacks: return new TDlgTableEntry(TiebackSpec, std::move(links));
    case C::DataConcentratedLoads:
        return SwitchedTableDialog(ConcentratedLoadsSpec, project, &TProgramData::ApplyConcentratedLoads,
                                   std::move(links));
    case C::DataSprings:
        return SwitchedTableDialog(SpringsSpec, project, &TProgramData::ApplyLateralSprings, std::move(links));
    default: throw std::invalid_argument("No model dialog for this command");
    }
}

}  // namespace truvex
