/*
 * Tests a project split into construction stages, where each stage is kept in its own text file
 * beside the project file. Every slot starts from a fresh project that init builds in a temporary
 * directory. The project's events record status lines in status_ and questions in questions_, and
 * every question is answered with answer_. The tests call SetStageCount, SwitchStage,
 * CopyPreviousStage and the save and open methods, then read the stage files back. A stage file's
 * first line is its title: the project title for stage 1 and " Stage No : n" for the others. Its
 * last line is the stage number.
 */
#include "project_test_support.h"

#include "project/TextFile.h"

#include <QTest>

#include <functional>

using namespace truvex;
using namespace truvex::test;

// Qt Test runs init before each private slot and cleanup after it, so no test sees files or stages
// left by another.
class StagesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneStageMadeThree();
    void fewerStages();
    void backToOneStage();
    void switchStage();
    void copyPreviousStage();
    void moreStagesKeepCurrentEdits();
    void stageSwitchesFollowTheFile();
    void stageFileGenerationSwitch();
    void faultyStageFile();
    void savedAndReopened();
    void saveAsMovesStageFiles();
    void olderLayoutsRewritten_data();
    void olderLayoutsRewritten();

private:
    TProgramData& Project() { return *project_; }
    // Path of stage n's file, derived from the project's current file name, so it follows
    // SaveProjectAs.
    std::string Stage(int stage) const { return project_->StageFile(stage); }
    bool Exists(int stage) const { return FileExists(Stage(stage)); }
    // The project text of a stage file without its title line and end marker.
    std::string Body(int stage) const;

    // The project is built over *tables_, so cleanup resets project_ before tables_.
    std::unique_ptr<TInputTables> tables_;
    std::unique_ptr<TProgramData> project_;
    std::unique_ptr<QTemporaryDir> dir_;
    // Every text passed to ShowStatus, in order; tests read the first or the last.
    std::vector<std::string> status_;
    std::vector<std::string> questions_;
    // The reply every AskYesNo question gets; tests set it before calling CopyPreviousStage.
    bool answer_ = false;
};

void StagesTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    tables_ = TInputTables::FromResource();
    TProjectEvents events;
    events.ShowStatus = [this](const std::string& text) { status_.push_back(text); };
    events.AskYesNo = [this](const std::string& question) {
        questions_.push_back(question);
        return answer_;
    };
    project_ = std::make_unique<TProgramData>(*tables_, events);
    // The file name and increment count are set after New, so stage 1's file has the title "Staged
    // wall" and its record 3 starts with "30 ".
    project_->New();
    project_->Title = "Staged wall";
    project_->FileName = PathIn(*dir_, "staged.tx5d");
    project_->IncrementCount = 30;
    // Anything New reported is cleared, so tests see only the messages their own calls produce.
    status_.clear();
    questions_.clear();
}

void StagesTest::cleanup()
{
    project_.reset();
    tables_.reset();
    dir_.reset();
}

std::string StagesTest::Body(int stage) const
{
    // A file with a title, one record and the number "2" yields just that record; with two lines
    // the range is empty and the result is empty.
    std::vector<std::string> lines = ReadTextLines(Stage(stage));
    if (lines.size() < 2)
        return {};
    return JoinLines({lines.begin() + 1, lines.end() - 1});
}

void StagesTest::oneStageMadeThree()
{
    // A stage file left from elsewhere is not taken for the new stage.
    WriteFile(*dir_, "staged.st2", Crlf({" Stage No : 2", "stale"}));
    // Going from one stage to three writes all three files, each holding the same body.
    Project().SetStageCount(3);
    QCOMPARE(Project().StageCount, 3);
    QCOMPARE(Project().CurrentStage, 1);
    QVERIFY(Project().Modified);
    QCOMPARE(status_.front(), std::string("Construction Stage Number: 1"));
    for (int stage = 1; stage <= 3; ++stage) {
        QVERIFY(Exists(stage));
        // The stray " Stage No : 2" file with "stale" was overwritten, since its body now equals
        // stage 1's.
        QCOMPARE(Body(stage), Body(1));
    }
    QVERIFY(!Exists(4) && !Exists(5));
    const std::vector<std::string> second = ReadTextLines(Stage(2));
    QCOMPARE(second.front(), std::string(" Stage No : 2"));
    QCOMPARE(second.back(), std::string("2"));
    // The seventh value of record 2 follows the stage count: 3 here and 2 in fewerStages.
    QCOMPARE(second[1], std::string("1 0\t1\t0\t2\t2 0 3 0 0"));
    QCOMPARE(ReadTextLines(Stage(1)).front(), std::string("Staged wall"));
    QCOMPARE(ReadTextLines(Stage(1)).back(), std::string("1"));
    QCOMPARE(Project().Title, std::string("Staged wall"));
}

