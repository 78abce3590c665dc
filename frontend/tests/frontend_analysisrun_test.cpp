// The Run Analysis command without a window, against the engine library of
// the build and small stand-ins for it. Every run goes through the same
// callbacks a window would supply, recorded here.
#include "project_test_support.h"
#include "results/PlotReader.h"
#include "run/AnalysisRun.h"
#include "session/ProjectSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace truvex {
namespace {

namespace fs = std::filesystem;

const fs::path EngineDir = TRUVEX_ENGINE_DIR;
const fs::path StandinDir = TRUVEX_STANDIN_DIR;
const fs::path ExamplesDir = TRUVEX_EXAMPLES_DIR;

// What the window was asked to do. Its Save stands in for the window's:
// Save As with a prepared answer for a project never saved.
struct WindowLog {
    explicit WindowLog(ProjectSession& session) : session(session) {}

    ProjectSession& session;
    // Unset means the user cancels Save As.
    std::optional<std::string> saveAsAnswer;
    int saveAsAsked = 0;
    std::vector<std::string> warnings;
    std::vector<std::string> information;
    // One entry for each SetResultsLoaded call, in order.
    std::vector<bool> resultsLoaded;
    std::vector<bool> cursor;
    int closed = 0;
    int refreshed = 0;
    std::function<void()> whileWaiting;  // runs when the wait cursor goes on

