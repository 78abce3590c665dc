/*
 * Builds the menu bar and tool bar from the menu and tool-bar tables, and turns every action's
 * trigger into a commandTriggered or recentFileTriggered signal. The constructor walks each menu
 * definition with a stack of open submenus and records one action per command in actions_.
 * BuildToolBar then reuses those actions, or makes new ones for commands that have no menu item.
 * Afterwards ApplyStates, ShowRecentFiles and ShowWindowList update the built items. The last two
 * rely on the recent-files and window-list entries having appeared in the tables, because they use
 * the items and menu those entries set up.
 */
#include "MainMenus.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include <map>
#include <stack>

namespace truvex {

namespace {

// The property that keeps a tool button's own tip while another is shown.
constexpr const char* UsualTip = "usualTip";

}  // namespace

TMainMenus::TMainMenus(QMainWindow& window) : QObject(&window)
{
    // Keyed by group number across all menus, so items with the same number share one exclusive
    // group even in different menus; the group is made on the first such item.
    std::map<int, QActionGroup*> radioGroups;
    for (const TMenuDefinition& definition : MainMenus()) {
        // The top is the menu that receives the entries: SubmenuStart pushes the new submenu and
        // SubmenuEnd pops back to its parent.
        std::stack<QMenu*> open;
        open.push(AddMenu(nullptr, definition.title, definition.command, window));
        for (const TMenuEntry& entry : definition.entries) {
            QMenu& menu = *open.top();
            switch (entry.kind) {
            case EntryKind::Separator: menu.addSeparator(); break;
            case EntryKind::SubmenuStart: open.push(AddMenu(&menu, entry.caption, entry.command, window)); break;
            case EntryKind::SubmenuEnd: open.pop(); break;
            case EntryKind::RecentFiles: AddRecentFileItems(menu); break;
            // The window list goes after this separator in this menu; ShowWindowList fills it
            // later.
            case EntryKind::WindowList:
                windowMenu_ = &menu;
                windowSeparator_ = menu.addSeparator();
                break;
            case EntryKind::Item: {
                QAction* action = CommandAction(entry.command, entry.caption, &menu);
                action->setCheckable(entry.checkable);
                // An empty shortcut string means no shortcut; the text is read in portable form
                // such as "Ctrl+S".
                if (*entry.shortcut)
                    action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
                if (entry.radioGroup > 0) {
                    QActionGroup*& group = radioGroups[entry.radioGroup];
                    if (!group)
                        group = new QActionGroup(&window);
                    group->addAction(action);
                }
                menu.addAction(action);
                break;
            }
            }
        }
    }
    BuildToolBar(window);
}

QMenu* TMainMenus::AddMenu(QMenu* parent, const char* title, Command command, QMainWindow& window)
{
    QMenu* menu = parent ? parent->addMenu(QString::fromLatin1(title)) : window.menuBar()->addMenu(QString::fromLatin1(title));
    // Command::Count marks a menu without a command of its own; otherwise the menu's action is
    // stored so ApplyStates can enable or hide the whole menu.
    if (command != Command::Count)
        actions_[static_cast<std::size_t>(command)] = menu->menuAction();
    // Only top-level menus are listed, so Menu(title) finds no submenu.
    if (!parent)
        menus_.push_back(menu);
    // The menu itself is passed on so the receiver can prepare that menu's items before it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { emit menuAboutToShow(menu); });
    return menu;
}

QAction* TMainMenus::CommandAction(Command command, const char* caption, QObject* parent)
{
    auto* action = new QAction(QString::fromLatin1(caption), parent);
    // A command given a second action overwrites its slot, and from then on only the later action
    // receives states.
    actions_[static_cast<std::size_t>(command)] = action;
    connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
    return action;
}

// Compares the exact title with the top-level menus only; nullptr when none matches.
QMenu* TMainMenus::Menu(const char* title) const
{
    for (QMenu* menu : menus_)
        if (menu->title() == QLatin1String(title))
            return menu;
    return nullptr;
}

void TMainMenus::AddRecentFileItems(QMenu& menu)
{
    // Capacity hidden items are made once, and ShowRecentFiles later fills and shows them; the
    // signal carries the slot index.
    for (int index = 0; index < TRecentFiles::Capacity; ++index) {
        QAction* item = menu.addAction(QString());
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, index] { emit recentFileTriggered(index); });
        recentItems_[static_cast<std::size_t>(index)] = item;
    }
    // Hidden until ShowRecentFiles finds at least one entry.
    recentSeparator_ = menu.addSeparator();
    recentSeparator_->setVisible(false);
}

