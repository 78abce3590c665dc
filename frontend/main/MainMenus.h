// The main window's menu bar and tool bar, built from the menu and tool-bar
// tables: one action per command, the recent-file items and the window list.
#pragma once

#include "commands/MenuTable.h"
#include "commands/RecentFiles.h"

#include <QObject>

#include <array>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;
class QToolBar;

namespace truvex {

class TMainMenus : public QObject {
    Q_OBJECT
public:
    // The most children the Window menu lists.
    static constexpr int MaxWindowEntries = 50;

    explicit TMainMenus(QMainWindow& window);

    // Null for a command with no menu, submenu or tool button; the command's value is the index,
    // so it must be below CommandCount.
    QAction* Action(Command command) const { return actions_[static_cast<std::size_t>(command)]; }
    QMenu* Menu(const char* title) const;
    QToolBar* ToolBar() const { return toolBar_; }

    // Applies the enabled, visible and checked state to each command's action; a disabled action
    // gets the reason it is unavailable as its tip.
    void ApplyStates(const TCommandStates& states);
    void ShowRecentFiles(const TRecentFiles& files, const std::string& currentDirectory);
    void ShowWindowList(QMdiArea& area);

signals:
    void commandTriggered(truvex::Command command);
    void recentFileTriggered(int index);
    void menuAboutToShow(QMenu* menu);

private:
    QMenu* AddMenu(QMenu* parent, const char* title, Command command, QMainWindow& window);
    QAction* CommandAction(Command command, const char* caption, QObject* parent);
    void AddRecentFileItems(QMenu& menu);
    void BuildToolBar(QMainWindow& window);

    // Indexed by the Command value and filled during construction.
    std::array<QAction*, CommandCount> actions_{};
    std::vector<QMenu*> menus_;
    std::array<QAction*, TRecentFiles::Capacity> recentItems_{};
    QAction* recentSeparator_ = nullptr;
    // Set by the table's WindowList entry; window entries go after windowSeparator_.
    QMenu* windowMenu_ = nullptr;
    QAction* windowSeparator_ = nullptr;
    // Owned here and deleted on each rebuild.
    std::vector<QAction*> windowEntries_;
    QToolBar* toolBar_ = nullptr;
};

}  // namespace truvex
