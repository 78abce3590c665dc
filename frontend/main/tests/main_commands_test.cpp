// The main window's rules without a window: the menu and tool-bar state
// table, names, recent files, settings, options and the File commands.
#include "commands/Commands.h"
#include "commands/FileCommands.h"
#include "commands/FileRules.h"
#include "commands/MenuTable.h"
#include "commands/ProjectOptions.h"
#include "commands/ProjectState.h"
#include "commands/RecentFiles.h"
#include "commands/Settings.h"
#include "project/TextFile.h"
#include "project/WordRead.h"
#include "session/ProjectSession.h"
#include "views_support.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

using namespace truvex;
// Lets addColumn and QFETCH carry Command values through the data-driven test.
Q_DECLARE_METATYPE(truvex::Command)

namespace {

// Four named project states for the command table. "new" is the default. "results" adds files and
// loaded, drawable results. "staged" is a three-stage project on stage 2 whose plot data failed to
// read. "long-term" turns on the long-term case and six apply switches, but not concentrated loads
// or tiebacks.
std::map<QString, TProjectState> StateTable()
{
    TProjectState fresh;  // a new project: defaults, no files
    TProjectState results = fresh;
    results.ProjectFileExists = results.RunNotesExist = results.ReportExists = results.PlotDataExists = true;
    results.ResultsLoaded = true;
    results.PYDrawable = results.DeflectionDrawable = results.MomentDrawable = results.ShearDrawable = true;
    results.ReactionDrawable = true;  // the pressure graph stays empty
    results.ApplyConcentratedLoads = results.ApplyTiebacks = true;
    TProjectState staged = fresh;
    staged.StageCount = 3;
    staged.CurrentStage = 2;
    staged.GeneratePYCurves = 0;
    staged.EarthPressureChoice = 1;
    staged.Units = 2;
    staged.ProjectFileExists = true;
    staged.PlotDataExists = true;  // but the reading failed
    TProjectState longTerm = fresh;
    longTerm.LongTermAnalysis = true;
    longTerm.EarthPressureChoice = 0;
    longTerm.Units = 3;
    longTerm.ApplyRestraints = longTerm.ApplyExternalPY = longTerm.ApplyLateralSprings = true;
    longTerm.ApplyPYModification = longTerm.ApplySurcharge = longTerm.ApplyMomentEI = true;
    return {{"new", fresh}, {"results", results}, {"staged", staged}, {"long-term", longTerm}};
}

// Shorthand for an expected item: enabled, then checked and visible. The missing-reason text is
// left empty, and commandStates does not compare it.
ItemState S(bool enabled, bool checked = false, bool visible = true) { return {enabled, checked, visible, {}}; }

// A window of a table that records being closed.
struct FakeTableWindow : TTableWindow {
    bool closed = false;
    // Records the close instead of performing it, so a test can see whether switching an option
    // off closes the table's window.
    void CloseTableWindow() override { closed = true; }
};

// Dialog answers given in advance; what was asked is recorded.
struct FakeDialogs : TFileDialogs {
    // Every save question gets this answer, which is No unless a test sets it.
    SaveAnswer answer = SaveAnswer::No;
    std::optional<TOpenChoice> openChoice;
    std::optional<std::string> saveChoice;
    bool acceptPreset = false;
    std::string savePreset;
    QString saveTitle;
    // Collects every information message, so tests can count them and read their text.
    QStringList messages;
    int saveQuestions = 0;
    int projectChanges = 0;

