// The Design Check window driven through the real main window: opened by its
// menu item, its keys and its tool button after a run, its cells against the
// command line's design of the same file, its report saved through the file
// dialog and printed.
#include "cli_design_json.h"
#include "main/windows/DesignCheckWindow.h"
#include "truvex/design/design_settings.h"
#include "widgets/GraphWidget.h"
#include "windows_test_support.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTableWidget>

#include <fstream>
#include <regex>
#include <sstream>

namespace truvex {

namespace {

constexpr const char* Anchored = "anchored-sheet-pile-sand-over-silt-si";

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report's date and time, whenever it was made.
std::string withoutDate(const std::string& report)
{
    return std::regex_replace(report, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2} UTC)"), "<date>");
}

// The embedment table as rows of one case each: its column's heading, then
// its cells down the rows.
test::Table EmbedmentRows(const QTableWidget& table)
{
    test::Table rows;
    for (int c = 0; c < table.columnCount(); ++c) {
        std::vector<std::string> row{table.horizontalHeaderItem(c)->text().toStdString()};
        for (int r = 0; r < table.rowCount(); ++r)
            row.push_back(table.item(r, c)->text().toStdString());
        rows.push_back(row);
    }
    return rows;
}

test::Table CheckRows(const QTableWidget& table)
{
    test::Table rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < table.columnCount(); ++c)
            row.push_back(table.item(r, c)->text().toStdString());
        rows.push_back(row);
    }
    return rows;
}

// Opens the example with its design file beside it, when it has one, so
// that the program reads the settings the command line designs with; then
// analyses it from the Run Analysis button.
std::filesystem::path OpenAndRun(ShownWindow& f, const std::string& example)
{
    const std::filesystem::path design = std::filesystem::path(TRUVEX_EXAMPLES_DIR) / (example + ".tx5design");
    const std::filesystem::path project = std::filesystem::path(f.dir.path().toStdString()) / (example + ".tx5d");
    if (std::filesystem::exists(design))
        std::filesystem::copy_file(design, design::designFileFor(project));
    OpenExample(f, (example + ".tx5d").c_str(), true);
    return project;
}

// The differences found, for a failure's message.
const char* Listed(const char* example, const test::Mismatches& mismatches)
{
    static std::string text;
    text = example;
    for (const std::string& mismatch : mismatches)
        text += "\n  " + mismatch;
    return text.c_str();
}

TDesignCheckWindow* DesignWindow(ShownWindow& f) { return f.ActiveChild<TDesignCheckWindow>(); }

}  // namespace

class MainDesignCheckTest : public QObject {
    Q_OBJECT

private slots:
    void cellsEqualTheCommandLinesDesign();
    void disabledBeforeARunWithItsReason();
    void oneWindowDesignedAgainForOtherSettings();
    void savesTheReportAsHtmlAndPdf();
    void printsThroughThePrintDialog();
};

// Every number the window shows is the command line's, for three examples,
// each opened another way: the menu with the mouse, Alt+C then D, the tool
// button.
void MainDesignCheckTest::cellsEqualTheCommandLinesDesign()
{
    struct Case {
        const char* example;
        const char* how;
    };
    for (const Case& c : {Case{"cantilever-sheet-pile-sand-english", "menu"}, Case{Anchored, "keys"},
                          Case{"anchored-soldier-pile-two-tiebacks-si", "button"}}) {
        ShownWindow f;
        const std::filesystem::path project = OpenAndRun(f, c.example);
        const std::string how = c.how;
        if (how == "menu")
            ChooseMenuItem(f.window, Command::DesignCheck);
        else if (how == "keys")
            ChooseMenuItem(Qt::Key_C, {Qt::Key_D});
        else
            ClickToolButton(f.window, Command::DesignCheck);
        TDesignCheckWindow* window = DesignWindow(f);
        QVERIFY2(window, c.example);

        // At its opening size the tables show every column without scrolling.
        QMdiSubWindow* frame = FrameOf(window);
        QVERIFY(QRect(QPoint(0, 0), WorkArea(f.window)).contains(frame->geometry()));
        QVERIFY(!window->CheckTable()->horizontalScrollBar()->isVisible());
        QVERIFY(!window->EmbedmentTable()->horizontalScrollBar()->isVisible());
        QVERIFY(window->NetPressureGraph()->isVisible());
        QVERIFY(window->MomentGraph()->isVisible());

        const nlohmann::json cli = test::CliDesign(TRUVEX_RUN, project);
        QVERIFY(cli.is_object());
        const test::Mismatches embedments = test::EmbedmentMismatches(EmbedmentRows(*window->EmbedmentTable()), cli["embedments"]);
        QVERIFY2(embedments.empty(), Listed(c.example, embedments));
        const QTableWidget& checks = *window->CheckTable();
        QVERIFY(checks.rowCount() > 0);
        const std::string moment = checks.item(0, 6)->text().toStdString();
        const std::string force = checks.item(1, 6)->text().toStdString();
        const std::string length = checks.item(2, 6)->text().toStdString();
        const test::Mismatches checked = test::CheckMismatches(CheckRows(checks), cli["checks"],
                                                               {{"length", length}, {"force", force}, {"moment", moment}});
        QVERIFY2(checked.empty(), Listed(c.example, checked));
        const bool passes = cli["verdict"] == "passes";
        QCOMPARE(window->VerdictLabel()->text().startsWith("The wall passes"), passes);
        // Each bar takes its row's verdict.
        for (int r = 0; r < checks.rowCount(); ++r) {
            const QString verdict = checks.item(r, 5)->text();
            const auto state = static_cast<TCheckVerdict>(checks.item(r, kUtilisationColumn)->data(Qt::UserRole + 1).toInt());
            if (verdict == "passes")
                QCOMPARE(state, TCheckVerdict::Pass);
            else if (verdict == "fails")
                QCOMPARE(state, TCheckVerdict::Fail);
        }
    }
}

