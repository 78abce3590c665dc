// TPlotForm: the window of one graph. It draws the graph, carries the
// legend box and the Plot menu (fixed items, then one checkable entry per
// active curve), opens the graph's dialogs, prints and saves pictures.
// Every rule it follows lives in results/GraphWindowRules and
// results/GraphOutput; this class wires them to widgets.
#pragma once

#include "PageSet.h"
#include "results/GraphOutput.h"
#include "results/GraphWindowRules.h"
#include "results/PltData.h"

#include <QMainWindow>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QPrinter;

namespace truvex {

class TGraphWidget;
class TLegendList;

class TPlotForm : public QMainWindow {
    Q_OBJECT

public:
    TPlotForm(TGraphPlot& graph, QWidget* parent = nullptr);

    // The opening steps; false when the graph cannot be scaled (the window
    // then closes itself).
    bool Open();

    TGraphPlot& Graph() const { return graph_; }
    TGraphWidget* Surface() const { return surface_; }
    TLegendList* Legend() const { return legend_; }
    QMenu* PlotMenu() const { return plotMenu_; }
    const std::vector<QAction*>& CurveEntries() const { return curveEntries_; }
    TPageSetupDialog& PageSetup() { return pageSetup_; }

    // The commands behind the menu, without their dialogs.
    void ToggleCurve(int curve);
    void SetMarkers(int markers);
    void SetFontSize(int sizeFont);
    void SetLineWidth(int widthLine);
    void SetCaption(const std::string& title, bool atTop);
    void SetLineNames(const std::vector<std::string>& names);
    void SetActiveCurves(const std::vector<bool>& marks);
    void PrintTo(QPrinter& printer);
    // The picture in the format of the file's extension; the reason when
    // it could not be written.
    std::optional<std::string> SaveTo(const std::filesystem::path& file, const TSaveAttributes& attributes);
    // Refreshes checks and visibility as the menu does when it opens.
    void RefreshPlotMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The legend takes its opening place once the window has its size.
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    QMenu* choiceMenu(const QString& title, std::span<const TMenuChoice> choices, void (TPlotForm::*apply)(int),
                      QActionGroup*& group);
    void rebuildCurveEntries();
    void refreshLegend();
    TLegendPlacement legendPlacement() const;

    void print();
    void pageSetup();
    void saveToDisk();
    void editCaption();
    void editLineNames();
    void editActiveCurves();

    TGraphPlot& graph_;
    TGraphWidget* surface_;
    TLegendList* legend_;
    QMenu* plotMenu_ = nullptr;
    QAction* showLegend_ = nullptr;
    QAction* showSoilLayer_ = nullptr;
    QAction* showWall_ = nullptr;
    QMenu* markersMenu_ = nullptr;
    QActionGroup* markers_ = nullptr;
    QMenu* fontSizeMenu_ = nullptr;
    QActionGroup* fontSizes_ = nullptr;
    QMenu* lineWidthMenu_ = nullptr;
    QActionGroup* lineWidths_ = nullptr;
    std::vector<QAction*> curveEntries_;
    TPageSetupDialog pageSetup_;
    TSaveAttributes saveAttributes_;
    bool legendPlaced_ = false;
};

}  // namespace truvex
