// The main window never loses or misplaces a typed value, driven by the
// mouse and keyboard on the offscreen platform: a command commits the entry
// that is still being typed (or refuses to run while it is invalid), a
// choice in a drop-down keeps the cell the user is in, New starts from the
// new project's own values and asks before a typed edit is lost, and a unit
// switch shows converted values at once and gives the file back unchanged
// after a round trip.
#include "commands/Desktop.h"
#include "commands/FileRules.h"
#include "editing_test_support.h"
#include "main/dialogs/ModelDialogs.h"
#include "main/windows/TableForm.h"
#include "project/TextFile.h"
#include "run/AnalysisRun.h"
#include "session/ProjectSession.h"
#include "util/MorString.h"
#include "widgets/DataEdit.h"
#include "widgets/TableGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <filesystem>

using namespace truvex;

namespace {

// An SI example; each slot that opens it works on a copy, so the bundled file is never written.
constexpr const char* SiExample = "cantilever-sheet-pile-layered-soil-si.tx5d";

// The ways a command is given.
enum class Path { Menu, ToolButton, Shortcut };
// The entries left pending when the command is given.
enum class Entry { Title, FreeHeight, LayerDepth };

// Adds to ShownWindow the steps a user takes: opening a file, typing into an entry and giving a
// command by menu, tool button or shortcut.
struct EntryWindow : ShownWindow {
    EntryWindow()
    {
        // Key clicks, shortcuts and focus checks below need the main window to be the active
        // window, so the constructor waits until it is.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // A copy of a bundled example, opened as the command line opens it.
    std::string OpenExample(const char* name)
    {
        // The copy lives in the fixture's directory, so saves and reports land there and not
        // beside the bundled examples.
        const std::string copy = dir.filePath(name).toStdString();
        std::filesystem::copy_file(std::string(TRUVEX_EXAMPLES_DIR) + "/" + name, copy);
        // The list is passed as a command line would be: program name first, then the file to
        // open.
        window.Start({"truvex", QString::fromStdString(copy)});
        return copy;
    }

    TTableForm* SoilLayers()
    {
        // The tool button opens or activates the soil layers window; the result is null when the
        // active child is not a table form.
        ClickToolButton(window, Command::ToolSoilLayers);
        return ActiveChild<TTableForm>();
    }

    // Leaves `text` typed into the entry, without leaving it.
    void TypePending(Entry entry, const QString& text)
    {
        // Each case selects the whole entry first so the typed text replaces it, and nothing moves
        // the focus afterwards, so the text stays uncommitted.
        switch (entry) {
        case Entry::Title: {
            ClickToolButton(window, Command::DataTitle);
            auto* title = ActiveChild<TDlgTitle>();
            QVERIFY(title);
            QTest::mouseClick(&title->TitleField(), Qt::LeftButton);
            title->TitleField().selectAll();
            TypeKeys(text);
            break;
        }
        case Entry::FreeHeight: {
            ClickToolButton(window, Command::DataWallProperties);
            auto* properties = ActiveChild<TDlgWallProperties>();
            QVERIFY(properties);
            QTest::mouseClick(&properties->Field(4), Qt::LeftButton);
            properties->Field(4).selectAll();
            TypeKeys(text);
            break;
        }
        case Entry::LayerDepth: {
            TTableForm* layers = SoilLayers();
            QVERIFY(layers);
            // Grid column 2 is the second data column, the bottom depth; grid column 0 holds no
            // data.
            ClickCell(layers->Grid(), 0, 2);
            TypeKeys(text);  // the first key opens the cell's editor
            // Checks that the typed keys opened a line editor inside this grid, so the value is
            // still pending there.
            QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            QVERIFY(layers->Grid().isAncestorOf(QApplication::focusWidget()));
            break;
        }
        }
    }

    // Gives the command the way the user would, with the pending entry still focused.
    void Give(Path path, Command command)
    {
        switch (path) {
        case Path::Menu:
            // Menu path by mnemonics: Alt+F then S for Save; any other command goes through Alt+C
            // then R.
            if (command == Command::FileSave)
                ChooseMenuItem(Qt::Key_F, {Qt::Key_S});
            else
                ChooseMenuItem(Qt::Key_C, {Qt::Key_R});
            break;
        case Path::ToolButton: ClickToolButton(window, command); break;
        case Path::Shortcut:
            // The key sequence goes to the focused editor, as a real key press would;
            // processEvents runs what the shortcut queued.
            QTest::keySequence(QApplication::focusWidget(), window.Action(command)->shortcut());
            QApplication::processEvents();
            break;
        }
    }
};

// The entry's value in a project file, as text.
std::string SavedValue(const std::string& fileName, Entry entry)
{
    // A fresh session reads the file from disk, apart from the window's own project, so the result
    // shows what was saved.
    ProjectSession saved;
    saved.Open(fileName, FileLayout::Current);
    const TProgramData& project = saved.Project();
    switch (entry) {
    case Entry::Title: return project.Title;
    // Formatted by the number text rule, so it can be compared with the text the user typed.
    case Entry::FreeHeight: return FormatNumber(project.FreeHeight);
    case Entry::LayerDepth:
        return project.Tables().SoilLayers().Column(SoilLayerColumn::BottomDepth).GetText(0);
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

// The text of every cell of a table window's grid, as shown.
QStringList ShownTexts(const TTableGrid& grid)
{
    // Row by row, skipping grid column 0, which holds no table value.
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 1; column < grid.columnCount(); ++column)
            texts << grid.item(row, column)->text();
    return texts;
}

// The same texts made from the table's values by the number text rule.
QStringList TableTexts(const TGridTable& table)
{
    QStringList texts;
    for (int row = 0; row < table.RowCount(); ++row)
        for (int c = 0; c < table.VisibleColumnCount(); ++c) {
            const TColumn& column = table.VisibleColumn(c);
            // Cells shown with controls such as drop-downs count as empty text, so the two lists
            // line up cell for cell with ShownTexts.
            texts << (column.UsesControls() ? QString() : QString::fromStdString(column.GetText(row)));
        }
    return texts;
}

}  // namespace

// Stands in for the web browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Slot called by QDesktopServices by name; it records the URL instead of opening it.
    void Open(const QUrl& url) { opened << url; }
};

// Needed for the enums to be used as QTest data columns and fetched by QFETCH.
Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Command)

class MainEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every slot and puts back the working directory captured when the test object was
    // made, so a slot that changes it cannot affect the next one.
    void cleanup() { QDir::setCurrent(startDir); }

    // ---- A command commits the entry being typed -----------------------

    void commandCommitsThePendingEntry_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<Command>("command");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("typed");
        // Each of these 5 ways of giving a command is paired with each of the 3 entries below,
        // making 15 data rows.
        const struct {
            const char* name;
            Path path;
            Command command;
        } commands[] = {
            {"File > Save", Path::Menu, Command::FileSave},
            {"Save tool button", Path::ToolButton, Command::FileSave},
            {"Ctrl+S", Path::Shortcut, Command::FileSave},
            {"Computation > Run Analysis", Path::Menu, Command::RunAnalysis},
            {"Run Analysis tool button", Path::ToolButton, Command::RunAnalysis},
        };
        const struct {
            const char* name;
            Entry entry;
            const char* typed;
        } entries[] = {
            {"title", Entry::Title, "Quay wall"},
            {"free height", Entry::FreeHeight, "3.5"},
            {"layer depth", Entry::LayerDepth, "2.25"},
        };
        for (const auto& command : commands)
            for (const auto& entry : entries)
                QTest::addRow("%s, %s", command.name, entry.name)
                    << command.path << command.command << entry.entry << entry.typed;
    }

    void commandCommitsThePendingEntry()
    {
        QFETCH(Path, path);
        QFETCH(Command, command);
        QFETCH(Entry, entry);
        QFETCH(QString, typed);
        EntryWindow f;
        const std::string file = f.OpenExample(SiExample);
        f.TypePending(entry, typed);
        f.Give(path, command);
        // The saved file holds the typed text, so the command committed the entry before writing;
        // Run Analysis also writes the project file.
        QCOMPARE(SavedValue(file, entry), typed.toStdString());
        // Running must report only that it completed; saving must show no message at all.
        if (command == Command::RunAnalysis)
            QCOMPARE(f.messages.join("|"), QString(CompletedMessage));
        else
            QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    }

    void invalidPendingEntryRefusesTheCommand_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Path>("path");
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("message");
        // The dialog fields report an expression error, while the grid cell reports the text as
        // not a number.
        const QString notEvaluated = "Entry could not be evaluated:\ninvalid character(s) in expression";
        QTest::newRow("free height, Ctrl+S") << Entry::FreeHeight << Path::Shortcut << Command::FileSave << notEvaluated;
        QTest::newRow("free height, Run tool button")
            << Entry::FreeHeight << Path::ToolButton << Command::RunAnalysis << notEvaluated;
        QTest::newRow("free height, File > Save") << Entry::FreeHeight << Path::Menu << Command::FileSave << notEvaluated;
        // Ctrl+Q included: the exit command must be refused too, leaving the window shown.
        QTest::newRow("free height, Ctrl+Q") << Entry::FreeHeight << Path::Shortcut << Command::FileExit << notEvaluated;
        QTest::newRow("layer depth, Save tool button")
            << Entry::LayerDepth << Path::ToolButton << Command::FileSave << "3.5q is not a valid number.";
    }

    void invalidPendingEntryRefusesTheCommand()
    {
        QFETCH(Entry, entry);
        QFETCH(Path, path);
        QFETCH(Command, command);
        QFETCH(QString, message);
        EntryWindow f;
        const std::string file = f.OpenExample(SiExample);
        const std::string before = ReadFileContent(file);
        f.TypePending(entry, "3.5q");
        // Remembered so that focus can be checked to come back to this same child.
        QWidget* child = f.window.MdiArea().activeSubWindow();
        if (path == Path::Menu) {
            // Opening the menu commits: the menu does not open.
            PressKey(Qt::Key_F, Qt::AltModifier);
            // Waits until the main window is active again after the refused menu.
            QVERIFY(QTest::qWaitForWindowActive(&f.window));
            QVERIFY(!QApplication::activePopupWidget());
        } else {
            f.Give(path, command);
        }
        QCOMPARE(f.messages, QStringList{message});
        // The file is byte for byte as before, and no report file was made beside it.
        QCOMPARE(ReadFileContent(file), before);
        QVERIFY(!std::filesystem::exists(SiblingFile(file, ReportExtension)));
        QVERIFY(f.window.isVisible());
        if (path == Path::Menu)
            return;  // the menu bar keeps the keyboard until Esc
        // The user corrects the entry where it was typed.
        auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Focus is back in a line editor of the same child, with the invalid text kept for
        // correction.
        QVERIFY(focus && child->isAncestorOf(focus));
        QCOMPARE(focus->text(), QString("3.5q"));
    }

    // ---- Drop-down cells -----------------------------------------------

    void choosingFromADropDownKeepsTheRow()
    {
        EntryWindow f;
        TTableForm* layers = f.SoilLayers();
        QVERIFY(layers);
        // Adding a layer makes the second row, so a choice in row 1 can be checked to land there
        // and not in row 0.
        QTest::mouseClick(&layers->AddButton(), Qt::LeftButton);
        TTableGrid& grid = layers->Grid();
        QCOMPARE(grid.rowCount(), 2);

        // The second layer's soil type chosen with the mouse from the list.
        auto* type = qobject_cast<QComboBox*>(grid.cellWidget(1, 1));
        QVERIFY(type);
        QTest::mouseClick(type, Qt::LeftButton);
        QAbstractItemView* list = type->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // A release right after the list opened would count as the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // List row 3 is the sand entry; the table stores it as 4, one more than the list index.
        const QRect sand = list->visualRect(list->model()->index(3, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, sand.center());
        QApplication::processEvents();
        QVERIFY(!list->isVisible());

        // Then its depth: the click puts the user in row 2, and there the
        // value lands.
        ClickCell(grid, 1, 2);
        // Grid cell (1, 2) is data cell (1, 1), since grid columns are one ahead of data columns.
        QCOMPARE(grid.CurrentDataCell(), (TGridCell{1, 1}));
        TypeKeys("20");
        PressKey(Qt::Key_Return);
        const TGridTable& table = f.Project().Tables().SoilLayers();
        QCOMPARE(table.Column(SoilLayerColumn::SoilType).GetInt(1), 4);
        QCOMPARE(table.Column(SoilLayerColumn::BottomDepth).GetText(1), std::string("20"));
        // The first layer's depth is untouched by the value typed into the second.
        QCOMPARE(table.Column(SoilLayerColumn::BottomDepth).GetText(0), std::string("0"));
        QCOMPARE(grid.item(1, 2)->text(), QString("20"));
        QVERIFY(f.messages.isEmpty());
    }

    void choosingByKeyboardKeepsTheCell()
    {
        EntryWindow f;
        TTableForm* layers = f.SoilLayers();
        QTest::mouseClick(&layers->AddButton(), Qt::LeftButton);
        TTableGrid& grid = layers->Grid();
        auto* type = qobject_cast<QComboBox*>(grid.cellWidget(1, 1));
        type->setFocus();
        // One step down in the list: the stored value 2 matches list index 1, again one more than
        // the index.
        PressKey(Qt::Key_Down);
        QCOMPARE(f.Project().Tables().SoilLayers().Column(SoilLayerColumn::SoilType).GetInt(1), 2);
        // The rebuilt row has a list of its own, which keeps the focus.
        auto* rebuilt = qobject_cast<QComboBox*>(grid.cellWidget(1, 1));
        QCOMPARE(QApplication::focusWidget(), rebuilt);
        QCOMPARE(rebuilt->currentIndex(), 1);
        // The current cell stays in the row whose choice was made.
        QCOMPARE(grid.CurrentDataCell().Row, 1);
    }

    // ---- File > New ----------------------------------------------------

    void newStartsFromTheNewProjectsValues()
    {
        EntryWindow f;
        f.OpenExample(SiExample);
        // Both dialogs are opened from the SI example, so New must refresh values they already
        // show.
        ClickToolButton(f.window, Command::DataTitle);
        ClickToolButton(f.window, Command::DataWallProperties);
        ClickToolButton(f.window, Command::DataTitle);  // left open and active
        // Ctrl+N with no typed edit pending: nothing asks, and both dialogs must now show the new
        // project's values.
        PressKey(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(f.Project().Title, std::string(DefaultTitle));
        QCOMPARE(f.Project().FreeHeight, 0.0L);
        // Units() 1 is the same value the units read after Options > Units > English, so the new
        // project starts in English units.
        QCOMPARE(f.Project().Units(), 1);
        QVERIFY(!f.Project().IsModified());
        auto* title = f.OpenChild<TDlgTitle>(Command::DataTitle);
        QCOMPARE(title->TitleField().text(), QString(DefaultTitle));
        auto* properties = f.OpenChild<TDlgWallProperties>(Command::DataWallProperties);
        QCOMPARE(properties->Field(4).text(), QString("0"));
        QVERIFY(f.messages.isEmpty());
    }

    void newAsksBeforeATypedEditIsLost_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("typed");
        QTest::newRow("title") << Entry::Title << "Quay wall";
        QTest::newRow("free height") << Entry::FreeHeight << "3.5";
        QTest::newRow("layer depth") << Entry::LayerDepth << "2.25";
    }

    void newAsksBeforeATypedEditIsLost()
    {
        QFETCH(Entry, entry);
        QFETCH(QString, typed);
        EntryWindow f;
        const std::string file = f.OpenExample(SiExample);
        f.TypePending(entry, typed);
        QString question;
        // Arranges for the next message box to be answered with Cancel and its text kept in
        // question.
        AnswerNextMessageBox(QMessageBox::Cancel, &question);
        PressKey(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(question, QString("Do you want to save any changes?"));
        QCOMPARE(f.Project().FileName, file);  // Cancel keeps the project with its edit

        // Yes saves the pending edit to the open file before New replaces the project.
        AnswerNextMessageBox(QMessageBox::Yes, &question);
        ClickToolButton(f.window, Command::FileNew);
        QCOMPARE(SavedValue(file, entry), typed.toStdString());
        QCOMPARE(f.Project().FileName, std::string(DefaultFileName));
    }

    // ---- Unit switch ---------------------------------------------------

    void unitSwitchShowsConvertedValuesAtOnce()
    {
        EntryWindow f;
        f.OpenExample(SiExample);
        TTableForm* layers = f.SoilLayers();
        ClickToolButton(f.window, Command::DataWallProperties);
        auto* properties = f.ActiveChild<TDlgWallProperties>();
        QVERIFY(layers && properties);
        // The grid's own table, whose values are redrawn through the number text rule on each
        // switch.
        const TGridTable& table = layers->Grid().Table();

        ChooseMenuItem(Qt::Key_O, {Qt::Key_U, Qt::Key_E});  // Options > Units > English
        QCOMPARE(f.Project().Units(), 1);
        // Every cell shown matches the table's values after the switch, so the grid was redrawn at
        // once.
        QCOMPARE(ShownTexts(layers->Grid()), TableTexts(table));
        QVERIFY(layers->Grid().model()->headerData(2, Qt::Horizontal).toString().contains("(ft)"));
        // 4 m shown in feet by the number text rule, from its start.
        QCOMPARE(properties->Field(4).text(), QString("13.12336"));
        // The field shows the converted value from its start, with the cursor at position 0.
        QCOMPARE(properties->Field(4).cursorPosition(), 0);
        QCOMPARE(properties->UnitLabel(4).text(), QString("(ft)"));

        ChooseMenuItem(Qt::Key_O, {Qt::Key_U, Qt::Key_S});
        QCOMPARE(ShownTexts(layers->Grid()), TableTexts(table));
        QVERIFY(layers->Grid().model()->headerData(2, Qt::Horizontal).toString().contains("(m)"));
        // Back in SI the field shows the same 4 it started with.
        QCOMPARE(properties->Field(4).text(), QString("4"));
        QVERIFY(f.messages.isEmpty());
    }

    void unitRoundTripGivesTheFileBack_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<Command>("there");
        QTest::addColumn<Command>("back");
        QTest::newRow("SI") << SiExample << Command::UnitsEnglish << Command::UnitsSI;
        QTest::newRow("SI, seven soil types")
            << "bored-pile-wall-seven-soil-types-si.tx5d" << Command::UnitsEnglish << Command::UnitsSI;
        QTest::newRow("English") << "anchored-soldier-pile-strong-rock-english.tx5d" << Command::UnitsSI << Command::UnitsEnglish;
    }

    void unitRoundTripGivesTheFileBack()
    {
        QFETCH(QString, example);
        QFETCH(Command, there);
        QFETCH(Command, back);
        EntryWindow f;
        // The data column holds only a file name, converted for OpenExample's C string.
        const std::string file = f.OpenExample(example.toLatin1().constData());
        // A second session opens the copied file before any switch; its project text is what the
        // final save must reproduce.
        ProjectSession unswitched;
        unswitched.Open(file, FileLayout::Current);
        const std::string original = unswitched.Project().ProjectText();
        // Every window that shows values is open while the units change,
        // and is left (committing what it shows) in between.
        ClickToolButton(f.window, Command::DataWallConfiguration);
        ClickToolButton(f.window, Command::DataWallProperties);
        f.SoilLayers();
        ClickToolButton(f.window, Command::DataWallConfiguration);
        // The switch is given while the configuration dialog is active; the dialogs and grid are
        // then visited again before switching back.
        f.window.Action(there)->trigger();
        ClickToolButton(f.window, Command::DataWallProperties);
        f.SoilLayers();
        ClickToolButton(f.window, Command::DataWallConfiguration);
        f.window.Action(back)->trigger();
        // Saving after the round trip writes the project, which must match the text read before
        // any switch.
        ClickToolButton(f.window, Command::FileSave);
        QCOMPARE(ReadFileContent(file), original);
        QVERIFY(f.messages.isEmpty());
    }

    // ---- Smaller -------------------------------------------------------

    void checkForUpdatesSaysWhatItDid()
    {
        EntryWindow f;
        // The page goes to a handler of the test's own instead of a browser.
        UrlCatcher browser;
        QDesktopServices::setUrlHandler("https", &browser, "Open");
        ChooseMenuItem(Qt::Key_H, {Qt::Key_U, Qt::Key_U, Qt::Key_Return});  // after "&User's Manual"
        // Unset before the checks, since a failing check returns early and the handler would keep
        // pointing at this local object.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(UpdatePage)});
        QCOMPARE(f.messages, QStringList{UpdateCheckMessage(true)});
        // The message for a failed check names the page, so the user can open it by hand.
        QVERIFY(UpdateCheckMessage(false).contains(UpdatePage));
    }

    // Every caption line of every table's heading, and every choice of its
    // drop-downs, fits its column.
    void captionsAndChoicesShowWhole()
    {
        EntryWindow f;
        // The header margin is counted on both sides of each caption line below.
        const int margin = f.window.style()->pixelMetric(QStyle::PM_HeaderMargin);
        for (const auto& table : f.Project().Tables().Tables()) {
            // Tables with no visible columns show no grid to check.
            if (table->VisibleColumnCount() == 0)
                continue;
            // At least one row, within the table's minimum, so row 0 has the drop-downs to
            // measure.
            table->SetRowCount(std::max(table->MinRows(), 1));
            // The form is owned here and freed at the end of each pass.
            std::unique_ptr<TTableForm> form(CreateTableForm(*table, false, {}));
            // Shown so that the column widths have been laid out before they are measured.
            form->show();
            const TTableGrid& grid = form->Grid();
            const QFontMetrics metrics = grid.horizontalHeader()->fontMetrics();
            for (int column = 1; column < grid.columnCount(); ++column) {
                const QString caption = grid.model()->headerData(column, Qt::Horizontal).toString();
                for (const QString& line : caption.split('\n'))
                    QVERIFY2(metrics.horizontalAdvance(line) + 2 * margin <= grid.columnWidth(column),
                             qPrintable(QString::fromStdString(table->Caption) + ": " + line));
                if (auto* choices = qobject_cast<QComboBox*>(grid.cellWidget(0, column))) {
                    // A separate drop-down sized to its contents gives the width needed to show
                    // the longest choice whole.
                    QComboBox whole;
                    whole.setSizeAdjustPolicy(QComboBox::AdjustToContents);
                    for (int i = 0; i < choices->count(); ++i)
                        whole.addItem(choices->itemText(i));
                    QVERIFY2(whole.sizeHint().width() <= choices->width(),
                             qPrintable(QString::fromStdString(table->Caption) + ": " + caption));
                }
            }
        }
    }

private:
    // Captured once when the test object is made, before any slot runs.
    QString startDir = QDir::currentPath();
};

QTEST_MAIN(MainEntryTest)
#include "main_entry_test.moc"
