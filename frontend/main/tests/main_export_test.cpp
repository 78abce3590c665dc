// "Export to Excel": the list rule against the Graphics menu states, and the
// dialog on the offscreen platform.
#include "commands/ExportChoices.h"
#include "main/dialogs/ExportDlg.h"
#include "main/MainForm.h"
#include "results_test_support.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace truvex;

namespace {

// The Graphics menu with only the given graph entries enabled.
TCommandStates MenuWith(std::initializer_list<Command> enabled)
{
    TCommandStates menu;
    for (int position = 0; position < 7; ++position)
        menu[GetMenuPt(position)].enabled = false;
    for (Command command : enabled)
        menu[command].enabled = true;
    return menu;
}

QPushButton* Button(const TDlgExport& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QList<Qt::CheckState> Checks(const QListWidget& list)
{
    QList<Qt::CheckState> checks;
    for (int row = 0; row < list.count(); ++row)
        checks << list.item(row)->checkState();
    return checks;
}

// Stands in for the desktop's default application.
class DocumentOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Answers the modal dialogs of a command as they come up: the export
// dialog with "Generate Excel File", the file dialog with `file`.
class ModalAnswers : public QObject {
public:
    explicit ModalAnswers(QString file) : file_(std::move(file))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<TDlgExport*>(QApplication::activeModalWidget()))
                dialog->GenerateButton()->click();
            else if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                QCOMPARE(files->selectedFiles().value(0).section('/', -1), QString("basement-three-stages-si.xlsx"));
                // As typed: the name field has the focus, so selectFile leaves it.
                files->findChild<QLineEdit*>("fileNameEdit")->setText(file_);
                static_cast<QDialog*>(files)->accept();
            }
        });
        timer_.start(20);
    }

private:
    QString file_;
    QTimer timer_;
};

}  // namespace

class ExportDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Seven entries in list order; only deflection and moment enabled and
    // checked, and only they are exported.
    void listFollowsTheMenu()
    {
        TResultGraphs graphs;
        const std::vector<TExportEntry> entries =
            ExportListEntries(graphs, MenuWith({Command::GraphDeflection, Command::GraphMoment}));
        QStringList captions;
        QList<bool> enabled, checked;
        for (const TExportEntry& entry : entries) {
            captions << QString::fromStdString(entry.Caption);
            enabled << entry.Enabled;
            checked << entry.Checked;
        }
        QCOMPARE(captions, QStringList({"p-y Curves", "Deflection vs Depth", "Shear vs Depth", "Moment vs Depth",
                                        "Net Reaction vs Depth", "Earth Pressure Distribution",
                                        "Earth Pressure Combined"}));
        const QList<bool> expected{false, true, false, true, false, false, false};
        QCOMPARE(enabled, expected);
        QCOMPARE(checked, expected);
        QCOMPARE(GetNPlots(entries), 2);
        QCOMPARE(CheckedGraphs(graphs, entries), (std::vector<const TGraphPlot*>{&graphs.pltDef, &graphs.pltMom}));
    }

    // Loaded results enable what the menu enables: the combined pressure
    // graph always, the others when they can be drawn.
    void listOfLoadedResults()
    {
        TResultGraphs graphs;
        TProjectState state;
        state.ResultsLoaded = state.PlotDataExists = true;
        state.DeflectionDrawable = state.ShearDrawable = true;
        const std::vector<TExportEntry> entries = ExportListEntries(graphs, EvaluateCommands(state));
        QCOMPARE(CheckedGraphs(graphs, entries),
                 (std::vector<const TGraphPlot*>{&graphs.pltDef, &graphs.pltShear, &graphs.PltCombine}));
        state.ResultsLoaded = false;
        QVERIFY(!CheckGenerateBtn(ExportListEntries(graphs, EvaluateCommands(state))));
    }

    // Unselect All disables "Generate Excel File"; a click on an enabled
    // entry enables it again; a disabled entry cannot be checked; Select
    // All checks the enabled entries only; the dialog returns its entries.
    void dialog()
    {
        TResultGraphs graphs;
        TDlgExport dialog(ExportListEntries(graphs, MenuWith({Command::GraphDeflection, Command::GraphMoment})));
        QCOMPARE(dialog.windowTitle(), QString("Export to Excel"));
        QListWidget& list = *dialog.List();
        QCOMPARE(list.count(), 7);
        QVERIFY(!(list.item(0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(list.item(1)->flags() & Qt::ItemIsEnabled);
        QVERIFY(dialog.GenerateButton()->isEnabled());

        QTest::mouseClick(Button(dialog, "Unselect All"), Qt::LeftButton);
        QCOMPARE(GetNPlots(dialog.Entries()), 0);
        QVERIFY(!dialog.GenerateButton()->isEnabled());

        list.item(3)->setCheckState(Qt::Checked);  // as a click in the list
        QVERIFY(dialog.GenerateButton()->isEnabled());
        list.item(0)->setCheckState(Qt::Checked);
        QCOMPARE(list.item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(GetNPlots(dialog.Entries()), 1);

        QTest::mouseClick(Button(dialog, "Select All"), Qt::LeftButton);
        using S = Qt::CheckState;
        QCOMPARE(Checks(list), QList<S>({S::Unchecked, S::Checked, S::Unchecked, S::Checked, S::Unchecked,
                                         S::Unchecked, S::Unchecked}));

        QTest::mouseClick(dialog.GenerateButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(CheckedGraphs(graphs, dialog.Entries()),
                 (std::vector<const TGraphPlot*>{&graphs.pltDef, &graphs.pltMom}));
    }

    void closeWindowChoosesNothing()
    {
        TResultGraphs graphs;
        TDlgExport dialog(ExportListEntries(graphs, MenuWith({Command::GraphPY})));
        QTest::mouseClick(Button(dialog, "Close Window"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The Export hook: the dialog's choice written to the chosen file, which
    // is then offered to the desktop's default application.
    void mainWindowExports()
    {
        QTemporaryDir dir;
        const test::ExampleRun run = test::RunExample("basement-three-stages-si.tx5d", dir);
        QCOMPARE(run.summary.status, RunSummary::Status::Completed);
        const std::filesystem::path& project = run.projectFile;

        QStringList messages;
        DocumentOpener opener;
        QDesktopServices::setUrlHandler("file", &opener, "open");
        const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
        {
            TMainForm window(std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat));
            window.SetInformationHandler([&](QWidget*, const QString& text) { messages << text; });
            window.Start({"truvex", QString::fromStdString(project.string())});
            QVERIFY(window.Action(Command::ExportPlots)->isEnabled());
            const QString workbook = dir.filePath("results.xlsx");
            ModalAnswers answers(workbook);
            window.Action(Command::ExportPlots)->trigger();
            QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(workbook)});
            QVERIFY(QFileInfo(workbook).size() > 0);
        }
        QCOMPARE(messages, QStringList());
    }
};

QTEST_MAIN(ExportDialogTest)
#include "main_export_test.moc"
