// The staged-construction dialog and the Stage Construction menu on the
// offscreen platform: stage files written, rewritten and deleted through
// the dialog's OK, stage switches, copying the previous stage, and the
// long-term switch that excludes stages.
#include "commands/StageOptions.h"
#include "editing_test_support.h"
#include "main/dialogs/StageDialog.h"
#include "project/TextFile.h"
#include "widgets/DataEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

using namespace truvex;

namespace {

// Gives the project a file name in the fixture's own temporary folder before any stage is set, so
// the stage checks below read files at the paths that Project().StageFile names from there.
struct StageFixture : ShownWindow {
    StageFixture()
    {
        Project().FileName = dir.filePath("cut.tx5d").toStdString();
    }
    // Stage numbers start at 1, as the tests use them; a stage with no file on disk gives false.
    bool StageFileExists(int stage) { return FileExists(Project().StageFile(stage)); }

    // The tool button's dialog (not modal), set to `count` and confirmed.
    void SetStages(int count)
    {
        // The tool button's dialog is not modal, so trigger returns at once and the dialog is
        // found as the window's first TDlgStage child.
        window.Action(Command::ToolStageOption)->trigger();
        auto* dialog = window.findChild<TDlgStage*>();
        QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
        // The Staged box is clicked only when its state differs from what `count` needs: above 1
        // it must be checked. As dialogRules shows, checking it sets the count to 2 and unchecking
        // it sets the count to 1.
        if (dialog->StagedBox().isChecked() != (count > 1))
            dialog->StagedBox().click();
        // Up and Down move the count one step per click, so the loops stop at `count` from either
        // side.
        while (dialog->StageCount() < count)
            dialog->UpButton().click();
        while (dialog->StageCount() > count)
            dialog->DownButton().click();
        // accept() stands for OK, which is where stage files are written, rewritten or deleted;
        // processEvents lets queued events run before the caller checks the files and the status
        // text.
        dialog->accept();
        QApplication::processEvents();
    }
    // Answers the next question box with `button`.
    void Answer(QMessageBox::StandardButton button)
    {
        // The click is deferred with a zero timer, so Answer must be called before the action that
        // shows the box. The timer then fires inside the box's own event loop; if no message box
        // is modal by then, nothing is clicked.
        QTimer::singleShot(0, &window, [button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(button)->click();
        });
    }
};

}  // namespace

class MainStagesTest : public QObject {
    Q_OBJECT
private slots:
    void dialogRules()
    {
        // Switching staging on from one stage gives two, switching it on at four keeps four, and
        // switching it off gives one.
        QCOMPARE(StageCountForSwitch(1, true), 2);
        QCOMPARE(StageCountForSwitch(4, true), 4);
        QCOMPARE(StageCountForSwitch(4, false), 1);
        QCOMPARE(StageCountStepped(5, true), 5);
        QCOMPARE(StageCountStepped(2, false), 2);

        // While staged, Down at 2 leaves the count at 2; unstaged, the count is 1 and Down is
        // disabled.
        TDlgStage dialog(1, {});
        QVERIFY(!dialog.StagedBox().isChecked() && !dialog.CountField().isEnabled() && !dialog.UpButton().isEnabled());
        dialog.StagedBox().click();
        QCOMPARE(dialog.StageCount(), 2);
        QVERIFY(dialog.CountField().isEnabled());
        dialog.DownButton().click();
        QCOMPARE(dialog.StageCount(), 2);
        dialog.StagedBox().click();
        QCOMPARE(dialog.StageCount(), 1);
        QVERIFY(!dialog.DownButton().isEnabled());
    }

    void modalFromTheMenu()
    {
        StageFixture f;
        bool modal = false;
        // Opened from the menu, the dialog is modal and trigger blocks until it closes, so the
        // check is armed first. reject() is Cancel, and the count stays 1.
        QTimer::singleShot(0, &f.window, [&modal] {
            auto* dialog = qobject_cast<TDlgStage*>(QApplication::activeModalWidget());
            modal = dialog != nullptr;
            if (dialog)
                dialog->reject();
        });
        f.window.Action(Command::StagedConstruction)->trigger();
        QVERIFY(modal);
        QCOMPARE(f.Project().StageCount, 1);
    }

