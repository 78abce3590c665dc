// The model dialog of each Data command, bound to a project through the
// dialog value types.
#pragma once

#include "commands/Commands.h"
#include "ModelDialogs.h"

namespace truvex {

class TProgramData;

// A new dialog of the command; `project` must outlive it.
TModelDialog* CreateModelDialog(Command command, TProgramData& project, TDialogLinks links);

}  // namespace truvex