void StagesTest::fewerStages()
{
    Project().SetStageCount(4);
    Project().SwitchStage(3);
    // Cutting the count from 4 to 2 while stage 3 is current goes back to stage 1, removes the
    // files above the count and rewrites the count in the files that remain.
    Project().SetStageCount(2);
    QCOMPARE(Project().CurrentStage, 1);
    QVERIFY(Exists(1) && Exists(2));
    QVERIFY(!Exists(3) && !Exists(4));
    QCOMPARE(ReadTextLines(Stage(2))[1], std::string("1 0\t1\t0\t2\t2 0 2 0 0"));
    QCOMPARE(status_.back(), std::string("Construction Stage Number: 1"));
}

void StagesTest::backToOneStage()
{
    Project().SetStageCount(3);
    WriteFile(*dir_, "staged.st5", "left over\r\n");
    // Returning to one stage removes every stage file up to MaxStages, including the stray one for
    // stage 5, and the status text becomes empty.
    Project().SetStageCount(1);
    for (int stage = 1; stage <= MaxStages; ++stage)
        QVERIFY(!Exists(stage));
    QCOMPARE(Project().StageCount, 1);
    QCOMPARE(Project().CurrentStage, 1);
    QCOMPARE(status_.back(), std::string());
}

void StagesTest::switchStage()
{
    Project().SetStageCount(3);
    Project().SwitchStage(2);
    QCOMPARE(status_.back(), std::string("Construction Stage Number: 2"));
    // A switch also takes the title of the new stage's file.
    QCOMPARE(Project().Title, std::string(" Stage No : 2"));
    Project().IncrementCount = 22;

    // To the same stage: nothing is written or read.
    DeleteFileIfExists(Stage(2));
    Project().SwitchStage(2);
    QVERIFY(!Exists(2));
    QCOMPARE(Project().IncrementCount, 22);

    // To another: the current stage is written first.
    Project().SwitchStage(3);
    // Record 3 is the third line and begins with the increment count, so "22 " shows that stage 2
    // was written before stage 3 was read.
    QCOMPARE(ReadTextLines(Stage(2))[2].substr(0, 3), std::string("22 "));
    // Stage 3 is read back with the 30 that init set, not with the 22 still in memory.
    QCOMPARE(Project().IncrementCount, 30);
    QCOMPARE(Project().StageFileName, Stage(3));
    Project().SwitchStage(2);
    QCOMPARE(Project().IncrementCount, 22);
    Project().SwitchStage(1);
    QCOMPARE(Project().Title, std::string("Staged wall"));
}

void StagesTest::copyPreviousStage()
{
    Project().SetStageCount(3);
    Project().SwitchStage(2);
    Project().IncrementCount = 22;
    // Writes 22 into stage 2's file, because the copy reads the previous stage from disk.
    Project().UpdateCurrentStage();
    Project().SwitchStage(3);
    Project().IncrementCount = 33;
    const std::string before = ReadFile(Stage(3));

    answer_ = false;
    // With a "no" answer, neither memory (still 33) nor stage 3's file changes.
    Project().CopyPreviousStage();
    QCOMPARE(questions_.back(), std::string("Do you want to copy all information from Stage 2 to Stage 3"));
    QCOMPARE(Project().IncrementCount, 33);
    QCOMPARE(ReadFile(Stage(3)), before);

    answer_ = true;
    Project().CopyPreviousStage();
    QCOMPARE(Project().CurrentStage, 3);
    QCOMPARE(Project().IncrementCount, 22);
    // With a "yes" answer, stage 2's body is loaded into stage 3, but the title and final number
    // stay stage 3's.
    QCOMPARE(Body(3), Body(2));
    QCOMPARE(ReadTextLines(Stage(3)).front(), std::string(" Stage No : 3"));
    QCOMPARE(ReadTextLines(Stage(3)).back(), std::string("3"));

    // Stage 1 has no previous stage.
    Project().SwitchStage(1);
    const std::size_t asked = questions_.size();
    // On stage 1 no question is asked, so the number of recorded questions does not change.
    Project().CopyPreviousStage();
    QCOMPARE(questions_.size(), asked);
}

