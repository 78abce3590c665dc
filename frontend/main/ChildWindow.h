// What the main window asks of its child windows (dialogs and table
// windows): before a menu opens or another child becomes active, the
// active child writes its pending entries back into the project; a child
// that becomes active reads the project again.
#pragma once

namespace truvex {

class TChildWindow {
public:
    virtual ~TChildWindow() = default;
    virtual void CommitEntries() = 0;
    virtual void LoadEntries() {}
};

}  // namespace truvex