    TRunCallbacks Callbacks()
    {
        return {
            .Save =
                [this] {
                    TProgramData& project = session.Project();
                    // A project still under DefaultFileName counts as never saved and goes to Save
                    // As.
                    if (project.FileName != DefaultFileName) {
                        project.SaveProject();
                        return true;
                    }
                    ++saveAsAsked;
                    if (saveAsAnswer)
                        project.SaveProjectAs(*saveAsAnswer);
                    // Returning false is how a cancelled Save As reaches the run.
                    return saveAsAnswer.has_value();
                },
            .ShowWarning = [this](const std::string& text) { warnings.push_back(text); },
            .ShowInformation = [this](const std::string& text) { information.push_back(text); },
            .SetWaitCursor =
                [this](bool on) {
                    // Calls are recorded before the hook runs, so a hook that runs a nested run
                    // still leaves the outer entry first.
                    cursor.push_back(on);
                    if (on && whileWaiting)
                        whileWaiting();
                },
            .SetResultsLoaded = [this](bool loaded) { resultsLoaded.push_back(loaded); },
            .CloseChildWindows = [this] { ++closed; },
            .RefreshToolBar = [this] { ++refreshed; },
        };
    }
};

bool EngineLoaded()
{
    // RTLD_NOLOAD loads nothing: it returns a handle only when the library is already in the
    // process, and the dlclose drops the reference this call added.
    void* handle = dlopen((EngineDir / EngineLibraryName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

std::string Masked(std::string report)
{
    // Keeps the newline, fifteen blanks and "Date:  ", and replaces the rest of that line.
    static const std::regex dateLine(R"((\n {15}Date:  )[^\n]*)");
    // truvex-run names no licensee; the program writes ", " for two empty
    // identification texts.
    static const std::regex licensee(R"((licensed to:\n\n[^\n]*\n)[^\n]*)");
    // Masking the date and the licensee lets reports written at different times or by truvex-run
    // compare equal.
    report = std::regex_replace(report, dateLine, "$1<date and time>");
    return std::regex_replace(report, licensee, "$1<licensee>");
}

struct Outputs {
    std::string report;  // masked
    std::string plot;
    std::string notes;
    bool operator==(const Outputs&) const = default;
};

// Reads the three outputs beside the project, taking their paths as the run itself derives them.
Outputs OutputsOf(const std::string& projectFile)
{
    const TRunFiles files = RunFilesOf(projectFile);
    return {Masked(test::ReadFile(files.Report)), test::ReadFile(files.PlotData), test::ReadFile(files.Notes)};
}

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so the list does not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class AnalysisRunTest : public QObject {
    Q_OBJECT

    // Every working folder of a run is made here, so that a test can see
    // that none is left behind.
    QTemporaryDir tempRoot_;
    // Holds the copied examples and the outputs written beside them.
    QTemporaryDir dir_;

    // The empty second member leaves the user identification at its defaults: empty texts and
    // number 0.
    TRunSettings Settings(const fs::path& engineDir = EngineDir) const { return {engineDir, {}}; }

    // Opens a project as the window does, staged projects split into their
    // stage files.
    static void OpenProject(ProjectSession& session, const std::string& path)
    {
        // Staged projects are split after opening, as the window does, before any run.
        session.Open(path, FileLayout::Current);
        if (session.Project().StageCount > 1)
            session.Project().SplitStagedProject(FileLayout::Current);
    }

    // Opens a fresh copy of an example, under its own name or another; the
    // copy's path.
    std::string OpenExample(ProjectSession& session, const std::string& name, const std::string& copyName = {}) const
    {
        // The copy overwrites, so each test starts from the example as shipped; outputs left
        // beside it by an earlier test may still be there.
        const std::string path = (fs::path(dir_.path().toStdString()) / (copyName.empty() ? name : copyName)).string();
        fs::copy_file(ExamplesDir / name, path, fs::copy_options::overwrite_existing);
        OpenProject(session, path);
        return path;
    }

    // A run that ends, however it ends, leaves the engine unloaded, no working folder under the
    // temporary root, and no hand-off file beside the project or in the current folder.
    void VerifyCleanEnd(const std::string& projectFile) const
    {
        QVERIFY(!EngineLoaded());
        QVERIFY(NamesIn(tempRoot_.path().toStdString()).empty());
        QVERIFY(!fs::exists(fs::path(projectFile).parent_path() / HandOffFileName));
        QVERIFY(!fs::exists(fs::current_path() / HandOffFileName));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tempRoot_.isValid());
        // On POSIX std::filesystem::temp_directory_path reads TMPDIR, so every run folder lands
        // under tempRoot_, as the next line checks.
        qputenv("TMPDIR", tempRoot_.path().toLocal8Bit());
        QCOMPARE(fs::temp_directory_path(), fs::path(tempRoot_.path().toStdString()));
        QVERIFY(fs::exists(EngineDir / EngineLibraryName));
        // The engine must not be loaded before any test, or the unloaded checks would prove
        // nothing.
        QVERIFY(!EngineLoaded());
    }

    // A fresh session holds a project never saved, and with no prepared answer its Save As is
    // cancelled.
    void neverSavedProjectAsksForAName()
    {
        ProjectSession session;
        WindowLog window(session);
        TAnalysisRun run(session, window.Callbacks());
        const TRunOutcome outcome = run.Run(Settings());
        QCOMPARE(window.saveAsAsked, 1);
        // Cancelled: nothing shown, nothing written, nothing called.
        QVERIFY(window.warnings.empty());
        QVERIFY(window.information.empty());
        QVERIFY(!outcome.EngineCalled);
        // The default name must not have been written into the current folder.
        QVERIFY(!fs::exists(DefaultFileName));
        QCOMPARE(window.refreshed, 0);
        VerifyCleanEnd(session.Project().FileName);

        // With a name the run goes on under it.
        OpenExample(session, "cantilever-sheet-pile-si.tx5d");
        // Putting the default name back makes the opened example look never saved, so this time
        // Save As is answered.
        session.Project().FileName = DefaultFileName;
        const std::string chosen = test::PathIn(dir_, "chosen.tx5d");
        window.saveAsAnswer = chosen;
        QVERIFY(run.Run(Settings()).EngineCalled);
        QCOMPARE(session.Project().FileName, chosen);
        QVERIFY(fs::exists(RunFilesOf(chosen).Report));
        VerifyCleanEnd(chosen);
    }

    void warningStopsTheRun_data()
    {
        QTest::addColumn<int>("toNode");
        QTest::addColumn<double>("soilBottom");
        QTest::addColumn<QString>("warningStart");
        // With 80 nodes an end node of 81 fails the first check; the soil bottom of 30 ft is left
        // deep enough.
        QTest::newRow("stiffness") << 81 << 30.0 << "End Node, 81 in row 1";
        // An end node of 80 fits, so the 10 ft soil bottom, shallower than the wall, is what
        // fails.
        QTest::newRow("soil depth") << 80 << 10.0 << "Depth of Bottom of Soil Layering: 10 ft";
    }

    void warningStopsTheRun()
    {
        QFETCH(int, toNode);
        QFETCH(double, soilBottom);
        QFETCH(QString, warningStart);
        ProjectSession session;
        const std::string path = OpenExample(session, "cantilever-sheet-pile-sand-english.tx5d");
        TProgramData& project = session.Project();
        project.IncrementCount = 80;
        TGridTable& stiffness = session.Tables().Stiffness();
        stiffness.SetRowCount(1);
        stiffness.Cell(StiffnessColumn::FromNode, 0).SetInt(0);
        stiffness.Cell(StiffnessColumn::ToNode, 0).SetInt(toNode);
        TGridTable& soil = session.Tables().SoilLayers();
        soil.Cell(SoilLayerColumn::BottomDepth, soil.RowCount() - 1).SetFloat(soilBottom);
        // Without p-y curves or earth pressures the soil depth check would not apply.
        project.GeneratePYCurves = 1;

        WindowLog window(session);
        TAnalysisRun run(session, window.Callbacks());
        const TRunOutcome outcome = run.Run(Settings());
        QCOMPARE(window.warnings.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(window.warnings[0]).startsWith(warningStart));
        QVERIFY(window.information.empty());
        // The warning stops the run before the wait cursor is ever set.
        QVERIFY(window.cursor.empty());
        QVERIFY(!outcome.EngineCalled);
        QVERIFY(!fs::exists(RunFilesOf(path).Report));
        VerifyCleanEnd(path);
    }

    void engineLibraryProblems_data()
    {
        QTest::addColumn<QString>("engineDir");
        QTest::addColumn<bool>("called");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QString::fromStdString(StandinDir / "no-such-folder") << false
                                 << InitializeFailedMessage;
        QTest::newRow("without the entry") << QString::fromStdString(StandinDir / "standin-noentry") << false
                                           << InitializeFailedMessage;
        QTest::newRow("unresolved symbol") << QString::fromStdString(StandinDir / "standin-unresolved") << false
                                           << InitializeFailedMessage;
        QTest::newRow("refuses") << QString::fromStdString(StandinDir / "standin-refuses") << true
                                 << QString::fromStdString(RefusalMessage());
    }

    void engineLibraryProblems()
    {
        QFETCH(QString, engineDir);
        QFETCH(bool, called);
        QFETCH(QString, message);
        // Removed beforehand so that only this run could leave it behind; it must still be absent
        // afterwards.
        const fs::path marker = StandinDir / "standin-noentry" / "called";
        fs::remove(marker);
        ProjectSession session;
        const std::string path = OpenExample(session, "cantilever-sheet-pile-si.tx5d");
        // Removed so that a failed run can be seen to write no plot data.
        fs::remove(RunFilesOf(path).PlotData);

        WindowLog window(session);
        TAnalysisRun run(session, window.Callbacks());
        const TRunOutcome outcome = run.Run(Settings(engineDir.toStdString()));
        QCOMPARE(outcome.EngineCalled, called);
        QCOMPARE(window.information, std::vector<std::string>{message.toStdString()});
        QVERIFY(window.resultsLoaded.empty());
        QVERIFY(!fs::exists(marker));
        // The wait cursor goes on and off, and the tool bar and child windows are handled, only
        // when the engine was called.
        QCOMPARE(window.cursor, (called ? std::vector<bool>{true, false} : std::vector<bool>{}));
        QCOMPARE(window.refreshed, called ? 1 : 0);
        QCOMPARE(window.closed, called ? 1 : 0);
        QVERIFY(!run.IsRunning());
        QVERIFY(!fs::exists(RunFilesOf(path).PlotData));
        VerifyCleanEnd(path);
    }

    // One row for each project with the .tx5d extension in the examples folder.
    void everyExampleAsTruvexRunWritesIt_data()
    {
        QTest::addColumn<QString>("example");
        for (const auto& entry : fs::directory_iterator(ExamplesDir))
            if (entry.path().extension() == ".tx5d")
                QTest::newRow(entry.path().filename().c_str()) << QString::fromStdString(entry.path().filename());
    }

    // Runs each example through the library and then through truvex-run on the same file, and
    // requires the same three outputs.
    void everyExampleAsTruvexRunWritesIt()
    {
        QFETCH(QString, example);
        ProjectSession session;
        const std::string path = OpenExample(session, example.toStdString());

        WindowLog window(session);
        TAnalysisRun run(session, window.Callbacks());
        const TRunOutcome outcome = run.Run(Settings());
        QVERIFY(outcome.EngineCalled);
        QCOMPARE(outcome.EngineResult, 0);
        QCOMPARE(window.information, std::vector<std::string>{CompletedMessage});
        QCOMPARE(window.resultsLoaded, std::vector<bool>{true});
        QCOMPARE(window.cursor, (std::vector<bool>{true, false}));
        QCOMPARE(window.refreshed, 1);
        QCOMPARE(window.closed, 1);
        VerifyCleanEnd(path);

        // Beside the project, as truvex-run writes them for the same file.
        const Outputs program = OutputsOf(path);
        // The report must reach its end without any error text.
        QVERIFY(program.report.find("END OF ANALYSIS") != std::string::npos);
        QVERIFY(program.report.find("ERROR") == std::string::npos);
        QProcess cli;
        cli.start(TRUVEX_RUN_CLI, {QString::fromStdString(path)});
        // Waits at most 60000 ms; the command line tool overwrites the outputs beside the same
        // project.
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const Outputs reference = OutputsOf(path);
        // Comparing the first difference with an empty string shows where the reports part before
        // the whole comparison below.
        QCOMPARE(test::FirstDifference(program.report, reference.report), std::string());
        QVERIFY(program == reference);

        // The project's result arrays hold the deflections of every case.
        const TResultGraphs& graphs = session.Graphs();
        const TProjectResults& results = session.Project().Results;
        QVERIFY(graphs.pltDef.Curves.Count() >= 1);
        // There are at least as many result cases as deflection curves.
        QVERIFY(int(results.Cases.size()) >= graphs.pltDef.Curves.Count());
        long double largest = 0;
        for (int c = 0; c < graphs.pltDef.Curves.Count(); ++c) {
            const TLine& curve = graphs.pltDef.Curves.Line(c);
            const TStationValues& deflection = results.Cases[std::size_t(c)].Deflection;
            QVERIFY(int(deflection.size()) >= curve.PointCount());
            for (int j = 0; j < curve.PointCount(); ++j) {
                QVERIFY(std::isfinite(double(deflection[std::size_t(j)])));
                // Each curve point's X is the deflection of that case at that station, compared as
                // double.
                QCOMPARE(double(deflection[std::size_t(j)]), double(curve.Point(j).X));
                largest = std::max(largest, std::fabs(deflection[std::size_t(j)]));
            }
        }
        // At least one deflection must be non-zero, so an all-zero result cannot pass.
        QVERIFY(largest > 0);
    }

    void twoRunsGiveTheSameFiles()
    {
        ProjectSession session;
        const std::string path = OpenExample(session, "anchored-soldier-pile-two-tiebacks-si.tx5d");
        WindowLog window(session);
        TAnalysisRun run(session, window.Callbacks());
        TRunSettings settings = Settings();
        // The blanks around the second and third texts are trimmed before they are joined with ",
        // ", as the report searched below expects.
        settings.User = {"Harbour Works Ltd", " Design Office ", " Aberdeen ", 4711};
        run.Run(settings);
        const Outputs first = OutputsOf(path);
        run.Run(settings);
        // A second run over the same project must give byte-identical outputs apart from the
        // masked lines.
        QVERIFY(OutputsOf(path) == first);
        const std::string report = test::ReadFile(RunFilesOf(path).Report);
        QVERIFY(report.find("User Identification No. :      4711") != std::string::npos);
        QVERIFY(report.find("\n     Harbour Works Ltd\n     Design Office, Aberdeen\n") != std::string::npos);
        QCOMPARE(window.resultsLoaded, (std::vector<bool>{true, true}));
        VerifyCleanEnd(path);
    }

    void inputErrorThenCleanRun()
    {
        ProjectSession session;
        const std::string path = OpenExample(session, "cantilever-sheet-pile-si.tx5d");
        TGridTable& stiffness = session.Tables().Stiffness();
        // The end node of the last row is taken as the wall's last node.
        const int lastNode = stiffness.Cell(StiffnessColumn::ToNode, stiffness.RowCount() - 1).GetInt();
        stiffness.SetRowCount(1);
        // A section running upwards: its stations are out of order.
        stiffness.Cell(StiffnessColumn::FromNode, 0).SetInt(lastNode);
        stiffness.Cell(StiffnessColumn::ToNode, 0).SetInt(0);

        WindowLog window(session);
        TAnalysisRun run(session, window.Callbacks());
        // The engine returns 0 even though it stopped on the input error; the error shows only in
        // the report and the cut plot data.
        QCOMPARE(run.Run(Settings()).EngineResult, 0);
        // The plot-data file stops where the engine stopped: not loaded.
        QCOMPARE(window.information.size(), std::size_t(2));
        QCOMPARE(window.information[0], std::string(CompletedMessage));
        // The system's sentence, then the file, the line and what is wrong.
        const std::string& message = window.information[1];
        // Lines of this message are split by a lone CR; then comes the quoted plot path and ":
        // Error ".
        QVERIFY2(message.starts_with(std::string(PlotReadErrorMessage) + "\r\"" + RunFilesOf(path).PlotData + "\": Error "),
                 message.c_str());
        QCOMPARE(window.resultsLoaded, std::vector<bool>{false});
        const std::string report = test::ReadFile(RunFilesOf(path).Report);
        QVERIFY(report.find("     ERROR STOP -- STATIONS NOT IN ORDER") != std::string::npos);
        QVERIFY(report.find("     END OF ANALYSIS") != std::string::npos);
        VerifyCleanEnd(path);

        // Putting the section back in order makes the next run load its results.
        stiffness.Cell(StiffnessColumn::FromNode, 0).SetInt(0);
        stiffness.Cell(StiffnessColumn::ToNode, 0).SetInt(lastNode);
        run.Run(Settings());
        const Outputs fixed = OutputsOf(path);
        QVERIFY(fixed.report.find("ERROR") == std::string::npos);
        QCOMPARE(window.resultsLoaded, (std::vector<bool>{false, true}));
        VerifyCleanEnd(path);
    }

    // The run's temporary folder gone between its making and the call: the
    // engine is not called, the run says why, and the program goes on.
    void runFolderGoneBeforeTheCall()
    {
        ProjectSession session;
        OpenExample(session, "cantilever-sheet-pile-english.tx5d");
        WindowLog window(session);
        TAnalysisRun run(session, window.Callbacks());
        // Deletes every working folder of a run under the temporary root once the wait cursor goes
        // on, between the folder's making and the engine call.
        window.whileWaiting = [&] {
            for (const fs::directory_entry& entry : fs::directory_iterator(tempRoot_.path().toStdString()))
                if (entry.path().filename().string().starts_with("truvex-run-"))
                    fs::remove_all(entry.path());
        };
        QVERIFY(!run.Run(Settings()).EngineCalled);
        QCOMPARE(window.information.size(), std::size_t(1));
        QVERIFY2(window.information[0].starts_with("The analysis cannot be run in its temporary folder: "),
                 window.information[0].c_str());
        QVERIFY(!EngineLoaded());
        QVERIFY(!run.IsRunning());
        window.whileWaiting = nullptr;
        // With the hook cleared the same run object works again: the failure left nothing behind.
        QVERIFY(run.Run(Settings()).EngineCalled);
    }

    void secondRunWhileRunningIsRefused()
    {
        ProjectSession session;
        const std::string path = OpenExample(session, "cantilever-sheet-pile-english.tx5d");
        WindowLog window(session);
        TAnalysisRun run(session, window.Callbacks());
        bool nested = false;
        // The guard keeps the hook from running again inside the nested run.
        window.whileWaiting = [&] {
            if (nested)
                return;
            nested = true;
            QVERIFY(run.IsRunning());
            QVERIFY(!run.Run(Settings()).EngineCalled);
        };
        QVERIFY(run.Run(Settings()).EngineCalled);
        // The refused nested run reports ReinitializeMessage before the outer run reports
        // completion.
        QCOMPARE(window.information, (std::vector<std::string>{ReinitializeMessage, CompletedMessage}));
        VerifyCleanEnd(path);
    }

    void openingLoadsExistingResults()
    {
        ProjectSession session;
        const std::string path = OpenExample(session, "trench-wall-long-term-si.tx5d", "reopened.tx5d");
        // Before any run there is no plot-data file beside the copy, so nothing is loaded.
        QVERIFY(!LoadExistingResults(session));  // no plot data yet
        WindowLog window(session);
        TAnalysisRun(session, window.Callbacks()).Run(Settings());

        ProjectSession reopened;
        OpenProject(reopened, path);
        QVERIFY(LoadExistingResults(reopened));
        // This example gives two cases, each with its deflection curve and result arrays.
        QCOMPARE(reopened.Graphs().pltDef.Curves.Count(), 2);
        QCOMPARE(reopened.Project().Results.Cases.size(), std::size_t(2));

        // A plot-data file cut short is not loaded, and no message is shown.
        const std::string plot = RunFilesOf(path).PlotData;
        const std::string text = test::ReadFile(plot);
        // Writes the first half of the plot data back over the same file in dir_.
        test::WriteFile(dir_, fs::path(plot).filename().c_str(), text.substr(0, text.size() / 2));
        ProjectSession cut;
        OpenProject(cut, path);
        // Loading fails silently here: there are no callbacks to show a message.
        QVERIFY(!LoadExistingResults(cut));
    }
};

}  // namespace truvex

// Runs the test object with a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(truvex::AnalysisRunTest)
#include "frontend_analysisrun_test.moc"