void StagesTest::moreStagesKeepCurrentEdits()
{
    Project().SetStageCount(2);
    Project().SwitchStage(2);
    Project().IncrementCount = 22;
    // Adding a stage keeps stage 2 current and first writes its unsaved 22, so the new stage 3
    // copies that value.
    Project().SetStageCount(3);
    QCOMPARE(Project().CurrentStage, 2);
    QCOMPARE(Project().IncrementCount, 22);
    QCOMPARE(ReadTextLines(Stage(2))[2].substr(0, 3), std::string("22 "));
    // The new stage starts as a copy of the last existing one.
    QCOMPARE(Body(3), Body(2));
    // Stage 1's file keeps the 30 from init.
    QCOMPARE(ReadTextLines(Stage(1))[2].substr(0, 3), std::string("30 "));
}

void StagesTest::stageSwitchesFollowTheFile()
{
    Project().ApplyRestraints = true;
    Project().ApplyConcentratedLoads = true;
    // Both flags are kept per stage: setting them off in stage 2 leaves stage 1's file with them
    // on.
    Project().SetStageCount(2);
    Project().SwitchStage(2);
    Project().ApplyRestraints = false;
    Project().ApplyConcentratedLoads = false;
    Project().SwitchStage(1);
    QVERIFY(Project().ApplyRestraints && Project().ApplyConcentratedLoads);
    Project().SwitchStage(2);
    QVERIFY(!Project().ApplyRestraints && !Project().ApplyConcentratedLoads);
    Project().UpdateCurrentStage();
    QCOMPARE(ReadTextLines(Stage(2))[1], std::string("1 0\t1\t0\t2\t2 0 2 0 0"));
}

// expectError passes only on an EInOutError carrying IncompleteFileMessage. Any other exception
// type propagates out of the test.
void StagesTest::faultyStageFile()
{
    // Stage 2's file ends in record 2: every operation that reads it
    // raises the reader's message, and leaves a usable project.
    const std::string faulty = Crlf({" Stage No : 2", "1 0\t1\t3.5"});
    const std::string message = IncompleteFileMessage;
    const auto expectError = [&](const std::function<void()>& operation) {
        try {
            operation();
            QFAIL("no error");
        } catch (const EInOutError& error) {
            QCOMPARE(QString::fromStdString(error.what()), QString::fromStdString(message));
        }
    };
    Project().SetStageCount(3);
    WriteFile(*dir_, "staged.st2", faulty);

    expectError([&] { Project().SwitchStage(2); });
    QCOMPARE(Project().CurrentStage, 2);
    QCOMPARE(status_.back(), std::string("Construction Stage Number: 2"));
    // The failed read leaves every table with at least its minimum number of rows.
    for (const auto& table : tables_->Tables())
        QVERIFY(table->RowCount() >= table->MinRows());

    // Copying the faulty stage into stage 3 leaves stage 3 current and its
    // file as it was.
    Project().SwitchStage(3);
    // Leaving stage 2 wrote its file again, replacing the faulty text, so the fault is written
    // back before each operation.
    WriteFile(*dir_, "staged.st2", faulty);
    const std::string third = ReadFile(Stage(3));
    answer_ = true;
    expectError([&] { Project().CopyPreviousStage(); });
    QCOMPARE(Project().CurrentStage, 3);
    QCOMPARE(ReadFile(Stage(3)), third);

    // A new number of stages still rewrites every stage, then reports.
    WriteFile(*dir_, "staged.st2", faulty);
    // The count is still stored and stage 4's file is created even though the read throws.
    expectError([&] { Project().SetStageCount(4); });
    QCOMPARE(Project().StageCount, 4);
    QVERIFY(Exists(4));
}

