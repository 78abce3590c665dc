// What the main window asks of its child windows (dialogs and table
// windows): before a command runs, a menu opens or another child becomes
// active, the active child writes its pending entries back into the
// project; a child that becomes active reads the project again, and every
// open child shows the values again when the unit system changes.
#pragma once

namespace truvex {

class TChildWindow {
public:
    virtual ~TChildWindow() = default;
    // False when a pending entry is invalid: its message has been shown and
    // the entry keeps the focus.
    virtual bool CommitEntries() = 0;
    virtual void LoadEntries() {}
    // The project's unit system changed: the window shows the converted
    // values and their units at once.
    virtual void UnitsChanged() {}
};

}  // namespace truvex
