// Driving the main window as a user does: a menu command chosen with the
// mouse through the menu bar (and submenus), an example project opened and
// analysed from the Run Analysis button, and the child windows found with
// their frames.
#pragma once

#include "editing_test_support.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <vector>

namespace truvex {

// The menus from `actions` (the menu bar's) down to the one that holds
// `action`; empty when none does.
inline std::vector<QMenu*> MenuPath(const QList<QAction*>& actions, QAction* action)
{
    for (QAction* entry : actions) {
        QMenu* menu = entry->menu();
        if (!menu)
            continue;
        if (menu->actions().contains(action))
            return {menu};
        std::vector<QMenu*> path = MenuPath(menu->actions(), action);
        if (!path.empty()) {
            path.insert(path.begin(), menu);
            return path;
        }
    }
    return {};
}

// Chooses a menu item with the mouse: the menu's title in the menu bar,
// each submenu, then the item.
inline void ChooseMenuAction(TMainForm& window, QAction* action)
{
    const std::vector<QMenu*> path = MenuPath(window.menuBar()->actions(), action);
    QVERIFY2(!path.empty(), "the command has no menu item");
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.front()->menuAction()).center());
    QTRY_VERIFY(path.front()->isVisible());
    for (std::size_t i = 1; i < path.size(); ++i) {
        QMenu* parent = path[i - 1];
        QTest::mouseClick(parent, Qt::LeftButton, {}, parent->actionGeometry(path[i]->menuAction()).center());
        QTRY_VERIFY(path[i]->isVisible());
    }
    QMenu* menu = path.back();
    QVERIFY2(action->isEnabled(), qPrintable(action->text() + " is disabled"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!path.front()->isVisible());
}

inline void ChooseMenuItem(TMainForm& window, Command command) { ChooseMenuAction(window, window.Action(command)); }

// The item of a menu with the given caption.
inline QAction* MenuItem(QMenu* menu, const QString& caption)
{
    for (QAction* item : menu->actions())
        if (item->text() == caption)
            return item;
    return nullptr;
}

// Opens a copy of an example in the shown window and, with `run`, analyses
// it from the Run Analysis button. Returns the copy's path.
inline std::filesystem::path OpenExample(ShownWindow& f, const char* example, bool run)
{
    const std::filesystem::path project = std::filesystem::path(f.dir.path().toStdString()) / example;
    std::filesystem::copy_file(std::filesystem::path(TRUVEX_EXAMPLES_DIR) / example, project);
    f.window.resize(1024, 720);
    f.window.Start({"truvex", QString::fromStdString(project.string())});
    if (run) {
        ClickToolButton(f.window, Command::RunAnalysis);
        QApplication::processEvents();
    }
    return project;
}

// Runs `whileOpen` once on the first modal `Dialog` to open within ten
// seconds, once it is active. A dialog that a failed check left open is
// closed, so that the test goes on to report the failure.
template <class Dialog>
void WhenModalOpens(const std::function<void(Dialog&)>& whileOpen)
{
    auto* poll = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(poll, &QTimer::timeout, [poll, elapsed, whileOpen] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && elapsed->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        delete elapsed;
        // Keys and clicks reach a dialog only once it is shown and active;
        // under load the poll can find it before that.
        if (!dialog || !QTest::qWaitForWindowActive(dialog))
            return;
        const QPointer<Dialog> open(dialog);
        whileOpen(*dialog);
        if (open && open->isVisible())
            open->close();
    });
    poll->start(10);
}

// The frame of a child window's widget in the MDI area.
inline QMdiSubWindow* FrameOf(QWidget* child)
{
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

// The work area's size: what the children share.
inline QSize WorkArea(TMainForm& window) { return window.MdiArea().viewport()->size(); }

}  // namespace truvex