void StagesTest::stageFileGenerationSwitch()
{
    // KOUTPT 0 with KPYOP 2: a stage file and a project file keep
    // generating p-y curves, and a save writes the codes as they were read.
    const std::string block = Crlf({" Stage No : 2", "1 0\t1\t0\t0\t2 0 2 0 0", "30 0\t100\t1E-5\t0\t0",
                                    "0\t1\t1\t0", "0", "0", "0\t0\t0\t0\t0\t1\t1\t0", "0\t0\t0\t0\t0\t0", "0",
                                    "1", "1 0 ", "0 0 0.0  0 0 0 ", "0 0 0.0  0 0 0 ", "2"});
    // The block is written over stage 2's file after SetStageCount, so SwitchStage reads it as
    // stage 2.
    Project().SetStageCount(2);
    WriteFile(*dir_, "staged.st2", block);
    Project().SwitchStage(2);
    QCOMPARE(Project().GeneratePYCurves, 1);
    QCOMPARE(Project().EarthPressureCode, 0);

    const std::string path = WriteFile(*dir_, "single.tx5d", block);
    // This project is built without events, so its messages are not recorded.
    project_ = std::make_unique<TProgramData>(*tables_);
    Project().Open(path, FileLayout::Current);
    QCOMPARE(Project().GeneratePYCurves, 1);
    const std::string saved = Project().ProjectText();
    // Cuts the saved text just before the second CRLF, which leaves the title and record 2, and
    // compares them with the block's first two lines.
    QCOMPARE(saved.substr(0, saved.find("\r\n", saved.find("\r\n") + 2)),
             std::string(" Stage No : 2\r\n1 0\t1\t0\t0\t2 0 2 0 0"));
}

void StagesTest::savedAndReopened()
{
    Project().SetStageCount(3);
    for (int stage = 2; stage <= 3; ++stage) {
        Project().SwitchStage(stage);
        Project().IncrementCount = 10 * stage;
        // Only stage 3 applies tiebacks, and stage 2 has 20 and stage 3 has 30 as increment
        // counts.
        Project().ApplyTiebacks = stage == 3;
    }
    Project().SaveProject();
    QCOMPARE(Project().SaveTarget, Project().FileName);
    std::string joined;
    std::vector<std::string> stageFiles;
    for (int stage = 1; stage <= 3; ++stage) {
        stageFiles.push_back(ReadFile(Stage(stage)));
        joined += stageFiles.back();
    }
    // The saved project file is stages 1 to 3 joined in order, with nothing between them.
    QCOMPARE(ReadFile(Project().FileName), joined);

    const std::string fileName = Project().FileName;
    project_ = std::make_unique<TProgramData>(*tables_);
    Project().Open(fileName, FileLayout::Current);
    QCOMPARE(Project().StageCount, 3);
    // Opening loads stage 1, whose increment count is still the 30 from init.
    QCOMPARE(Project().IncrementCount, 30);
    // Splitting recreates stage files byte for byte equal to those written before the save.
    Project().SplitStagedProject(FileLayout::Current);
    for (int stage = 1; stage <= 3; ++stage)
        QCOMPARE(ReadFile(Stage(stage)), stageFiles[static_cast<std::size_t>(stage - 1)]);
    QCOMPARE(Project().Title, std::string("Staged wall"));
    Project().SwitchStage(3);
    QVERIFY(Project().ApplyTiebacks);
}

