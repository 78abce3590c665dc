// Two project sessions side by side and on two threads: whatever one does
// (edits, unit switches, opening, saving, being destroyed) leaves the other's
// tables, sub-tables and project as they were. And the design file a
// session keeps beside its project.
#include "project_test_support.h"
#include "results_test_support.h"

#include "entry/Units.h"
#include "project/WordRead.h"
#include "session/ProjectSession.h"
#include "truvex/design/design_settings.h"

#include <QDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace truvex;
using namespace truvex::test;

namespace {

// Every value of a table and of its sub-tables, with their units and
// identifiers, as one text.
void AppendTable(const TGridTable& table, std::string& text)
{
    // The header records name, identifier, units, row count and modified flag, so a change to any
    // of them alters the snapshot, not only a change to cell values.
    text += table.Name() + "#" + std::to_string(table.Identifier()) + " units " + std::to_string(table.Units()) +
            " rows " + std::to_string(table.RowCount()) + (table.IsModified() ? " modified" : "") + "\n";
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column) {
            // A TTableColumn holds a sub-table in each cell, and that sub-table is appended
            // recursively between brackets. Every other cell is written as text followed by a tab.
            if (dynamic_cast<const TTableColumn*>(&table.Column(column))) {
                text += "[";
                AppendTable(table.Cell(column, row).GetTable(), text);
                text += "]";
            } else {
                text += table.Cell(column, row).GetText() + "\t";
            }
        }
        text += "\n";
    }
}

std::string Snapshot(const ProjectSession& session)
{
    const TProgramData& p = session.Project();
    // Project fields first, then every table in the session's order, so two equal snapshots show
    // no visible difference.
    std::string text = p.FileName + "|" + p.Title + "|" + std::to_string(p.Units()) + "|" +
                       std::to_string(static_cast<double>(p.FreeHeight)) + "|" + std::to_string(p.ApplyTiebacks) +
                       "|" + std::to_string(p.IsModified()) + "\n";
    for (const auto& table : session.Tables().Tables())
        AppendTable(*table, text);
    return text;
}

// TRUVEX_EXAMPLES_DIR is the examples folder, supplied at build time.
std::string Example(const char* name) { return std::string(TRUVEX_EXAMPLES_DIR) + "/" + name; }

// Everything one session may do to its project, ending with a save and a
// reopen of what was saved; returns the saved text.
std::string Exercise(ProjectSession& session, const std::string& folder)
{
    // Opens an example, adds a sand row and fills its sub-table, edits a pile-section cell,
    // switches units to English and back, and saves into the given folder. It then reopens the
    // saved file and starts a new project, so each call begins from a freshly opened example.
    session.Open(Example("bored-pile-wall-seven-soil-types-si.tx5d"), FileLayout::Current);
    TGridTable& soil = session.Tables().Table("NewSoil");
    soil.SetRowCount(soil.RowCount() + 1);
    soil.Column(0).SetText(soil.RowCount() - 1, "4");  // sand
    soil.Cell(2, soil.RowCount() - 1).GetTable().Column(0).SetText(0, "19");
    session.Tables().Table("PileSect").Column(3).SetText(0, "250000");
    // Switching there and back runs both unit conversions over the edited values.
    session.Project().SetUnits(UnitsEnglish);
    session.Project().SetUnits(UnitsSI);
    session.Project().FileName = folder + "/exercised.tx5d";
    session.Project().Save();
    // Read before the reopen and New, so the returned text is exactly what Save wrote.
    const std::string saved = ReadFile(session.Project().FileName);
    session.Open(session.Project().FileName, FileLayout::Current);
    session.New();
    return saved;
}

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void tablesKeepTheirIdentifiers();
    void oneSessionLeavesTheOtherAlone();
    void destroyedSessionLeavesSubTablesAlone();
    void sessionsOnTwoThreads();
    void openErrorCarriesTheReadersMessage();
    void resultsBelongToTheirSession();
    void designFileIsRewrittenOnlyWhenItsSettingsChanged();
};

