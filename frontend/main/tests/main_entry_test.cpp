// The main window never loses or misplaces a typed value, driven by the
// mouse and keyboard on the offscreen platform: a command commits the entry
// that is still being typed (or refuses to run while it is invalid).
#include "editing_test_support.h"
#include "FileRules.h"
#include "dialogs/ModelDialogs.h"
#include "project/TextFile.h"
#include "run/AnalysisRun.h"
#include "session/ProjectSession.h"
#include "util/MorString.h"
#include "widgets/DataEdit.h"
#include "widgets/TableGrid.h"
#include "windows/TableForm.h"

#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace truvex;

namespace {

constexpr const char* SiExample = "cantilever-sheet-pile-layered-soil-si.tx5d";

// The ways a command is given.
enum class Path { Menu, ToolButton, Shortcut };
// The entries left pending when the command is given.
enum class Entry { Title, FreeHeight, LayerDepth };

struct EntryWindow : ShownWindow {
    EntryWindow()
    {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // A copy of a bundled example, opened as the command line opens it.
    std::string OpenExample(const char* name)
    {
        const std::string copy = dir.filePath(name).toStdString();
        std::filesystem::copy_file(std::string(TRUVEX_EXAMPLES_DIR) + "/" + name, copy);
        window.Start({"truvex", QString::fromStdString(copy)});
        return copy;
    }

    TTableForm* SoilLayers()
    {
        ClickToolButton(window, Command::ToolSoilLayers);
        return ActiveChild<TTableForm>();
    }

    // Leaves `text` typed into the entry, without leaving it.
    void TypePending(Entry entry, const QString& text)
    {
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
            ClickCell(layers->Grid(), 0, 2);
            TypeKeys(text);  // the first key opens the cell's editor
            QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            QVERIFY(layers->Grid().isAncestorOf(QApplication::focusWidget()));
            break;
        }
        }
    }

    void Give(Path path, Command command)
    {
        switch (path) {
        case Path::Menu:
            if (command == Command::FileSave)
                ChooseMenuItem(Qt::Key_F, {Qt::Key_S});
            else
                ChooseMenuItem(Qt::Key_C, {Qt::Key_R});
            break;
        case Path::ToolButton: ClickToolButton(window, command); break;
        case Path::Shortcut: PressKey(Qt::Key_S, Qt::ControlModifier); break;
        }
    }
};

// The entry's value in a project file, as text.
std::string SavedValue(const std::string& fileName, Entry entry)
{
    ProjectSession saved;
    saved.Open(fileName, FileLayout::Current);
    const TProgramData& project = saved.Project();
    switch (entry) {
    case Entry::Title: return project.Title;
    case Entry::FreeHeight: return FormatNumber(project.FreeHeight);
    case Entry::LayerDepth:
        return project.Tables().SoilLayers().Column(SoilLayerColumn::BottomDepth).GetText(0);
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Command)

class MainEntryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QDir::setCurrent(startDir); }

    // ---- A command commits the entry being typed -----------------------

    void commandCommitsThePendingEntry_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<Command>("command");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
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
            const char* saved;
        } entries[] = {
            {"title", Entry::Title, "Quay wall", "Quay wall"},
            {"free height", Entry::FreeHeight, "3.5", "3.5"},
            {"layer depth", Entry::LayerDepth, "2.25", "2.25"},
        };
        for (const auto& command : commands)
            for (const auto& entry : entries)
                QTest::addRow("%s, %s", command.name, entry.name)
                    << command.path << command.command << entry.entry << entry.typed << entry.saved;
    }

    void commandCommitsThePendingEntry()
    {
        QFETCH(Path, path);
        QFETCH(Command, command);
        QFETCH(Entry, entry);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        EntryWindow f;
        const std::string file = f.OpenExample(SiExample);
        f.TypePending(entry, typed);
        f.Give(path, command);
        QCOMPARE(SavedValue(file, entry), saved.toStdString());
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
        const QString notEvaluated = "Entry could not be evaluated:\ninvalid character(s) in expression";
        QTest::newRow("free height, Ctrl+S") << Entry::FreeHeight << Path::Shortcut << Command::FileSave << notEvaluated;
        QTest::newRow("free height, Run tool button")
            << Entry::FreeHeight << Path::ToolButton << Command::RunAnalysis << notEvaluated;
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
        QWidget* child = f.window.MdiArea().activeSubWindow();
        f.Give(path, command);
        QCOMPARE(f.messages, QStringList{message});
        QCOMPARE(ReadFileContent(file), before);
        QVERIFY(!std::filesystem::exists(SiblingFile(file, ReportExtension)));
        // The user corrects the entry where it was typed.
        auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(focus && child->isAncestorOf(focus));
        QCOMPARE(focus->text(), QString("3.5q"));
    }

private:
    QString startDir = QDir::currentPath();
};

QTEST_MAIN(MainEntryTest)
#include "main_entry_test.moc"
