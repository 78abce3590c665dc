// TPageSetupDialog: our page-setup component over the platform's dialog. It
// keeps the margins between runs and hands them to the dialog as the page's
// margins; the printer and paper chosen there are not kept for printing.
#pragma once

#include "results/GraphOutput.h"

#include <QString>

class QPrinter;
class QWidget;

namespace truvex {

class TPageSetupDialog {
public:
    TPageSetupValues Values = GraphWindowPageSetup();

    // True when the user confirmed; the margins and paper size then take
    // the dialog's values.
    bool Execute(QWidget* parent);

    // The margins as the page layout of a printer (physical units of the
    // options' unit).
    void ApplyTo(QPrinter& printer) const;
};

}  // namespace truvex