void StagesTest::saveAsMovesStageFiles()
{
    Project().SetStageCount(2);
    Project().SaveProject();
    Project().SwitchStage(2);
    // SaveProjectAs must write this in-memory value, as the search for "\r\n44 " shows.
    Project().IncrementCount = 44;  // not yet in any stage file

    const std::string oldName = Project().FileName;
    const std::string newName = PathIn(*dir_, "renamed.tx5d");
    Project().SaveProjectAs(newName);
    QCOMPARE(Project().FileName, newName);
    QCOMPARE(Project().PreviousFileName, oldName);
    for (int stage = 1; stage <= 2; ++stage) {
        // Stage files under the old name are gone and files under the new name exist.
        QVERIFY(!FileExists(TProgramData::StageFileOf(oldName, stage)));
        QVERIFY(FileExists(TProgramData::StageFileOf(newName, stage)));
    }
    const std::string joined = ReadFile(newName);
    QVERIFY(joined.find("\r\n44 ") != std::string::npos);
    QCOMPARE(joined, ReadFile(Stage(1)) + ReadFile(Stage(2)));
    Project().SwitchStage(1);
    // Switching stages afterwards keeps the files under the new name.
    QVERIFY(FileExists(TProgramData::StageFileOf(newName, 2)));
}

void StagesTest::olderLayoutsRewritten_data()
{
    // Each row gives a file name whose extension selects the layout, and the content to write
    // under it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    // Two stages in the 2013 layout: nine control values, five in record 3.
    QTest::newRow("2013") << "old.tx4d"
                          << QString::fromStdString(Crlf({"Old staged", "1 0\t1\t0\t1\t0 0 2 0", "20 6\t12\t1E-5\t60",
                                                          "0\t20\t1\t1E9", "0", "0", "1", "0\t0", "1", " Stage No : 2",
                                                          "1 0\t1\t0\t1\t0 0 2 0", "24 6\t12\t1E-5\t90",
                                                          "0\t24\t1\t1E9", "0", "0", "1", "0\t0", "2"}));
    // The same in version 3.0, which has no moment-EI count either.
    QTest::newRow("3.0") << "old.txd"
                         << QString::fromStdString(Crlf({"Old staged", "1 0\t1\t0\t1\t0 0 2", "20 6\t12\t1E-5\t60",
                                                         "0\t20\t1\t1E9", "0", "0", "1", "0\t0", "1", " Stage No : 2",
                                                         "1 0\t1\t0\t1\t0 0 2", "24 6\t12\t1E-5\t90", "0\t24\t1\t1E9",
                                                         "0", "0", "1", "0\t0", "2"}));
}

void StagesTest::olderLayoutsRewritten()
{
    QFETCH(QString, name);
    QFETCH(QString, content);
    const std::string path = WriteFile(*dir_, qPrintable(name), content.toStdString());
    // The right-hand side is built before the assignment destroys the old project, so its events
    // can still be read and passed on.
    project_ = std::make_unique<TProgramData>(*tables_, project_->Events());
    const FileLayout layout = LayoutFromExtension(path);
    Project().Open(path, layout);
    QCOMPARE(Project().StageCount, 2);
    status_.clear();
    // Splitting reports each stage it writes, in order, and ends on stage 1.
    Project().SplitStagedProject(layout);
    QCOMPARE(status_, (std::vector<std::string>{"Construction Stage Number: 1", "Construction Stage Number: 2"}));
    QCOMPARE(Project().CurrentStage, 1);
    // After the rewrite both counts are present, and records 2 and 3 gain a trailing 0: "20
    // 6\t12\t1E-5\t60" becomes "20 6\t12\t1E-5\t60\t0".
    QVERIFY(Project().HasMomentEICount && Project().HasTiebackCount);
    QCOMPARE(Project().IncrementCount, 20);
    QCOMPARE(ReadTextLines(Stage(1))[1], std::string("1 0\t1\t0\t1\t0 0 2 0 0"));
    QCOMPARE(ReadTextLines(Stage(1))[2], std::string("20 6\t12\t1E-5\t60\t0"));
    QCOMPARE(ReadTextLines(Stage(2))[2], std::string("24 6\t12\t1E-5\t90\t0"));
    QCOMPARE(ReadTextLines(Stage(2)).back(), std::string("2"));
    Project().SwitchStage(2);
    QCOMPARE(Project().IncrementCount, 24);
    // Stage 2's free height comes from the 90 in its record 3.
    QCOMPARE(static_cast<double>(Project().FreeHeight), 90.0);
}

QTEST_APPLESS_MAIN(StagesTest)
#include "frontend_stages_test.moc"