void SessionTest::tablesKeepTheirIdentifiers()
{
    ProjectSession first;
    ProjectSession second;
    // Both sessions must report the same identifiers, so creating a second session does not
    // renumber tables.
    for (ProjectSession* session : {&first, &second}) {
        QCOMPARE(session->Tables().Table("PileSect").Identifier(), 15);
        QCOMPARE(session->Tables().Table("SoilLayer").Identifier(), 0);
        QCOMPARE(session->Tables().Table("Rows2").Identifier(), 0);
    }
}

void SessionTest::oneSessionLeavesTheOtherAlone()
{
    QTemporaryDir dir;
    ProjectSession untouched;
    untouched.Open(Example("anchored-soldier-pile-two-tiebacks-english.tx5d"), FileLayout::Current);
    TGridTable& soil = untouched.Tables().Table("NewSoil");
    // Taken before any other session exists. It is compared again while the busy session lives and
    // after that session is destroyed, and the soil table must still be the same object.
    const std::string before = Snapshot(untouched);

    {
        ProjectSession busy;
        Exercise(busy, dir.path().toStdString());
        busy.Open(Example("trench-wall-long-term-si.tx5d"), FileLayout::Current);
        busy.Project().SetUnits(UnitsEnglish);
        busy.Tables().ResetRows();
        QCOMPARE(Snapshot(untouched), before);
    }
    QCOMPARE(Snapshot(untouched), before);
    QCOMPARE(&untouched.Tables().Table("NewSoil"), &soil);
}

void SessionTest::destroyedSessionLeavesSubTablesAlone()
{
    ProjectSession first;
    { ProjectSession second; }
    TGridTable& soil = first.Tables().Table("NewSoil");
    soil.SetRowCount(2);
    for (const char* type : {"1", "4", "5", "7"}) {
        soil.Column(0).SetText(1, type);
        auto& column = dynamic_cast<TTableColumn&>(soil.Column(2));
        // For each soil type the sub-table of row 1 is rebuilt; it must have columns and must
        // report its parent, row index 1, as 2.
        column.RecreateCell(1);
        QVERIFY(soil.Cell(2, 1).GetTable().ColumnCount() > 0);
        QCOMPARE(soil.Cell(2, 1).GetTable().ParentRow(), 2);
    }
}

void SessionTest::sessionsOnTwoThreads()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("one") && QDir(dir.path()).mkpath("two"));
    std::string expected;
    {
        ProjectSession alone;
        // The lone run's saved text is the reference. Both threads must reproduce it from their
        // own folders, so the saved text cannot depend on the folder.
        expected = Exercise(alone, dir.filePath("one").toStdString());
    }
    std::string results[2];
    std::string failures[2];
    // Each thread writes only its own slot in results and failures, and these are read only after
    // both joins. Exceptions are caught inside the thread because one leaving a std::thread's
    // function calls std::terminate.
    const auto work = [&](int index) {
        try {
            ProjectSession session;
            const std::string folder = dir.filePath(index == 0 ? "one" : "two").toStdString();
            // Five rounds reuse one session, so state left over from one round would show in the
            // next save.
            for (int round = 0; round < 5; ++round)
                results[index] = Exercise(session, folder);
        } catch (const std::exception& error) {
            failures[index] = error.what();
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(failures[i], std::string());
        QVERIFY2(FirstDifference(results[i], expected).empty(), FirstDifference(results[i], expected).c_str());
    }
}

void SessionTest::openErrorCarriesTheReadersMessage()
{
    QTemporaryDir dir;
    const std::string faulty = WriteFile(dir, "faulty.tx5d", "Title\r\n1 0\t1\t3.5\t0\t0 0 1 0 0\r\n");
    ProjectSession session;
    // These five rows must be back to the table's minimum after the failed open, like every other
    // table. The file name and the title read before the error are kept.
    session.Tables().Table("PileSect").SetRowCount(5);
    try {
        session.Open(faulty, FileLayout::Current);
        QFAIL("no error");
    } catch (const EInOutError& error) {
        QCOMPARE(std::string(error.what()), std::string("Error on Line 2 Item 4\rAn integer was expected but not found."));
    }
    QCOMPARE(session.Project().FileName, faulty);
    QCOMPARE(session.Project().Title, std::string("Title"));
    QVERIFY(!session.Project().IsModified());
    for (const auto& table : session.Tables().Tables())
        QCOMPARE(table->RowCount(), table->MinRows());

    // A folder given as the file ends in a reading error as well.
    QVERIFY_THROWS_EXCEPTION(EInOutError, session.Open(dir.path().toStdString(), FileLayout::Current));
}

