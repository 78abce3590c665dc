// Shared by the main window's tests: a shown main window with settings in
// a folder of its own, messages captured and its active child at hand; for
// the editing windows, typing into a field or a table window's cell.
#pragma once

#include "MainForm.h"
#include "widgets/TableGrid.h"

#include <QApplication>
#include <QLineEdit>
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