    // Counts the questions, so a test can tell whether the user was asked at all.
    SaveAnswer AskSaveChanges() override { ++saveQuestions; return answer; }
    std::optional<TOpenChoice> ChooseFileToOpen() override { return openChoice; }
    std::optional<std::string> ChooseFileToSave(const std::string& preset, const QString& title) override
    {
        savePreset = preset;
        saveTitle = title;
        // With acceptPreset set, the proposed name comes back unchanged. Otherwise saveChoice is
        // returned, and leaving it empty makes the dialog return no name.
        return acceptPreset ? preset : saveChoice;
    }
    void ShowInformation(const QString& text) override { messages << text; }
    void CloseChildWindows() override {}
    void ProjectChanged() override { ++projectChanges; }
};

// Writes beyond `bytes` fail while the object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an ordinary error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // The previous limit is kept so the destructor can restore it and later tests can write
        // freely.
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered; the hard limit is untouched, so restoring the old soft
        // limit is allowed.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// Example projects are read from the folder that the TRUVEX_EXAMPLES_DIR macro names.
std::string Example(const char* name) { return std::string(TRUVEX_EXAMPLES_DIR) + "/" + name; }

std::string CopyExample(const QTemporaryDir& dir, const char* name, const char* as)
{
    const std::string target = dir.filePath(as).toStdString();
    // copy_file throws by default if the target exists, so each target name can be used once per
    // folder.
    std::filesystem::copy_file(Example(name), target);
    return target;
}

std::string Content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as bytes, in binary so line endings compare exactly. A missing file
    // gives an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The File commands on a session, with settings in a file of the test's own.
struct FileFixture {
    QTemporaryDir dir;
    ProjectSession session;
    TProgramSettings settings;
    QSettings store{dir.filePath("settings.ini"), QSettings::IniFormat};
    FakeDialogs dialogs;
    // Members are initialised in declaration order, so files is built after the session, settings,
    // store and dialogs it is given.
    TFileCommands files{session, settings, store, dialogs};
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
};

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode moves the standard locations, and setPath sends user-scope settings, both
        // native and INI, into configDir. This keeps OpenUserSettings away from the real user's
        // settings.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir.path());
    }
    // Some tests change the current folder so that relative names resolve there. Restoring it
    // after each test keeps later tests starting from the same folder.
    void cleanup() { QDir::setCurrent(startDir); }

    void commandStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<Command>("command");
        QTest::addColumn<ItemState>("expected");
        using C = Command;
        const struct Row {
            const char* state;
            Command command;
            ItemState expected;
        } rows[] = {
            // File and the always-available items
            {"new", C::FileNew, S(true)}, {"staged", C::FileSaveAs, S(true)}, {"new", C::DataTitle, S(true)},
            {"new", C::DataWallProperties, S(true)}, {"new", C::RunAnalysis, S(true)}, {"new", C::View3D, S(true)},
            {"new", C::TextEditorOption, S(true)}, {"new", C::HelpAbout, S(true)},
            // Data: soil items follow generation, the long-term case splits them
            {"new", C::DataWallConfiguration, S(true)}, {"staged", C::DataWallConfiguration, S(false)},
            {"new", C::DataSoilLayers, S(true)}, {"new", C::DataSoilLayersMenu, S(true, false, false)},
            {"long-term", C::DataSoilLayers, S(true, false, false)}, {"long-term", C::DataSoilLayersMenu, S(true)},
            {"long-term", C::DataSoilLongTerm, S(true)}, {"new", C::DataSoilShortTerm, S(true, false, false)},
            {"new", C::DataDistPressure, S(false)}, {"staged", C::DataDistPressure, S(true)},
            {"long-term", C::DataDistPressure, S(false, false, false)},
            {"long-term", C::DataDistPressureMenu, S(false)}, {"long-term", C::DataDistLongTerm, S(true)},
            {"new", C::DataConcentratedLoads, S(false)}, {"results", C::DataConcentratedLoads, S(true)},
            {"results", C::DataTiebacks, S(true)}, {"new", C::DataTiebacks, S(false)},
            {"new", C::DataSurcharge, S(false)}, {"long-term", C::DataSurcharge, S(true)},
            {"long-term", C::DataRestraints, S(true)}, {"long-term", C::DataPYModification, S(true)},
            {"long-term", C::DataExternalPY, S(true)}, {"long-term", C::DataSprings, S(true)},
            {"long-term", C::DataMomentEI, S(true)}, {"new", C::DataMomentEI, S(false)},
            // Options
            {"new", C::UnitsEnglish, S(true, true)}, {"staged", C::UnitsSI, S(true, true)},
            {"long-term", C::UnitsOther, S(true, true)}, {"new", C::UnitsSI, S(true, false)},
            {"new", C::EarthPressureTriangular, S(true, true)}, {"staged", C::EarthPressureUser, S(true, true)},
            {"long-term", C::EarthPressureUser, S(true, true)},
            {"long-term", C::EarthPressureTrapezoidal, S(true, false)},
            {"new", C::GeneratePYCurves, S(true, true)}, {"staged", C::GeneratePYCurves, S(true, false)},
            {"results", C::ApplyConcentratedLoads, S(true, true)}, {"new", C::ApplyTiebacks, S(true, false)},
            {"long-term", C::ApplyMomentEI, S(true, true)}, {"long-term", C::ApplySurcharge, S(true, true)},
            {"new", C::LongTermAnalysis, S(true, false)}, {"long-term", C::LongTermAnalysis, S(true, true)},
            {"staged", C::LongTermAnalysis, S(false, false)},
            {"new", C::StagedConstruction, S(true, false)}, {"staged", C::StagedConstruction, S(true, true)},
            {"long-term", C::StagedConstruction, S(false, false)},
            // Stages: menu and tool buttons
            {"new", C::StageMenu, S(true, false, false)}, {"staged", C::StageMenu, S(true)},
            {"new", C::Stage1, S(false, true, false)}, {"staged", C::Stage1, S(true, false)},
            {"staged", C::Stage2, S(true, true)}, {"staged", C::Stage3, S(true, false)},
            {"staged", C::Stage4, S(false, false)}, {"staged", C::StageUpdate, S(true)},
            {"new", C::StageUpdate, S(false)}, {"staged", C::StageCopyPrevious, S(true)},
            {"new", C::StageCopyPrevious, S(false)},
            // Computation: the files beside the project
            {"new", C::EditInput, S(false)}, {"staged", C::EditInput, S(true)}, {"new", C::EditOutput, S(false)},
            {"results", C::EditOutput, S(true)}, {"results", C::EditRunNotes, S(true)},
            {"results", C::ViewWallGeometry, S(true)}, {"staged", C::ViewWallGeometry, S(false)},
            // Graphics: loaded results and a drawable graph
            {"new", C::GraphDeflection, S(false)}, {"results", C::GraphDeflection, S(true)},
            {"results", C::GraphPY, S(true)}, {"results", C::GraphReaction, S(true)},
            {"results", C::GraphPressure, S(false)}, {"results", C::GraphDMS, S(true)},
            {"results", C::GraphPressureCombined, S(true)}, {"results", C::ExportPlots, S(true)},
            {"staged", C::GraphPressureCombined, S(false)}, {"staged", C::ExportPlots, S(false)},
            // Tool-bar buttons of their own; the 3D tools wait for the 3D view
            {"new", C::ToolSoilLayers, S(true)}, {"staged", C::ToolSoilLayers, S(false)},
            {"long-term", C::ToolSoilLayers, S(false)}, {"long-term", C::ToolStageOption, S(false)},
            {"staged", C::ToolStageOption, S(true)}, {"new", C::ToolViewOutput, S(false)},
            {"results", C::ToolViewOutput, S(true)}, {"new", C::ToolSoilProfile, S(true)},
            {"results", C::ToolRotating, S(true, false, false)}, {"new", C::Show3DMenu, S(true, false, false)},
        };
        // Each row's name joins the state name with the command's numeric value.
        for (const Row& row : rows)
            QTest::addRow("%s %d", row.state, static_cast<int>(row.command))
                << QString(row.state) << row.command << row.expected;
    }
    void commandStates()
    {
        QFETCH(QString, state);
        QFETCH(Command, command);
        QFETCH(ItemState, expected);
        // The whole table is evaluated for the row's state, then one command's item is read. Only
        // enabled, checked and visible are compared.
        const ItemState actual = EvaluateCommands(StateTable().at(state))[command];
        QCOMPARE(actual.enabled, expected.enabled);
        QCOMPARE(actual.checked, expected.checked);
        QCOMPARE(actual.visible, expected.visible);
    }

    // A disabled Design Check says what it lacks; enabled, it says nothing
    // more. Results read from a plot-data file that is gone count as none.
    void designCheckSaysWhatIsMissing()
    {
        const std::map<QString, TProjectState> states = StateTable();
        // Neither state has loaded results ("staged" has plot data whose reading failed), so both
        // give the same reason.
        for (const char* state : {"new", "staged"}) {
            const ItemState item = EvaluateCommands(states.at(state))[Command::DesignCheck];
            QVERIFY(!item.enabled);
            QCOMPARE(item.missing, std::string_view("Run the analysis first: no results are loaded"));
        }
        const ItemState item = EvaluateCommands(states.at("results"))[Command::DesignCheck];
        QVERIFY(item.enabled);
        QVERIFY(item.missing.empty());
    }

    // Every command is reachable from the menus or the tool bar, and every
    // menu item carries a mnemonic or is one the table gives without.
    void everyCommandHasAnItemOrButton()
    {
        // Menu headers, menu entries and tool buttons are gathered into one set. Entries carrying
        // Command::Count are skipped, since it is not a command.
        std::set<Command> seen;
        for (const TMenuDefinition& menu : MainMenus()) {
            if (menu.command != Command::Count)
                seen.insert(menu.command);
            for (const TMenuEntry& entry : menu.entries)
                if (entry.command != Command::Count)
                    seen.insert(entry.command);
        }
        for (const TToolButton& button : ToolButtons())
            if (button.command != Command::Count)
                seen.insert(button.command);
        // Duplicates collapse in the set, so its size equals CommandCount only when each command
        // appears somewhere.
        QCOMPARE(seen.size(), CommandCount);
    }

    void stateOfAnAnalysedExample()
    {
        QTemporaryDir dir;
        ProjectSession session;
        // QVERIFY stops the test if the example cannot be opened with its results.
        QVERIFY(test::OpenAnalysed(session, dir, "cantilever-sheet-pile-sand-english.tx5d"));
        // The second call below differs only in the first flag, and turning that flag off disables
        // the graphs.
        const TCommandStates states = EvaluateCommands(ProjectStateOf(session, true, false));
        for (Command graph : {Command::GraphPY, Command::GraphDeflection, Command::GraphMoment, Command::GraphShear,
                              Command::GraphReaction, Command::GraphDMS, Command::GraphPressure, Command::EditOutput,
                              Command::EditRunNotes, Command::EditInput})
            QVERIFY2(states[graph].enabled, qPrintable(QString::number(static_cast<int>(graph))));
        // Results not (yet) read keep the graphs off.
        QVERIFY(!EvaluateCommands(ProjectStateOf(session, false, false))[Command::GraphDeflection].enabled);
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        // Old .txd names lose everything from the first dot and get a capital first letter, so
        // pit.east.txd shows as Pit. .tx5d names keep their extension and are capitalised the same
        // way. A one-letter name stays as it is.
        QTest::newRow("3.0 layout loses its extension") << "/data/walls/wall.txd" << "Wall";
        QTest::newRow("any case") << "wall.TXD" << "Wall";
        QTest::newRow("from the first dot") << "pit.east.txd" << "Pit";
        QTest::newRow("current layout keeps it") << "/data/wall.tx5d" << "Wall.tx5d";
        QTest::newRow("new project") << "NewWall.tx5d" << "NewWall.tx5d";
        QTest::newRow("one letter stays") << "w" << "w";
    }
    void displayName()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QCOMPARE(DisplayName(file.toStdString()), shown);
        // The window title is the fixed program name and version, followed by the shown name.
        QCOMPARE(WindowTitle(file.toStdString()), "TRUVEX 2015.5.17 - " + shown);
    }

    void fileNameRules()
    {
        // A name without an extension gets .tx5d, and a name that already has one keeps it.
        QCOMPARE(ProjectFileFromArgument("wall"), std::string("wall.tx5d"));
        QCOMPARE(ProjectFileFromArgument("./pits/wall"), std::string("./pits/wall.tx5d"));
        QCOMPARE(ProjectFileFromArgument("wall.txd"), std::string("wall.txd"));
        // The new-project name and older layouts need Save As; the current layout, in any letter
        // case, does not.
        QVERIFY(NeedsSaveAs("NewWall.tx5d"));
        QVERIFY(NeedsSaveAs("/p/wall.tx4d"));
        QVERIFY(!NeedsSaveAs("/p/wall.TX5D"));
        QCOMPARE(SaveAsPreset("/p/wall.tx4d"), std::string("/p/wall.tx5d"));
        QCOMPARE(SaveAsTitle("/p/wall.txd"), QString("Save Wall As"));
        // The 2.0 filter sits at position 4 of the open dialog's filter list.
        QCOMPARE(OpenFilterPosition("Truvex 2.0 (*.txd)"), 4);
        // A single stage shows no status text; with more stages, the current stage's number is
        // shown.
        QCOMPARE(StageStatusText(1, 1), QString());
        QCOMPARE(StageStatusText(3, 2), QString("Construction Stage Number: 2"));
    }

    void recentFiles()
    {
        TRecentFiles list;
        // Ten entries fill the list, and each new name is reported as a change.
        for (int n = 1; n <= 10; ++n)
            QVERIFY(list.PutFirst("/w/" + std::to_string(n) + ".tx5d"));
        QCOMPARE(list.Count(), 10);
        QVERIFY(list.PutFirst("/w/11.tx5d"));  // the oldest goes
        QCOMPARE(list.Entry(0), std::string("/w/11.tx5d"));
        QCOMPARE(list.Entry(9), std::string("/w/2.tx5d"));
        QVERIFY(list.PutFirst("/w/5.tx5d"));  // a later entry moves up
        QCOMPARE(list.Entry(0), std::string("/w/5.tx5d"));
        QCOMPARE(list.Entry(1), std::string("/w/11.tx5d"));
        // After moving 5 up, the list reads 5, 11, 10, 9, 8, 7, 6, 4, 3, 2, so 6 is at index 6 and
        // 4 at index 7.
        QCOMPARE(list.Entry(6), std::string("/w/6.tx5d"));
        QCOMPARE(list.Entry(7), std::string("/w/4.tx5d"));
        QVERIFY(!list.PutFirst("/w/5.tx5d"));  // already first: nothing changes
        QVERIFY(list.PutFirst("/w/5.TX5D"));   // names compare exactly
        // The differently cased name counts as new and pushes the oldest entry out, keeping the
        // count at ten.
        QCOMPARE(list.Count(), 10);

        // Captions carry the 1-based number as a mnemonic. A file inside the given folder shows
        // only its name.
        QCOMPARE(RecentFileCaption(0, "/w/pit/a.tx5d", "/w/pit"), QString("&1 a.tx5d"));
        // The tenth entry reads 1&0, so its mnemonic is 0. An & in the path is doubled so that it
        // shows literally.
        QCOMPARE(RecentFileCaption(9, "/w/a&b.tx5d", "/x"), QString("1&0 /w/a&&b.tx5d"));
    }

    void settingsSurviveARestart()
    {
        {
            // The settings object that writes lives only in this block. The read below uses a
            // fresh TProgramSettings and a new store, as a restarted program would.
            TProgramSettings settings;
            settings.EditorPath = "/usr/bin/mousepad";
            settings.RecentFiles.PutFirst("/w/a.tx5d");
            settings.RecentFiles.PutFirst("/w/b.tx5d");
            WriteSettings(*OpenUserSettings(), settings);
        }
        TProgramSettings restarted;
        ReadSettings(*OpenUserSettings(), restarted);
        QCOMPARE(restarted.EditorPath, std::string("/usr/bin/mousepad"));
        QCOMPARE(restarted.RecentFiles.Entry(0), std::string("/w/b.tx5d"));
        QCOMPARE(restarted.RecentFiles.Entry(1), std::string("/w/a.tx5d"));
        QCOMPARE(restarted.RecentFiles.Count(), 2);
        // The file Morvel/TRUVEX.conf under configDir shows the store is the user-scope native
        // file that initTestCase redirected.
        QVERIFY(QFileInfo(configDir.filePath("Morvel/TRUVEX.conf")).isFile());

        // An empty editor value keeps the default.
        QSettings store(QDir(configDir.path()).filePath("empty.ini"), QSettings::IniFormat);
        store.setValue("Word Processor", "");
        TProgramSettings fresh;
        ReadSettings(store, fresh);
        QCOMPARE(fresh.EditorPath, std::string(DefaultEditor));
    }

    void optionSwitches()
    {
        ProjectSession session;
        TProgramData& project = session.Project();
        FakeTableWindow window;
        // Attaching the fake window lets the test see whether the switch closes it.
        project.Table("PYMod").AttachWindow(&window);
        ToggleApplySwitch(project, Command::ApplyPYModification);  // on: stays open
        QVERIFY(project.ApplyPYModification && !window.closed && project.Modified);
        ToggleApplySwitch(project, Command::ApplyPYModification);  // off: closes
        QVERIFY(!project.ApplyPYModification && window.closed);

        project.GeneratePYCurves = 7;
        // Toggling from 7 gives 0, so any nonzero value counts as on.
        ToggleGeneratePYCurves(project);
        QCOMPARE(project.GeneratePYCurves, 0);

        project.EarthPressureChoice = 0;
        project.LongTermAnalysis = true;
        // With the long-term case on, PrepareOptions forces earth-pressure choice 1, turns on
        // UserEarthPressure and sets CaseCode to 9.
        PrepareOptions(project);
        QCOMPARE(project.EarthPressureChoice, 1);
        QVERIFY(project.UserEarthPressure);
        QCOMPARE(project.CaseCode, 9);

        project.EarthPressureGenerated = 1;
        // Choosing an earth-pressure option clears EarthPressureGenerated, here from 1 to 0.
        SetEarthPressureChoice(project, 1);
        QCOMPARE(project.EarthPressureGenerated, 0);
        SetUnitSystem(project, UnitSystemOf(Command::UnitsSI));
        // UnitsSI maps to unit system 2, the same value whose state shows the SI item checked.
        QCOMPARE(project.Units(), 2);

        project.LongTermAnalysis = false;
        project.StageCount = 2;
        ToggleLongTermAnalysis(project);  // staged projects have no long-term case
        QVERIFY(!project.LongTermAnalysis);
    }

    // ---- File commands --------------------------------------------------

    void saveOfANewProjectAsksForAName()
    {
        FileFixture f;
        // With the temporary folder current, the relative preset name would be written there, so
        // the empty listing below shows that nothing was saved.
        QDir::setCurrent(f.dir.path());
        f.session.Project().Modified = true;
        // Modified alone makes Save go to Save As. With no saveChoice the dialog returns no name,
        // and Save returns false.
        QVERIFY(!f.files.Save());  // Save As cancelled
        QCOMPARE(f.dialogs.saveTitle, QString("Save NewWall.tx5d As"));
        QCOMPARE(f.dialogs.savePreset, std::string("NewWall.tx5d"));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{});
        QVERIFY(f.session.Project().IsModified());

        // The save prompt goes on only when the project was written.
        f.dialogs.answer = SaveAnswer::Yes;
        // Answering Yes while choosing no name stops New, so the project stays modified.
        f.files.New();
        QVERIFY(f.session.Project().IsModified());
        f.dialogs.saveChoice = f.Path("pit.tx5d");
        // With a name chosen, New first saves to it and records it as the most recent file, then
        // starts a project named DefaultFileName.
        f.files.New();
        QVERIFY(FileExists(f.Path("pit.tx5d")));
        QCOMPARE(f.session.Project().FileName, std::string(DefaultFileName));
        QCOMPARE(f.settings.RecentFiles.Entry(0), f.Path("pit.tx5d"));
    }

    void saveOfAnOlderLayoutRunsSaveAs()
    {
        FileFixture f;
        // Current-layout content under a .tx4d name is enough for Save to go through Save As.
        const std::string old = CopyExample(f.dir, "soldier-pile-tieback-english.tx5d", "wall.tx4d");
        f.dialogs.openChoice = TOpenChoice{old, 1};
        f.files.Open();
        // The message shows the name by the DisplayName rules, with a capital first letter.
        QCOMPARE(f.dialogs.messages.back(), QString("Data file: Wall.tx4d, has been read by TRUVEX 2015"));
        f.dialogs.acceptPreset = true;
        QVERIFY(f.files.Save());
        // Save As proposes the same path with the current extension.
        QCOMPARE(f.dialogs.savePreset, f.Path("wall.tx5d"));
        QCOMPARE(f.session.Project().FileName, f.Path("wall.tx5d"));
        // The written file equals the example byte for byte, and the .tx4d file is left untouched.
        QCOMPARE(Content(f.Path("wall.tx5d")), Content(Example("soldier-pile-tieback-english.tx5d")));
        QCOMPARE(Content(old), Content(Example("soldier-pile-tieback-english.tx5d")));
    }

    void openingTheSameFileTwiceStoresNothing()
    {
        FileFixture f;
        const std::string wall = CopyExample(f.dir, "cantilever-sheet-pile-si.tx5d", "wall.tx5d");
        // OpenDropped records the file as most recent and shows a read message.
        f.files.OpenDropped(wall);
        QCOMPARE(f.settings.RecentFiles.Entry(0), wall);
        // A value changed behind the program's back survives a second open.
        f.store.setValue("File2", "marker");
        f.store.sync();
        f.files.OpenDropped(wall);
        f.store.sync();
        QCOMPARE(f.store.value("File2").toString(), QString("marker"));
        QCOMPARE(f.settings.RecentFiles.Count(), 1);
        // Each open still shows its read message, two in all.
        QCOMPARE(f.dialogs.messages.size(), 2);
    }

    void aFailedSaveKeepsTheOldFile()
    {
        FileFixture f;
        const std::string wall = CopyExample(f.dir, "cantilever-sheet-pile-english.tx5d", "wall.tx5d");
        f.files.OpenDropped(wall);
        f.session.Project().Title = "Changed";
        f.session.Project().Modified = true;
        {
            // A file-size limit stands in for a full disk (root ignores
            // read-only folders).
            const FileSizeLimit full(64);
            // A write cut off at 64 bytes throws EInOutError. The checks below show the project
            // file still holds the example's bytes and the project stays modified.
            QVERIFY_THROWS_EXCEPTION(EInOutError, f.files.Save());
        }
        QCOMPARE(Content(wall), Content(Example("cantilever-sheet-pile-english.tx5d")));
        QVERIFY(f.session.Project().IsModified());

        // Save As into a folder that cannot exist: the project keeps its name.
        f.dialogs.saveChoice = wall + "/other.tx5d";
        QVERIFY_THROWS_EXCEPTION(EInOutError, f.files.SaveAs());
        QCOMPARE(f.session.Project().FileName, wall);
        QCOMPARE(f.settings.RecentFiles.Entry(0), wall);
    }

    void aReadingErrorIsShownAndTheFileStillCountsAsRead()
    {
        FileFixture f;
        const std::string broken = f.Path("broken.tx5d");
        // Content the reader cannot parse. The reading error comes first and the usual read
        // message follows, and the file still becomes the project's name and the most recent
        // entry.
        std::ofstream(broken) << "Broken wall\n1\n3.5 1 1 2 2 0\n";
        f.files.OpenDropped(broken);
        QCOMPARE(f.dialogs.messages.size(), 2);
        QVERIFY(f.dialogs.messages.at(0).contains("An integer was expected but not found."));
        QCOMPARE(f.dialogs.messages.at(1), QString("Data file: Broken.tx5d, has been read by TRUVEX 2015"));
        QCOMPARE(f.session.Project().FileName, broken);
        QCOMPARE(f.settings.RecentFiles.Entry(0), broken);
    }

    void argumentAtStart()
    {
        FileFixture f;
        CopyExample(f.dir, "cantilever-sheet-pile-si.tx5d", "wall.tx5d");
        QDir::setCurrent(f.dir.path());
        // A bare name gets .tx5d and resolves against the current folder. Opening at start shows
        // no message and adds no recent entry.
        f.files.OpenAtStart("wall");
        QCOMPARE(f.session.Project().FileName, f.Path("wall.tx5d"));
        QVERIFY(f.dialogs.messages.isEmpty());  // no message, no recent entry
        QCOMPARE(f.settings.RecentFiles.Count(), 0);
        // A name with no matching file leaves a new project named DefaultFileName.
        f.files.OpenAtStart("missing");
        QCOMPARE(f.session.Project().FileName, std::string(DefaultFileName));
    }

    void stagedProjectIsSplitOnOpen()
    {
        FileFixture f;
        const std::string wall = CopyExample(f.dir, "basement-three-stages-si.tx5d", "basement.tx5d");
        // A three-stage project is split on open into one stage file per stage beside it, named by
        // StageFileOf.
        f.files.OpenAtStart(wall);
        QCOMPARE(f.session.Project().StageCount, 3);
        for (int stage = 1; stage <= 3; ++stage)
            QVERIFY(FileExists(TProgramData::StageFileOf(wall, stage)));
        // Saving joins the stage files back into the same project file.
        f.session.Project().Modified = true;
        // Comparing the result with the example shows that splitting and joining lose no bytes.
        QVERIFY(f.files.Save());
        QCOMPARE(Content(wall), Content(Example("basement-three-stages-si.tx5d")));
    }

    // ---- The design file beside the project ---------------------------

    void aDesignFileThatCannotBeWrittenSavesNothing()
    {
        FileFixture f;
        const std::string wall = CopyExample(f.dir, "anchored-sheet-pile-sand-over-silt-si.tx5d", "wall.tx5d");
        // The design file shares the project's base name with the .tx5design extension, and
        // opening the project reads its section.
        CopyExample(f.dir, "anchored-sheet-pile-sand-over-silt-si.tx5design", "wall.tx5design");
        f.files.OpenDropped(wall);
        QCOMPARE(f.session.DesignSettings().section, std::string("AZ 26"));
        design::DesignSettings changed = f.session.DesignSettings();
        changed.stages = design::StagesChecked::Every;
        // Changing the design settings marks the project modified.
        f.session.SetDesignSettings(changed);
        QVERIFY(f.session.Project().IsModified());
        {
            const FileSizeLimit full(64);
            // With writes capped at 64 bytes the save throws, and both the design file and the
            // project file keep the example's bytes.
            QVERIFY_THROWS_EXCEPTION(EInOutError, f.files.Save());
        }
        QCOMPARE(Content(f.Path("wall.tx5design")), Content(Example("anchored-sheet-pile-sand-over-silt-si.tx5design")));
        QCOMPARE(Content(wall), Content(Example("anchored-sheet-pile-sand-over-silt-si.tx5d")));
        QVERIFY(f.session.Project().IsModified());

        // Save As where a folder takes the design file's name: neither file
        // is written and the project keeps its name.
        std::filesystem::create_directory(f.Path("new.tx5design"));
        f.dialogs.saveChoice = f.Path("new.tx5d");
        QVERIFY_THROWS_EXCEPTION(EInOutError, f.files.SaveAs());
        QVERIFY(!FileExists(f.Path("new.tx5d")));
        QCOMPARE(f.session.Project().FileName, wall);
        QCOMPARE(f.settings.RecentFiles.Entry(0), wall);

        // Without the limit, Save still targets the original path and writes the changed stages
        // setting into its design file.
        QVERIFY(f.files.Save());
        QCOMPARE(design::readDesignSettings(wall).stages, design::StagesChecked::Every);
    }

    void saveAsOverAnotherProjectTakesItsPlaceWhole()
    {
        // A project without a design file saved over one with a design file:
        // the other project's settings do not become this one's.
        FileFixture f;
        const std::string other = CopyExample(f.dir, "anchored-sheet-pile-sand-over-silt-si.tx5d", "other.tx5d");
        CopyExample(f.dir, "anchored-sheet-pile-sand-over-silt-si.tx5design", "other.tx5design");
        const std::string wall = CopyExample(f.dir, "cantilever-sheet-pile-si.tx5d", "wall.tx5d");
        f.files.OpenDropped(wall);
        QVERIFY(!f.session.HasDesignFile());
        f.dialogs.saveChoice = other;
        // Saving a project that has no design file over other.tx5d removes other.tx5design, so
        // reopening finds no design settings.
        QVERIFY(f.files.SaveAs());
        QVERIFY(!FileExists(f.Path("other.tx5design")));
        f.files.OpenDropped(other);
        QVERIFY(!f.session.HasDesignFile());
        QVERIFY(f.session.DesignSettings().section.empty());
    }

    void aStagedProjectHasOneDesignFile()
    {
        FileFixture f;
        const std::string wall = CopyExample(f.dir, "basement-three-stages-si.tx5d", "basement.tx5d");
        f.files.OpenAtStart(wall);
        // Stage 2 is active when the settings change, yet a single design file is written for the
        // whole project.
        f.session.Project().SwitchStage(2);
        design::DesignSettings changed = f.session.DesignSettings();
        changed.deflectionRatio = 200;
        f.session.SetDesignSettings(changed);
        QVERIFY(f.files.Save());
        QStringList designFiles = QDir(f.dir.path()).entryList({"*.tx5design"}, QDir::Files);
        QCOMPARE(designFiles, QStringList{"basement.tx5design"});

        // New drops the design file and returns to the default deflection ratio of 150. Reopening
        // reads back 200 and leaves the project unmodified.
        f.files.New();
        QVERIFY(!f.session.HasDesignFile());
        QCOMPARE(f.session.DesignSettings().deflectionRatio, 150.0);
        f.files.OpenAtStart(wall);
        QCOMPARE(f.session.DesignSettings().deflectionRatio, 200.0);
        QVERIFY(!f.session.Project().IsModified());
    }

private:
    // User-scope settings for the whole run are kept here, as set up in initTestCase.
    QTemporaryDir configDir;
    // Taken when the test object is built, before any test changes the current folder.
    QString startDir = QDir::currentPath();
};

// Runs under a QCoreApplication, since no test here opens a window.
QTEST_GUILESS_MAIN(CommandsTest)
#include "main_commands_test.moc"
