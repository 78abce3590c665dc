/*
 * Maps each Data command to a new model dialog whose callbacks go through the project's value
 * types. Each read builds a fresh value from the project, and each write applies a whole value
 * back. The table dialogs share one class and differ only by their spec; two of them also carry an
 * on/off switch tied to a member of the project's switches.
 */
#include "ModelDialogSet.h"

#include "project/ModelData.h"

#include <stdexcept>

namespace truvex {

namespace {

// Spec fields in order: window title, picture, button text, table name and, where present, switch
// text. Surcharge and Tieback have no switch text.
constexpr TTableDialogSpec SurchargeSpec{"Additional Surcharge", PictureKind::Surcharge, "&Edit Surcharge Loads",
                                         "SurchargeTable"};
constexpr TTableDialogSpec ConcentratedLoadsSpec{"Concentrated Loads", PictureKind::ConcentratedLoads,
                                                 "&Edit Concentrated Loads", "BoundCond",
                                                 "Apply &Concentrated Loads"};
constexpr TTableDialogSpec SpringsSpec{"Lateral & Rotational Springs", PictureKind::Springs,
                                       "&Edit Spring Stiffness", "SoilStrength", "&Lateral and Rotational Springs"};
constexpr TTableDialogSpec TiebackSpec{"Tieback (Ground Anchor)", PictureKind::Tieback, "&Enter Tieback data",
                                       "TiebackTable1"};

// The switch goes through the project's switches, which close the table's
// window when it is turned off.
TModelDialog* SwitchedTableDialog(const TTableDialogSpec& spec, TProgramData& project, bool TSwitchesData::*value,
                                  TDialogLinks links)
{
    // value is a pointer to a bool member, so this one function serves both switched dialogs.
    return new TDlgTableEntry(
        spec, std::move(links), [&project, value] { return TSwitchesData::FromProject(project).*value; },
        [&project, value](bool on) {
            // Read, modify, write: the other switches keep the values the project holds at that
            // moment.
            TSwitchesData switches = TSwitchesData::FromProject(project);
            switches.*value = on;
            Apply(project, switches);
        });
}

}  // namespace

TModelDialog* CreateModelDialog(Command command, TProgramData& project, TDialogLinks links)
{
    using C = Command;
    switch (command) {
    case C::DataTitle:
        return new TDlgTitle(
            std::move(links), [&project] { return TTitleData::FromProject(project).Title; },
            [&project](const std::string& title) { Apply(project, TTitleData{title}); });
    case C::DataWallProperties:
        return new TDlgWallProperties(
            std::move(links), [&project] { return TWallPropertiesData::FromProject(project); },
            [&project](const TWallPropertiesData& values) { Apply(project, values); });
    case C::DataWallConfiguration:
        return new TDlgWallConfiguration(
            std::move(links), [&project] { return TWallConfigurationData::FromProject(project); },
            [&project](const TWallConfigurationData& values) { Apply(project, values); });
    // Built without read or write callbacks; with no switch text in the spec, the dialog has no
    // switch and its Load and Store do nothing.
    case C::DataSurcharge: return new TDlgTableEntry(SurchargeSpec, std::move(links));
    case C::DataTiebacks: return new TDlgTableEntry(TiebackSpec, std::move(links));
    case C::DataConcentratedLoads:
        return SwitchedTableDialog(ConcentratedLoadsSpec, project, &TSwitchesData::ApplyConcentratedLoads,
                                   std::move(links));
    case C::DataSprings:
        return SwitchedTableDialog(SpringsSpec, project, &TSwitchesData::ApplyLateralSprings, std::move(links));
    // Any other command throws std::invalid_argument.
    default: throw std::invalid_argument("No model dialog for this command");
    }
}

}  // namespace truvex
