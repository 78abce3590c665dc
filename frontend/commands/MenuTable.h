// The main menu and the tool bar as data: every item's caption (with its
// "&" mnemonic), shortcut and radio group, every tool button's hint and
// icon. The window builds its menus and tool bar from these tables.
#pragma once

#include "Commands.h"

#include <vector>

namespace truvex {

enum class EntryKind {
    Item,
    Separator,
    SubmenuStart,   // the items up to SubmenuEnd belong to a submenu
    SubmenuEnd,
    RecentFiles,    // the ten recent-file items and the separator after them
    WindowList,     // the separator and the entries of the open child windows
};

struct TMenuEntry {
    EntryKind kind = EntryKind::Item;
    Command command = Command::Count;  // Count: no command of its own
    const char* caption = "";
    const char* shortcut = "";  // portable key sequence text
    int radioGroup = 0;          // items of one group above 0 exclude each other
    bool checkable = false;
};

struct TMenuDefinition {
    const char* title;
    Command command;  // Count: a menu without a state of its own
    std::vector<TMenuEntry> entries;
};

std::vector<TMenuDefinition> MainMenus();

struct TToolButton {
    Command command;  // Count: a separator
    const char* hint = "";
    const char* icon = "";  // resource name under ":/icons/"
};

std::vector<TToolButton> ToolButtons();

}  // namespace truvex
