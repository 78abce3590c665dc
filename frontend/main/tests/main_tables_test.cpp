// The table windows on the offscreen platform: opened from the menus and
// sub-table buttons, their row buttons, typed entries and the Enter walk,
// points from a file and the clipboard, and closing with an Apply switch.
#include "editing_test_support.h"
#include "main/windows/TableForm.h"
#include "widgets/CurveChart.h"
#include "widgets/InfoBox.h"
#include "widgets/TableGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace truvex;

namespace {

// Adds a lookup of a table's window by the table's name in the project.
struct WindowFixture : ShownWindow {

    // The result is null when the table has no window or its window is not a TTableForm, so every
    // caller checks it.
    TTableForm* Form(const char* table) { return dynamic_cast<TTableForm*>(Project().Table(table).Window()); }
    // The menu command is triggered first and the window is then looked up by table name; nothing
    // ties the command to that table.
    TTableForm* Open(Command command, const char* table)
    {
        window.Action(command)->trigger();
        return Form(table);
    }
};

}  // namespace

class MainTablesTest : public QObject {
    Q_OBJECT
private slots:
    void soilLayersWithTheirParameterTable()
    {
        WindowFixture f;
        TTableForm* layers = f.Open(Command::DataSoilLayers, "NewSoil");
        QVERIFY(layers);
        QCOMPARE(layers->windowTitle(), QString("Soil Layers"));
        QVERIFY(layers->AddButton().isVisibleTo(layers));
        auto* type = qobject_cast<QComboBox*>(layers->Grid().cellWidget(0, 1));
        QVERIFY(type);
        QCOMPARE(type->count(), 7);
        type->setCurrentIndex(3);
        // setCurrentIndex does not emit activated in Qt, which only fires on user choice, so the
        // signal is emitted by hand to make the grid take Sand.
        emit type->activated(3);  // Sand
        auto* button = qobject_cast<QPushButton*>(layers->Grid().cellWidget(0, 3));
        QVERIFY(button);
        QCOMPARE(button->text(), QString("1: Sand"));
        button->click();
        TGridTable& sand = f.Project().Tables().SoilLayers().Column(SoilLayerColumn::Parameters).GetTable(0);
        auto* parameters = dynamic_cast<TTableForm*>(sand.Window());
        QVERIFY(parameters);
        QCOMPARE(parameters->windowTitle(), QString("Sand 1"));
        // The soil parameter window has a fixed set of two rows, so its Add and Delete buttons are
        // hidden.
        QVERIFY(!parameters->AddButton().isVisibleTo(parameters));
        QVERIFY(!parameters->DeleteButton().isVisibleTo(parameters));
        QCOMPARE(parameters->Grid().rowCount(), 2);

        // Opening again brings the same window forward.
        QCOMPARE(f.Open(Command::DataSoilLayers, "NewSoil"), layers);
        // The two sub-windows are the layers and the Sand 1 parameters, so reopening the layers
        // added no new window.
        QCOMPARE(f.window.MdiArea().subWindowList().size(), 2);
        // A new soil type frees the parameter table, and its window with it.
        emit qobject_cast<QComboBox*>(layers->Grid().cellWidget(0, 1))->activated(4);
        // processEvents lets the parameter window finish closing before the sub-windows are
        // counted.
        QApplication::processEvents();
        QCOMPARE(f.window.MdiArea().subWindowList().size(), 1);
    }

    void rowButtonsFollowTheRowCount()
    {
        WindowFixture f;
        TGridTable& pressure = f.Project().Tables().DistributedPressure();
        pressure.SetRowCount(99);
        // User earth pressure is switched on before the distributed pressure table is opened from
        // the Data menu.
        f.window.Action(Command::EarthPressureUser)->trigger();
        TTableForm* form = f.Open(Command::DataDistPressure, "DistLoad");
        QVERIFY(form->AddButton().isEnabled());
        form->AddButton().click();
        QCOMPARE(pressure.RowCount(), 100);
        // At 100 rows, Add and Insert are disabled: the table takes no more than 100 rows.
        QVERIFY(!form->AddButton().isEnabled() && !form->InsertButton().isEnabled());
        QVERIFY(pressure.IsModified());
        pressure.SetRowCount(3);
        // The row count was changed on the table alone, so the grid is rebuilt before a cell is
        // selected.
        form->Grid().Rebuild();
        form->Grid().SetCurrentDataCell({0, 0});
        form->DeleteButton().click();
        QCOMPARE(pressure.RowCount(), 2);
        // Deleting from 3 rows to 2 disables Delete, so 2 rows is the least this table keeps.
        QVERIFY(!form->DeleteButton().isEnabled());
        QCOMPARE(form->Grid().rowCount(), 2);
    }

