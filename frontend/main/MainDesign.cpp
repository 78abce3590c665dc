// The main window's design commands: the design settings of the project
// and the design check of its analysed wall.
#include "MainForm.h"

namespace truvex {

// ---- Design Settings ---------------------------------------------------

void TMainForm::ShowDesignSettings() {}

// ---- Design Check ------------------------------------------------------

void TMainForm::ShowDesignCheck() {}

}  // namespace truvex
