// Shared by the main window's tests: a shown main window with settings in
// a folder of its own, messages captured and its active child at hand; for
// the editing windows, typing into a field or a table window's cell.
#pragma once

#include "main/MainForm.h"
#include "widgets/TableGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace truvex {

struct ShownWindow {
    QTemporaryDir dir;
    QStringList messages;
    TMainForm window{std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat)};

    ShownWindow()
    {
        window.SetInformationHandler([this](QWidget*, const QString& text) { messages << text; });
        window.show();
    }
    TProgramData& Project() { return window.Session().Project(); }

    // The active child window's widget as a `Child`; null when there is none
    // or it is of another kind.
    template <class Child>
    Child* ActiveChild()
    {
        QMdiSubWindow* active = window.MdiArea().activeSubWindow();
        return active ? dynamic_cast<Child*>(active->widget()) : nullptr;
    }
    // Runs a command and returns the child window it made active.
    template <class Child>
    Child* OpenChild(Command command)
    {
        window.Action(command)->trigger();
        return ActiveChild<Child>();
    }
};

// What the user does with the mouse and keyboard, sent where the user's
// input would go.

// A click on the tool bar's button of a command.
inline void ClickToolButton(TMainForm& window, Command command)
{
    QWidget* button = window.Menus().ToolBar()->widgetForAction(window.Action(command));
    QVERIFY(button && button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// Keys typed into whatever has the focus, one at a time (an editor a key
// opens receives the keys after it).
inline void TypeKeys(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, c.toLatin1());
    }
}

// A key with modifiers, such as a shortcut, pressed where the focus is (in
// the active window when no control has it).
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
    QApplication::processEvents();
}

// A menu item chosen by the keyboard: Alt and the menu's mnemonic, then keys
// typed into the open menu (an item's mnemonic per level of submenu; a
// mnemonic two items share selects the next of them, Return chooses it).
inline void ChooseMenuItem(Qt::Key menu, std::initializer_list<Qt::Key> items)
{
    PressKey(menu, Qt::AltModifier);
    for (Qt::Key item : items) {
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClick(popup, item);
        QApplication::processEvents();
    }
}

// A click on a cell of a table window's grid (row and column of the grid).
inline void ClickCell(TTableGrid& grid, int row, int column)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    QVERIFY(cell.isValid());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
}

// Answers the next message box with `button` once it is shown; its text goes
// to `text`.
inline void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* text)
{
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

// Types text into a field, as the user would, with the field focused.
inline void TypeIntoField(QLineEdit& field, const QString& text)
{
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, text);
}

// Types text into a cell's editor and presses Enter.
inline void TypeIntoCell(TTableGrid& grid, TGridCell cell, const QString& text)
{
    grid.SetCurrentDataCell(cell);
    grid.editItem(grid.currentItem());
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

}  // namespace truvex
