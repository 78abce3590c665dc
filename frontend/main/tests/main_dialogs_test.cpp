// The model dialogs on the offscreen platform: one instance each, values
// read on activation and written when another window becomes active or the
// dialog closes, invalid entries that keep the dialog, unit texts, and the
// concentrated-load switch.
#include "editing_test_support.h"
#include "main/dialogs/ModelDialogs.h"
#include "widgets/DataEdit.h"
#include "widgets/InfoBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace truvex;

// Each slot builds its own ShownWindow fixture, so a dialog, a message or a project value from one
// slot never carries into the next.
class MainDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void freeHeightInFeetBothDialogs()
    {
        ShownWindow f;
        auto* properties = f.OpenChild<TDlgWallProperties>(Command::DataWallProperties);
        QVERIFY(properties);
        // Typing alone marks the project modified, before any other window is made active.
        TypeIntoField(properties->Field(4), "20");
        QVERIFY(f.Project().Modified);
        // Opening this dialog makes it the active window, which is when the properties dialog
        // writes its entry to the project.
        auto* configuration = f.OpenChild<TDlgWallConfiguration>(Command::DataWallConfiguration);
        QVERIFY(configuration);
        // The 20 typed in feet is stored as 240, twelve times the shown value.
        QCOMPARE(f.Project().FreeHeight, 240.0L);
        // The configuration dialog reads the same stored height on its activation and shows it in
        // feet again.
        QCOMPARE(configuration->Field(0).text(), QString("20"));
        // One instance each.
        QCOMPARE(f.OpenChild<TDlgWallProperties>(Command::DataWallProperties), properties);
        // Reopening added no window, so the two dialogs are the only subwindows.
        QCOMPARE(f.window.MdiArea().subWindowList().size(), 2);
    }

    void invalidEntryKeepsTheDialog()
    {
        ShownWindow f;
        auto* properties = f.OpenChild<TDlgWallProperties>(Command::DataWallProperties);
        const int before = f.Project().IncrementCount;
        TypeIntoField(properties->Field(0), "301");
        // Asking for another dialog tries to leave this one, which commits the entry and fails on
        // the limit of 300.
        f.window.Action(Command::DataTitle)->trigger();
        QApplication::processEvents();  // the dialog is made active again once queued
        QCOMPARE(f.messages, QStringList{"Entry must be less than or equal to 300"});
        QCOMPARE(f.window.MdiArea().activeSubWindow()->widget(), properties);
        // The rejected value is never written, so the count keeps its earlier value.
        QCOMPARE(f.Project().IncrementCount, before);
        // Closing is refused as well while the entry stays invalid.
        TypeIntoField(properties->Field(0), "400");
        QVERIFY(!properties->parentWidget()->close());
        TypeIntoField(properties->Field(0), "120");
        QVERIFY(properties->parentWidget()->close());
        // A valid entry is written as the dialog closes.
        QCOMPARE(f.Project().IncrementCount, 120);
    }

    void siFieldsShowSiUnits()
    {
        ShownWindow f;
        // Units are switched before the dialog opens, so it shows SI unit labels from its first
        // activation.
        f.window.Action(Command::UnitsSI)->trigger();
        auto* configuration = f.OpenChild<TDlgWallConfiguration>(Command::DataWallConfiguration);
        TDataEdit& height = configuration->Field(0);
        QCOMPARE(configuration->UnitLabel(0).text(), QString("(m)"));
        QCOMPARE(configuration->UnitLabel(7).text(), QString("(kN/m^2)"));
        bool feetLabelKept = false;
        for (QLabel* label : configuration->findChildren<QLabel*>())
            feetLabelKept |= label->text() == "&Free Height of Wall, H (ft)";
        QVERIFY(feetLabelKept);

        // A unit switch while the dialog is open reads the project again.
        f.Project().FreeHeight = 6;
        // The field is loaded with 6 so that the switch below has a known value to convert.
        configuration->LoadEntries();
        f.window.Action(Command::UnitsEnglish)->trigger();
        QCOMPARE(configuration->UnitLabel(0).text(), QString("(ft)"));
        QCOMPARE(height.text(), QString("19.685039"));  // 6 m in feet, by the number text rule
    }

    void concentratedLoadsSwitch()
    {
        ShownWindow f;
        f.window.Action(Command::ApplyConcentratedLoads)->trigger();
        // Three rows are set so that the end of the slot can show that turning the switch off
        // keeps the rows.
        f.Project().Tables().ConcentratedLoads().SetRowCount(3);
        auto* loads = f.OpenChild<TDlgTableEntry>(Command::DataConcentratedLoads);
        QVERIFY(loads && loads->Switch());
        QVERIFY(loads->Switch()->isChecked() && loads->Button().isEnabled());
        loads->Button().click();
        QVERIFY(f.Project().Tables().ConcentratedLoads().HasWindow());
        // The user's click makes the dialog active first.
        f.window.MdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(loads->parentWidget()));
        // Cleared so that the check below sees only the mark set by the switch click.
        f.Project().Modified = false;
        loads->Switch()->click();
        QVERIFY(!loads->Button().isEnabled());
        QVERIFY(f.Project().Modified);
        QVERIFY(!f.Project().Tables().ConcentratedLoads().HasWindow());
        // Closing commits the unchecked switch to the project, while the table keeps its 3 rows.
        QVERIFY(loads->parentWidget()->close());
        QVERIFY(!f.Project().ApplyConcentratedLoads);
        QCOMPARE(f.Project().Tables().ConcentratedLoads().RowCount(), 3);
    }

    void titleOfAtMostEightyCharacters()
    {
        ShownWindow f;
        auto* title = f.OpenChild<TDlgTitle>(Command::DataTitle);
        QVERIFY(title);
        QCOMPARE(title->TitleField().text(), QString("New Wall"));
        title->TitleField().selectAll();
        // 100 characters are typed, but the field holds only the first 80.
        QTest::keyClicks(&title->TitleField(), QString(100, 'W'));
        QCOMPARE(title->TitleField().text().size(), 80);
        f.Project().Modified = false;
        // CommitEntries writes the field to the project without any change of active window.
        title->CommitEntries();
        QCOMPARE(f.Project().Title, std::string(80, 'W'));
        QVERIFY(f.Project().Modified);
    }
};

QTEST_MAIN(MainDialogsTest)
#include "main_dialogs_test.moc"