void MainDesignCheckTest::disabledBeforeARunWithItsReason()
{
    ShownWindow f;
    OpenExample(f, "cantilever-sheet-pile-sand-english.tx5d", false);
    QAction* command = f.window.Action(Command::DesignCheck);
    QVERIFY(!command->isEnabled());
    QCOMPARE(command->toolTip(), QString("Run the analysis first: no results are loaded"));
    QCOMPARE(command->statusTip(), command->toolTip());
    ClickToolButton(f.window, Command::RunAnalysis);
    QVERIFY(command->isEnabled());
    QCOMPARE(command->toolTip(), QString("Design Check"));
    QVERIFY(command->statusTip().isEmpty());
}

// Shown again, the one window is made active; with other settings it
// designs again.
void MainDesignCheckTest::oneWindowDesignedAgainForOtherSettings()
{
    ShownWindow f;
    OpenAndRun(f, Anchored);
    ChooseMenuItem(f.window, Command::DesignCheck);
    TDesignCheckWindow* window = DesignWindow(f);
    QVERIFY(window);
    const QString before = window->EmbedmentTable()->item(2, 0)->text();
    const QString basis = window->findChildren<QLabel*>().at(1)->text();

    design::DesignSettings settings = f.window.Session().DesignSettings();
    settings.safety = design::passiveFactorFormat(2.0);
    f.window.Session().SetDesignSettings(settings);
    ClickToolButton(f.window, Command::DesignCheck);
    QCOMPARE(DesignWindow(f), window);
    QCOMPARE(f.window.MdiArea().subWindowList().size(), 1);
    QVERIFY(window->findChildren<QLabel*>().at(1)->text() != basis);
    // A larger factor on the passive side needs a deeper wall.
    QVERIFY2(test::ShownNumber(window->EmbedmentTable()->item(2, 0)->text().toStdString()) >
                 test::ShownNumber(before.toStdString()),
             qPrintable(before + " then " + window->EmbedmentTable()->item(2, 0)->text()));
}

// Save Report through the file dialog: the bare name typed, the filter
// chosen; the HTML is the command line's report but for its date, the PDF a
// PDF.
void MainDesignCheckTest::savesTheReportAsHtmlAndPdf()
{
    ShownWindow f;
    const std::filesystem::path project = OpenAndRun(f, Anchored);
    ChooseMenuItem(f.window, Command::DesignCheck);
    TDesignCheckWindow* window = DesignWindow(f);
    QVERIFY(window);
    for (const char* filter : {"HTML report (*.html)", "PDF report (*.pdf)"}) {
        QString preset;
        WhenModalOpens<QFileDialog>([filter, &preset](QFileDialog& dialog) {
            preset = dialog.selectedFiles().value(0).section('/', -1);
            auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(types);
            types->setFocus();
            while (types->currentText() != filter && types->currentIndex() + 1 < types->count())
                QTest::keyClick(types, Qt::Key_Down);
            auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, "saved");
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        QTest::mouseClick(window->SaveReportButton(), Qt::LeftButton);
        QCOMPARE(preset, QString::fromStdString(project.stem().string() + "-design.html"));
    }
    const std::filesystem::path folder = project.parent_path();
    QVERIFY(std::filesystem::exists(folder / "saved.html"));
    QVERIFY(std::filesystem::exists(folder / "saved.pdf"));
    QCOMPARE(fileText(folder / "saved.pdf").substr(0, 5), std::string("%PDF-"));

    const nlohmann::json cli = test::CliDesign(TRUVEX_RUN, project);
    QVERIFY(cli.is_object());
    const std::string expected = withoutDate(fileText(folder / (project.stem().string() + "-design.html")));
    QVERIFY(!expected.empty());
    QVERIFY(withoutDate(fileText(folder / "saved.html")) == expected);
}

// Print asks for the printer; cancelled, nothing is printed. The pages
// printed are the PDF's (the layout itself is tested with the PDF).
void MainDesignCheckTest::printsThroughThePrintDialog()
{
    ShownWindow f;
    OpenAndRun(f, Anchored);
    ChooseMenuItem(f.window, Command::DesignCheck);
    TDesignCheckWindow* window = DesignWindow(f);
    QVERIFY(window);
    bool asked = false;
    WhenModalOpens<QPrintDialog>([&asked](QPrintDialog& dialog) {
        asked = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(window->PrintButton(), Qt::LeftButton);
    QVERIFY(asked);

    const QString pdf = f.dir.filePath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    window->PrintReport(printer);
    QVERIFY(QFileInfo(pdf).size() > 1000);
}

}  // namespace truvex

QTEST_MAIN(truvex::MainDesignCheckTest)
#include "main_design_check_test.moc"