    void typedEntries()
    {
        WindowFixture f;
        f.window.Action(Command::ApplyRestraints)->trigger();
        TTableForm* form = f.Open(Command::DataRestraints, "SoilLayer");
        QVERIFY(form);
        TTableGrid& grid = form->Grid();
        TGridTable& restraints = f.Project().Tables().Restraints();
        // The node column only takes integers: 1.5 is refused with a message, the cursor stays on
        // the cell, the stored node stays 0 and the edit stays open.
        TypeIntoCell(grid, {1, 0}, "1.5");
        QCOMPARE(f.messages, QStringList{"Entry must be an integer."});
        QCOMPARE(grid.CurrentDataCell(), (TGridCell{1, 0}));
        QCOMPARE(restraints.Column(RestraintColumn::Node).GetInt(0), 0);
        QVERIFY(!grid.CommitPending());  // the refused entry is still being edited

        f.messages.clear();
        TypeIntoCell(grid, {1, 0}, "2");
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(restraints.Column(RestraintColumn::Node).GetInt(0), 2);
        // Enter walks on: one row only, so to the next column.
        QCOMPARE(grid.CurrentDataCell(), (TGridCell{2, 0}));
    }

    void pointsFromFileAndClipboard()
    {
        WindowFixture f;
        TGridTable& sets = f.Project().Tables().ExternalPYCurves();
        f.window.Action(Command::ApplyExternalPY)->trigger();
        TTableForm* setsForm = f.Open(Command::DataExternalPY, "PYCurves2");
        QVERIFY(setsForm);
        QVERIFY(setsForm->Grid().rowCount() >= 2);
        // The column 2 button of the second set (row 1) opens that set's points window, which has
        // a chart and a file name field.
        qobject_cast<QPushButton*>(setsForm->Grid().cellWidget(1, 2))->click();
        TGridTable& curve = sets.Column(ExternalPYColumn::Points).GetTable(1);
        auto* form = dynamic_cast<TTableChartForm*>(curve.Window());
        QVERIFY(form && form->Chart() && form->FileName());
        QCOMPARE(form->windowTitle(), QString("External p-y Curve 2"));

        const QString file = f.dir.filePath("curve.txt");
        // The file has a header line and five points, and all five reach the table, the grid and
        // the chart; the last one has a resistance of -40.
        std::ofstream(file.toStdString()) << "y (in), p (lb/in)\n-2, 40\n-0.5, 25\n0, 0\n0.5, -25\n2, -40\n";
        form->FileName()->setText(file);
        form->ReadValuesFromFile();
        QCOMPARE(curve.RowCount(), 5);
        QCOMPARE(form->Grid().rowCount(), 5);
        QCOMPARE(form->Chart()->Points().size(), std::size_t(5));
        QCOMPARE(curve.Column(PYPointColumn::Resistance).GetFloat(4), -40.0L);

        // The first line, with three numbers, is not kept as a point. The paste replaces the five
        // points with the two comma pairs.
        QApplication::clipboard()->setText("1 2 3\r\n-1, 10\r\n1, -10");
        form->PasteValuesFromClipboard();
        QCOMPARE(curve.RowCount(), 2);
        QCOMPARE(curve.Column(PYPointColumn::Deflection).GetFloat(0), -1.0L);

        QApplication::clipboard()->clear();
        form->PasteValuesFromClipboard();
        QCOMPARE(f.messages, QStringList{"There is no text on the Clipboard"});
        f.messages.clear();
        // The temporary folder's path is not a readable file, so one message is shown and the two
        // points are kept.
        form->FileName()->setText(f.dir.path());
        form->ReadValuesFromFile();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(curve.RowCount(), 2);
    }

    void applySwitchOffClosesTheWindow()
    {
        WindowFixture f;
        f.window.Action(Command::ApplyRestraints)->trigger();
        QVERIFY(f.Open(Command::DataRestraints, "SoilLayer"));
        // Switching Apply Restraints off again closes the restraint window: the table has no form
        // at once, and the sub-window is gone once events have run.
        f.window.Action(Command::ApplyRestraints)->trigger();
        QVERIFY(!f.Project().ApplyRestraints);
        QVERIFY(!f.Form("SoilLayer"));
        QApplication::processEvents();
        QVERIFY(f.window.MdiArea().subWindowList().isEmpty());
    }
};

QTEST_MAIN(MainTablesTest)
#include "main_tables_test.moc"