void SessionTest::resultsBelongToTheirSession()
{
    QTemporaryDir dir;
    // Runs the analysis of an example into dir; the later checks rely on the run having completed.
    const test::ExampleRun run = test::RunExample("trench-wall-long-term-si.tx5d", dir);
    QVERIFY(run.summary.status == RunSummary::Status::Completed);
    ProjectSession analysed;
    ProjectSession other;
    analysed.Open(run.projectFile.string(), FileLayout::Current);
    analysed.ReadResults(run.plotFile.string());
    // Curve count and result cases must both equal casesRun in the session that read the plot,
    // while the other session stays empty.
    QCOMPARE(analysed.Graphs().pltDef.Curves.Count(), run.summary.casesRun);
    QCOMPARE(static_cast<int>(analysed.Project().Results.Cases.size()), run.summary.casesRun);
    QCOMPARE(other.Graphs().pltDef.Curves.Count(), 0);
    QVERIFY(other.Project().Results.Cases.empty());

    try {
        // A missing plot file raises EInOutError whose message starts with PlotReadErrorMessage
        // and a carriage return, then names the file.
        analysed.ReadResults(dir.filePath("absent.tx5p").toStdString());
        QFAIL("no error");
    } catch (const EInOutError& error) {
        const std::string message = error.what();
        QVERIFY2(message.starts_with(std::string(PlotReadErrorMessage) + "\r"), error.what());
        QVERIFY2(message.find("absent.tx5p") != std::string::npos, error.what());
    }
}

// A design file written by hand, with a comment and two settings, is the
// user's: saving the project leaves it byte for byte, a new name takes a
// copy of it; settings set since are written in full, and then none of
// them counts as assumed any more.
void SessionTest::designFileIsRewrittenOnlyWhenItsSettingsChanged()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path project = folder / "wall.tx5d";
    std::filesystem::copy_file(Example("anchored-sheet-pile-sand-over-silt-si.tx5d"), project);
    // Only the section and two tieback settings are given, so every other setting counts as
    // assumed.
    const std::string handWritten = "# the client's section\nsection = AZ 26\ntieback_force = 300\ntieback_capacity = given\n";
    // The temporary stream is flushed and closed at the end of this statement, before the session
    // reads the file.
    std::ofstream(design::designFileFor(project)) << handWritten;
    const auto text = [](const std::filesystem::path& file) {
        // Binary mode keeps line endings untranslated, so the comparison is byte for byte.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    };

    ProjectSession session;
    session.Open(project.string(), FileLayout::Current);
    // The design file is read after Open, from the file beside the opened project.
    session.ReadDesignFile();
    QVERIFY(session.HasDesignFile());
    QVERIFY(!session.DesignSettings().assumed.empty());

    session.WriteDesignFile(project.string());
    QCOMPARE(text(design::designFileFor(project)), handWritten);
    const std::filesystem::path renamed = folder / "renamed.tx5d";
    session.WriteDesignFile(renamed.string());
    QCOMPARE(text(design::designFileFor(renamed)), handWritten);

    design::DesignSettings changed = session.DesignSettings();
    changed.deflectionRatio = 200;
    session.SetDesignSettings(changed);
    // With a setting changed, the full settings are written: the assumed list empties, and reading
    // back gives the new ratio alongside the hand-written section.
    session.WriteDesignFile(project.string());
    QVERIFY(session.DesignSettings().assumed.empty());
    const design::DesignSettings written = design::readDesignSettings(project);
    QCOMPARE(design::designSettingsText(written), design::designSettingsText(session.DesignSettings()));
    QVERIFY(written.assumed.empty());
    QCOMPARE(written.deflectionRatio, 200.0);
    QCOMPARE(written.section, std::string("AZ 26"));
}

QTEST_GUILESS_MAIN(SessionTest)
#include "frontend_session_test.moc"