void TMainMenus::BuildToolBar(QMainWindow& window)
{
    toolBar_ = window.addToolBar("Tool Bar");
    toolBar_->setObjectName("ToolBar");
    for (const TToolButton& button : ToolButtons()) {
        // In the tool table, Command::Count stands for a separator.
        if (button.command == Command::Count) {
            toolBar_->addSeparator();
            continue;
        }
        // The menu's action is reused, so item and button share their enabled, visible and checked
        // state; only commands without a menu item get a new action, owned by the tool bar.
        QAction* action = Action(button.command);
        if (!action)
            action = CommandAction(button.command, button.hint, toolBar_);
        action->setToolTip(QString::fromLatin1(button.hint));
        // The hint is kept as the usual tip so ApplyStates can put it back after showing a reason
        // the command is disabled.
        action->setProperty(UsualTip, action->toolTip());
        // An icon named "open" is loaded from ":/icons/open.svg".
        action->setIcon(QIcon(":/icons/" + QString::fromLatin1(button.icon) + ".svg"));
        toolBar_->addAction(action);
    }
}

void TMainMenus::ApplyStates(const TCommandStates& states)
{
    for (std::size_t index = 0; index < CommandCount; ++index) {
        QAction* action = actions_[index];
        // Empty slots belong to commands with neither a menu entry nor a tool button.
        if (!action)
            continue;
        const ItemState& state = states[static_cast<Command>(index)];
        action->setEnabled(state.enabled);
        action->setVisible(state.visible);
        if (action->isCheckable())
            action->setChecked(state.checked);
        // A disabled command says what it lacks, in its tip and on the status bar.
        const QString missing =
            state.enabled ? QString() : QString::fromUtf8(state.missing.data(), static_cast<qsizetype>(state.missing.size()));
        // Tips change only when there is a reason now or one was shown before. For example, when
        // an action is disabled with a reason, that reason becomes its tip and status tip. When it
        // is enabled again, the status tip is still set, so the usual tip comes back and the
        // status tip is cleared. After that, neither condition holds and its tips are left alone.
        if (!missing.isEmpty() || !action->statusTip().isEmpty()) {
            action->setToolTip(missing.isEmpty() ? action->property(UsualTip).toString() : missing);
            action->setStatusTip(missing);
        }
    }
}

void TMainMenus::ShowRecentFiles(const TRecentFiles& files, const std::string& currentDirectory)
{
    for (int index = 0; index < TRecentFiles::Capacity; ++index) {
        QAction* item = recentItems_[static_cast<std::size_t>(index)];
        const std::string& path = files.Entry(index);
        // An empty path hides that slot.
        item->setVisible(!path.empty());
        item->setText(RecentFileCaption(index, path, currentDirectory));
    }
    recentSeparator_->setVisible(files.Count() > 0);
}

void TMainMenus::ShowWindowList(QMdiArea& area)
{
    // The list is rebuilt from scratch each time: old entries are removed from the menu and
    // deleted.
    for (QAction* entry : windowEntries_) {
        windowMenu_->removeAction(entry);
        delete entry;
    }
    windowEntries_.clear();
    const QList<QMdiSubWindow*> children = area.subWindowList();
    windowSeparator_->setVisible(!children.isEmpty());
    for (QMdiSubWindow* child : children) {
        // Children beyond MaxWindowEntries are not listed.
        if (static_cast<int>(windowEntries_.size()) == MaxWindowEntries)
            break;
        QAction* entry = windowMenu_->addAction(child->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(child == area.activeSubWindow());
        // The QPointer makes the entry do nothing if its child has closed since the list was
        // built; the connection's context is the area, so it ends with the area.
        connect(entry, &QAction::triggered, &area, [&area, child = QPointer<QMdiSubWindow>(child)] {
            if (child)
                area.setActiveSubWindow(child);
        });
        windowEntries_.push_back(entry);
    }
}

}  // namespace truvex
