// "Export to Excel": the list rule against the Graphics menu states, and the
// dialog on the offscreen platform.
#include "ExportChoices.h"
#include "dialogs/ExportDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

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
};

QTEST_MAIN(ExportDialogTest)
#include "main_export_test.moc"
