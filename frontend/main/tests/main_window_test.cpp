// The main window on the offscreen platform: menus and tool bar built from
// the tables, states applied when a menu opens, the window's title and
// status, child windows and the settings written on closing.
#include "commands/MenuTable.h"
#include "main/dialogs/ControlOptions.h"
#include "main/MainForm.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <filesystem>

using namespace truvex;

namespace {

// A window with settings in a file of the test's own and information
// boxes captured instead of shown.
struct WindowFixture {
    // The folder is declared first because members are built in declaration order, and both
    // settingsFile and the window need it to exist.
    QTemporaryDir dir;
    QStringList messages;
    QString settingsFile = dir.filePath("settings.ini");
    // The window gets its own QSettings on the test's file, so the user's settings are never read
    // or written.
    TMainForm window{std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)};

    WindowFixture()
    {
        // Information boxes only add their text to messages, so no modal box stops the test, and
        // each test can check what would have been shown.
        window.SetInformationHandler([this](QWidget*, const QString& text) { messages << text; });
    }

    // Copies an example into the temporary folder and returns its path. std::filesystem::copy_file
    // throws when the target already exists, so each name can be copied only once per fixture.
    QString CopyExample(const char* name)
    {
        const QString target = dir.filePath(name);
        std::filesystem::copy_file(std::string(TRUVEX_EXAMPLES_DIR) + "/" + name, target.toStdString());
        return target;
    }
    // Emitting aboutToShow without showing the menu is enough for the window to apply that menu's
    // states.
    void OpenMenu(const char* title) { emit window.Menus().Menu(title)->aboutToShow(); }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Restores the working directory after every test, since recentFilesInTheFileMenu changes it.
    void cleanup() { QDir::setCurrent(startDir); }