    void stageFilesFollowTheCount()
    {
        StageFixture f;
        f.SetStages(3);
        QCOMPARE(f.Project().StageCount, 3);
        QVERIFY(f.StageFileExists(1) && f.StageFileExists(2) && f.StageFileExists(3) && !f.StageFileExists(4));
        std::vector<std::string> first = ReadTextLines(f.Project().StageFile(1));
        std::vector<std::string> second = ReadTextLines(f.Project().StageFile(2));
        // Each stage file starts with a line naming its stage and ends with the stage number. The
        // lines between are equal, so stage 2 starts with the same data as stage 1.
        QCOMPARE(second.front(), std::string(" Stage No : 2"));
        QCOMPARE(second.back(), std::string("2"));
        QCOMPARE(std::vector(first.begin() + 1, first.end() - 1), std::vector(second.begin() + 1, second.end() - 1));
        QVERIFY(f.window.Action(Command::StageMenu)->isVisible());
        QCOMPARE(f.window.StatusText(), QString("Construction Stage Number: 1"));

        f.SetStages(4);
        f.window.Action(Command::Stage3)->trigger();
        QCOMPARE(f.Project().CurrentStage, 3);
        // Going from 4 stages to 2 while on stage 3 moves the current stage back to 1 and deletes
        // the files for stages 3 and 4.
        f.SetStages(2);
        QCOMPARE(f.Project().CurrentStage, 1);
        QVERIFY(f.StageFileExists(2) && !f.StageFileExists(3) && !f.StageFileExists(4));

        f.SetStages(1);
        for (int stage = 1; stage <= 5; ++stage)
            QVERIFY(!f.StageFileExists(stage));
        QVERIFY(!f.window.Action(Command::StageMenu)->isVisible());
        QCOMPARE(f.window.StatusText(), QString());
    }

    void switchingAndCopying()
    {
        StageFixture f;
        f.SetStages(3);
        f.window.Action(Command::Stage2)->trigger();
        // With stage 2's file deleted, choosing stage 2 again does not write it, which shows that
        // choosing the current stage does nothing.
        std::filesystem::remove(f.Project().StageFile(2));
        f.window.Action(Command::Stage2)->trigger();  // the current stage: nothing happens
        QVERIFY(!f.StageFileExists(2));
        // The changed title makes stage 2 differ; leaving it for stage 3 writes its file before
        // the switch.
        f.Project().Title = "Second stage";
        f.window.Action(Command::Stage3)->trigger();  // stage 2 is written first
        QVERIFY(f.StageFileExists(2));
        QCOMPARE(f.window.StatusText(), QString("Construction Stage Number: 3"));

        // With the question answered No, copying the previous stage leaves this stage's changed
        // increment count and the current stage as they are.
        f.Project().IncrementCount = 77;
        f.Answer(QMessageBox::No);
        f.window.Action(Command::StageCopyPrevious)->trigger();
        QCOMPARE(f.Project().IncrementCount, 77);
        QCOMPARE(f.Project().CurrentStage, 3);
    }

    void longTermExcludesStages()
    {
        StageFixture f;
        // Long-term analysis turns off both ways into staging and shows the long-term soil item
        // instead.
        f.window.Action(Command::LongTermAnalysis)->trigger();
        QVERIFY(f.Project().LongTermAnalysis);
        QVERIFY(!f.window.Action(Command::StagedConstruction)->isEnabled());
        QVERIFY(!f.window.Action(Command::ToolStageOption)->isEnabled());
        QVERIFY(f.window.Action(Command::DataSoilLongTerm)->isVisible());
    }
};

QTEST_MAIN(MainStagesTest)
#include "main_stages_test.moc"
