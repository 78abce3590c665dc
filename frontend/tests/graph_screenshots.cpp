// Screenshots of a graph window for the user guide: the deflection graph
// of the staged basement example, zoomed in, its legend dragged to the
// upper left and the second stage hidden. Usage: graph_screenshots DIR
#include "main/windows/PlotForm.h"
#include "results_test_support.h"
#include "widgets/GraphWidget.h"
#include "widgets/LegendList.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <iostream>

using namespace truvex;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "Usage: graph_screenshots DIR\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir work;
    const test::ExampleRun run = test::RunExample("basement-three-stages-si.tx5d", work);
    TResultGraphs graphs;
    TProjectResults results;
    if (run.summary.status != RunSummary::Status::Completed) {
        std::cerr << "graph_screenshots: the example could not be analysed\n";
        return 1;
    }
    ReadPlotData(run.plotFile.string(), test::OpenPlotProject(run.projectFile), graphs, results);
    TPlotForm form(graphs.pltDef);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.resize(1000, 720);
    form.show();
    if (!form.Open())
        return 1;
    const auto save = [&](const char* name) {
        QTest::qWait(50);
        return form.grab().save(out + "/" + name);
    };
    bool saved = save("graph-window.png");

    // Zoomed in on the upper half of the wall with a rubber band.
    TGraphWidget* surface = form.Surface();
    const TPixelRect plot = surface->View().Layout.Plot;
    const QPoint from(plot.Left + plot.Width() / 3, plot.Top + 5);
    const QPoint to(plot.Right - 5, plot.Top + plot.Height() / 2);
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    saved = save("graph-window-zoomed.png") && saved;

    // The legend dragged to the upper left, the second stage hidden.
    TLegendList* legend = form.Legend();
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(legend, legend->mapFromParent(QPoint(plot.Left + 30, plot.Top + 30)));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, legend->mapFromParent(QPoint(plot.Left + 30, plot.Top + 30)));
    form.CurveEntries().at(1)->trigger();
    saved = save("graph-window-legend-hidden.png") && saved;
    return saved ? 0 : 1;
}