    void menusFollowTheTable()
    {
        WindowFixture f;
        for (const TMenuDefinition& menu : MainMenus()) {
            QMenu* built = f.window.Menus().Menu(menu.title);
            QVERIFY2(built, menu.title);
            for (const TMenuEntry& entry : menu.entries)
                if (entry.kind == EntryKind::Item)
                    QCOMPARE(f.window.Action(entry.command)->text(), QString(entry.caption));
        }
        QCOMPARE(f.window.Action(Command::FileNew)->shortcut(), QKeySequence(QKeySequence::New));
        QCOMPARE(f.window.Action(Command::FileOpen)->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(f.window.Action(Command::FileSave)->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(f.window.Action(Command::GraphDMS)->toolTip(), QString("DMV Diagrams"));
        QCOMPARE(f.window.Action(Command::ToolRestartView)->toolTip(), QString("Restart View"));
        // With no project opened yet, the 3D tools and the stage menu are hidden and the
        // deflection graph is disabled.
        QVERIFY(!f.window.Action(Command::ToolRotating)->isVisible());  // the 3D tools wait for the view
        QVERIFY(!f.window.Action(Command::GraphDeflection)->isEnabled());
        QVERIFY(!f.window.Action(Command::StageMenu)->isVisible());
        QCOMPARE(f.window.windowTitle(), QString("TRUVEX 2015.5.17 - NewWall.tx5d"));
    }

    void stagedProjectFromTheCommandLine()
    {
        WindowFixture f;
        const QString wall = f.CopyExample("basement-three-stages-si.tx5d");
        // Start takes a command line: the program name followed by the file to open.
        f.window.Start({"truvex", wall});
        QCOMPARE(f.window.windowTitle(), QString("TRUVEX 2015.5.17 - Basement-three-stages-si.tx5d"));
        QCOMPARE(f.window.StatusText(), QString("Construction Stage Number: 1"));
        QVERIFY(f.window.Action(Command::StageMenu)->isVisible());
        // The stage items are enabled up to Stage3 here, and Stage4 is not.
        QVERIFY(f.window.Action(Command::Stage3)->isEnabled());
        QVERIFY(!f.window.Action(Command::Stage4)->isEnabled());
        QVERIFY(f.window.Action(Command::Stage1)->isChecked());
        // Nothing went through the information handler while the file was opened.
        QVERIFY(f.messages.isEmpty());

        f.window.Action(Command::Stage2)->trigger();
        QCOMPARE(f.window.Session().Project().CurrentStage, 2);
        QCOMPARE(f.window.StatusText(), QString("Construction Stage Number: 2"));
        QVERIFY(f.window.Action(Command::Stage2)->isChecked());
        QVERIFY(f.window.Action(Command::StageCopyPrevious)->isEnabled());
    }

    void optionsChangeTheProjectAndTheMenus()
    {
        WindowFixture f;
        TProgramData& project = f.window.Session().Project();
        // The Data menu's states are refreshed only when it is about to show, so it is opened
        // again after the option changes.
        f.OpenMenu("Da&ta");
        QVERIFY(!f.window.Action(Command::DataConcentratedLoads)->isEnabled());
        f.window.Action(Command::ApplyConcentratedLoads)->trigger();
        QVERIFY(project.ApplyConcentratedLoads);
        f.OpenMenu("Da&ta");
        QVERIFY(f.window.Action(Command::DataConcentratedLoads)->isEnabled());

        // Long-term analysis swaps the soil-layers item for its submenu and disables staged
        // construction and its tool.
        f.window.Action(Command::LongTermAnalysis)->trigger();
        QVERIFY(project.LongTermAnalysis);
        QVERIFY(!f.window.Action(Command::DataSoilLayers)->isVisible());
        QVERIFY(f.window.Action(Command::DataSoilLayersMenu)->isVisible());
        QVERIFY(!f.window.Action(Command::StagedConstruction)->isEnabled());
        QVERIFY(!f.window.Action(Command::ToolStageOption)->isEnabled());

        f.window.Action(Command::UnitsSI)->trigger();
        // SI is units value 2. The SI and English items are checked one at a time, and the change
        // marks the project modified.
        QCOMPARE(project.Units(), 2);
        QVERIFY(f.window.Action(Command::UnitsSI)->isChecked());
        QVERIFY(!f.window.Action(Command::UnitsEnglish)->isChecked());
        QVERIFY(project.IsModified());
    }

    void missingHelpDocumentIsNamed()
    {
        WindowFixture f;
        f.window.Action(Command::HelpUsersManual)->trigger();
        // The manual is not opened here, and the captured message names its file.
        QVERIFY(f.messages.back().contains("TRUVEX 2015 Users Manual.pdf"));
    }

    void editorOptionIsKeptOverARestart()
    {
        WindowFixture f;
        f.window.Start({"truvex"});
        f.window.Action(Command::TextEditorOption)->trigger();
        QMdiSubWindow* child = f.window.MdiArea().activeSubWindow();
        QVERIFY(child);
        auto* dialog = qobject_cast<TDlgControlOptions*>(child->widget());
        QVERIFY(dialog);
        QCOMPARE(dialog->EditorField().text(), QString(DefaultEditor));
        dialog->EditorField().setText("/usr/bin/mousepad");
        f.OpenMenu("&File");  // the active child commits its entries
        QCOMPARE(f.window.Settings().EditorPath, std::string("/usr/bin/mousepad"));
        // Closing succeeds, closes every child and writes the settings. The same file is then read
        // back the way a new start would read it.
        QVERIFY(f.window.close());
        QVERIFY(f.window.MdiArea().subWindowList().isEmpty());

        QSettings restarted(f.settingsFile, QSettings::IniFormat);
        TProgramSettings settings;
        ReadSettings(restarted, settings);
        QCOMPARE(settings.EditorPath, std::string("/usr/bin/mousepad"));
    }

    void recentFilesInTheFileMenu()
    {
        WindowFixture f;
        // The entry is written to the settings file before Start reads it. No file of that name is
        // created, yet it is still listed.
        QSettings(f.settingsFile, QSettings::IniFormat).setValue("File1", f.dir.filePath("pit.tx5d"));
        f.window.Start({"truvex"});
        QDir::setCurrent(f.dir.path());
        f.OpenMenu("&File");
        const QList<QAction*> items = f.window.Menus().Menu("&File")->actions();
        // The entry reads "&1 " followed by the file name alone, without its folder.
        const auto recent = std::find_if(items.begin(), items.end(), [](QAction* a) { return a->text() == "&1 pit.tx5d"; });
        QVERIFY(recent != items.end());
        QVERIFY((*recent)->isVisible());
    }

private:
    // Captured when the test object is built, before any test changes the working directory.
    QString startDir = QDir::currentPath();
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
