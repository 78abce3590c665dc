// Opens the windows of the input tables inside the main window's MDI area:
// one window per table, brought forward when it is already open; modal
// windows (sub-tables of a modal window) in a dialog of their own.
#pragma once

#include "entry/Table.h"
#include "widgets/InfoBox.h"

#include <QString>

#include <functional>

class QMdiArea;

namespace truvex {

class TTableForm;

class TTableWindows {
public:
    // `editFile` opens a file in the user's text editor; the windows show
    // their messages through `showInformation`.
    TTableWindows(QMdiArea& area, std::function<void(const QString&)> editFile, InformationHandler showInformation);

    // Raises the table's rows to its minimum and shows its window; nothing
    // for a table without a visible column. Returns the window.
    TTableForm* Show(TGridTable& table, bool modal = false);

private:
    TTableForm* Create(TGridTable& table, bool modal);

    QMdiArea* area_;
    std::function<void(const QString&)> editFile_;
    InformationHandler showInformation_;
};

}  // namespace truvex
