/*
 * Builds one graph's window: a graph surface as the central widget, a legend list over it, and a
 * Plot menu. Its toggles, choice submenus and per-curve entries write straight into the shared
 * TGraphPlot, then ask the surface to repaint or relayout. Open must run after construction: it
 * opens the surface, fills the curve entries and legend, and places the legend; showEvent places
 * it again after the first show. Printing and saving draw from the surface's current view, with
 * the legend at the same fractional position it has on screen.
 */
#include "PlotForm.h"

#include "Caption.h"
#include "ChangeActiveLines.h"
#include "ChangeLineNames.h"
#include "PictureFilters.h"
#include "results/GraphWindowRules.h"
#include "SaveAttb.h"
#include "widgets/GraphWidget.h"
#include "widgets/LegendList.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace truvex {

TPlotForm::TPlotForm(TGraphPlot& graph, QWidget* parent)
    : QMainWindow(parent), graph_(graph), surface_(new TGraphWidget(graph)), legend_(new TLegendList(graph, surface_))
{
    // Closing deletes the form. TPlotWindows holds it through a QPointer, which then reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(graph_.Caption));
    setCentralWidget(surface_);
    // Whatever the surface reports as readout replaces the window title, so the caption set above
    // does not stay as the title.
    connect(surface_, &TGraphWidget::readout, this, &QWidget::setWindowTitle);
    // The row index is mapped through Rows() to its curve number, so a double-click toggles that
    // curve, not curve number "row".
    connect(legend_, &TLegendList::rowDoubleClicked, this,
            [this](int row) { ToggleCurve(legend_->Rows().at(static_cast<std::size_t>(row)).Curve); });
    buildMenu();
}

bool TPlotForm::Open()
{
    // When the surface cannot open, the form closes itself, and the attribute set in the
    // constructor makes it delete itself; TPlotWindows keeps no pointer to it on false.
    if (!surface_->Open()) {
        close();
        return false;
    }
    ActivateCurvesOnOpening(graph_);
    rebuildCurveEntries();
    legend_->Rebuild();
    // The legend's font size is read back into the graph after Rebuild has built the box.
    graph_.LegendFont = legend_->Box().FontSize;
    // With zero curves the legend stays hidden, whatever ShowLegend says; RefreshPlotMenu hides
    // Show Legend on the same condition.
    legend_->setVisible(graph_.Curves.Count() > 0 && graph_.ShowLegend);
    // Every margin starts at 1000 in the page setup's units each time the window opens, replacing
    // TPageSetupDialog's default values.
    pageSetup_.Values.SetAllMargins(1000);
    // Relayout runs first, so the plot rectangle read from View() matches the current size.
    surface_->Relayout();
    legend_->PlaceAtPlotCorner(surface_->View().Layout.Plot);
    return true;
}

void TPlotForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // legendPlaced_ limits the deferred placement to the first show; later shows leave the legend
    // where it is.
    if (legendPlaced_)
        return;
    legendPlaced_ = true;
    // A window opened maximised is first shown at its normal size: the
    // legend takes its place again once the maximised size has reached the
    // surface.
    QTimer::singleShot(0, this, [this] {
        surface_->Relayout();
        legend_->PlaceAtPlotCorner(surface_->View().Layout.Plot);
    });
}

void TPlotForm::buildMenu()
{
    // The menu's visibility and checks are set from the graph each time it is about to open.
    plotMenu_ = menuBar()->addMenu(QStringLiteral("&Plot"));
    connect(plotMenu_, &QMenu::aboutToShow, this, &TPlotForm::RefreshPlotMenu);

    // Each toggle flips the graph's flag itself; RefreshPlotMenu later sets the check from that
    // flag, not from the action.
    showLegend_ = plotMenu_->addAction(QStringLiteral("Show &Legend"), this, [this] {
        graph_.ShowLegend = !graph_.ShowLegend;
        legend_->setVisible(graph_.ShowLegend);
    });
    showSoilLayer_ = plotMenu_->addAction(QStringLiteral("Show &Soil Layer"), this, [this] {
        graph_.ShowLayers = !graph_.ShowLayers;
        // Layers and wall geometry change what the surface lays out, so these toggles relayout
        // instead of just repainting.
        surface_->Relayout();
    });
    showWall_ = plotMenu_->addAction(QStringLiteral("Show &Wall Geometry"), this, [this] {
        graph_.ShowWall = !graph_.ShowWall;
        surface_->Relayout();
    });
    for (QAction* toggle : {showLegend_, showSoilLayer_, showWall_})
        toggle->setCheckable(true);
    // choiceMenu stores each submenu's action group in the member passed by reference;
    // RefreshPlotMenu uses these groups to set the checks.
    markersMenu_ = choiceMenu(QStringLiteral("Show &Markers"), kMarkerChoices, &TPlotForm::SetMarkers, markers_);
    fontSizeMenu_ = choiceMenu(QStringLiteral("&Font Size"), kFontSizeChoices, &TPlotForm::SetFontSize, fontSizes_);
    lineWidthMenu_ =
        choiceMenu(QStringLiteral("&Line Width"), kLineWidthChoices, &TPlotForm::SetLineWidth, lineWidths_);
    plotMenu_->addAction(QStringLiteral("&Graph Title"), this, &TPlotForm::editCaption);
    plotMenu_->addAction(QStringLiteral("&Edit Legend"), this, &TPlotForm::editLineNames);
    plotMenu_->addAction(QStringLiteral("&Active Curves"), this, &TPlotForm::editActiveCurves);
    plotMenu_->addSeparator();
    plotMenu_->addAction(QStringLiteral("&Print..."), this, &TPlotForm::print);
    plotMenu_->addAction(QStringLiteral("P&age Setup"), this, &TPlotForm::pageSetup);
    plotMenu_->addAction(QStringLiteral("&Save To Disk..."), this, &TPlotForm::saveToDisk);
    // The trailing separator sets the fixed items apart from the per-curve entries that
    // rebuildCurveEntries appends after it.
    plotMenu_->addSeparator();
}

QMenu* TPlotForm::choiceMenu(const QString& title, std::span<const TMenuChoice> choices,
                             void (TPlotForm::*apply)(int), QActionGroup*& group)
{
    QMenu* menu = plotMenu_->addMenu(title);
    // The group has the submenu as parent and is deleted with it.
    group = new QActionGroup(menu);
    for (const TMenuChoice& choice : choices) {
        QAction* item = menu->addAction(QString::fromUtf8(choice.Caption));
        item->setCheckable(true);
        group->addAction(item);
        // The value is captured by copy, so each item applies its own choice through the
        // member-function pointer on this form.
        const int value = choice.Value;
        connect(item, &QAction::triggered, this, [this, apply, value] { (this->*apply)(value); });
    }
    // A value the menu does not offer leaves every item unchecked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    return menu;
}

void TPlotForm::RefreshPlotMenu()
{
    // Show Wall Geometry stays disabled while layers are hidden, so the wall can only be switched
    // from the menu while layers show.
    showLegend_->setVisible(graph_.Curves.Count() > 0);
    showLegend_->setChecked(graph_.ShowLegend);
    showSoilLayer_->setVisible(graph_.LayerLines.Count() > 0);
    showSoilLayer_->setChecked(graph_.ShowLayers);
    showWall_->setVisible(graph_.WallLineCount > 0);
    showWall_->setEnabled(graph_.ShowLayers);
    showWall_->setChecked(graph_.ShowWall);
    fontSizeMenu_->menuAction()->setVisible(graph_.ShowFontWidth);
    lineWidthMenu_->menuAction()->setVisible(graph_.ShowFontWidth);
    // Items are in the same order as their choices. Every item whose position differs from
    // CheckedChoice's result is unchecked, so a result outside 0..count-1 leaves none checked.
    const auto check = [](QActionGroup* group, std::span<const TMenuChoice> choices, int value) {
        const QList<QAction*> items = group->actions();
        const int checked = CheckedChoice(choices, value);
        for (qsizetype i = 0; i < items.size(); ++i)
            items[i]->setChecked(i == checked);
    };
    check(markers_, kMarkerChoices, graph_.Markers);
    check(fontSizes_, kFontSizeChoices, graph_.SizeFont);
    check(lineWidths_, kLineWidthChoices, graph_.WidthLine);
    // Each entry's data() holds the curve number that rebuildCurveEntries gave it.
    for (QAction* entry : curveEntries_)
        entry->setChecked(graph_.Curves.Line(entry->data().toInt()).Shown);
}

void TPlotForm::rebuildCurveEntries()
{
    // Entries are reused. Surplus actions are deleted from the end and missing ones are appended
    // to the menu, then each entry gets its row's text, curve number and check. With 5 entries and
    // 3 rows, two are deleted and the first three are relabelled.
    const std::vector<TLegendRow> rows = LegendRows(graph_);
    while (curveEntries_.size() > rows.size()) {
        // Deleting a QAction also removes it from the menu it was added to.
        delete curveEntries_.back();
        curveEntries_.pop_back();
    }
    while (curveEntries_.size() < rows.size()) {
        QAction* entry = plotMenu_->addAction(QString());
        entry->setCheckable(true);
        // The curve number is read from data() when the action is triggered, not when it is
        // created, because a rebuild can relabel the same action for another curve.
        connect(entry, &QAction::triggered, this, [this, entry] { ToggleCurve(entry->data().toInt()); });
        curveEntries_.push_back(entry);
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        curveEntries_[k]->setText(QString::fromStdString(rows[k].Text));
        curveEntries_[k]->setData(rows[k].Curve);
        curveEntries_[k]->setChecked(graph_.Curves.Line(rows[k].Curve).Shown);
    }
}

void TPlotForm::refreshLegend()
{
    legend_->Rebuild();
    // Rebuild runs first, so KeepInside works on the rebuilt box.
    legend_->KeepInside();
    surface_->update();
}

void TPlotForm::ToggleCurve(int curve)
{
    // Line returns a reference, so the flip changes the graph itself; the menu checks and the
    // legend are then brought in line with it.
    TLine& line = graph_.Curves.Line(curve);
    line.Shown = !line.Shown;
    RefreshPlotMenu();
    refreshLegend();
}

void TPlotForm::SetMarkers(int markers)
{
    graph_.Markers = markers;
    surface_->update();
}

void TPlotForm::SetFontSize(int sizeFont)
{
    graph_.SizeFont = sizeFont;
    // The legend is rescaled for the new font size before the surface lays itself out again.
    legend_->Rescale();
    surface_->Relayout();
}

void TPlotForm::SetLineWidth(int widthLine)
{
    graph_.WidthLine = widthLine;
    surface_->update();
}

void TPlotForm::SetCaption(const std::string& title, bool atTop)
{
    graph_.GraphTitle = title;
    graph_.TitleAtTop = atTop;
    surface_->Relayout();
}

void TPlotForm::SetLineNames(const std::vector<std::string>& names)
{
    // New names change the rows' texts, so the curve entries and the legend are rebuilt from the
    // graph.
    ApplyLineNames(graph_, names);
    rebuildCurveEntries();
    refreshLegend();
}

void TPlotForm::SetActiveCurves(const std::vector<bool>& marks)
{
    // Changing active marks changes which rows LegendRows yields, so entries and legend are
    // rebuilt as for new names.
    ApplyActiveMarks(graph_, marks);
    rebuildCurveEntries();
    refreshLegend();
}

void TPlotForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // KeepInside runs after the base class has handled the resize.
    legend_->KeepInside();
}

TLegendPlacement TPlotForm::legendPlacement() const
{
    // The legend's top-left corner as fractions of the surface size: at (150, 60) on a 600 by 400
    // surface it gives Left 0.25 and Top 0.15. A surface with no width or height keeps the default
    // placement and avoids a division by zero.
    TLegendPlacement placement;
    if (surface_->width() > 0 && surface_->height() > 0) {
        placement.Left = double(legend_->x()) / surface_->width();
        placement.Top = double(legend_->y()) / surface_->height();
    }
    return placement;
}

void TPlotForm::PrintTo(QPrinter& printer)
{
    printer.setDocName(QString::fromStdString(graph_.Caption));
    // The page's own margins are only the unprintable strips; ours come
    // from the page setup.
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    // When the printer cannot start, the user is told and nothing is drawn.
    if (!painter.begin(&printer)) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("The printer could not be started."));
        return;
    }
    // The page's offset inside the paper and its size, in device pixels, together with the logical
    // DPI, tell DrawPrintedGraph where it may draw; the page-setup margins are applied within
    // that.
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    TPrinterPage printed;
    printed.Px = printer.logicalDpiX();
    printed.Py = printer.logicalDpiY();
    printed.OffX = page.left() - paper.left();
    printed.OffY = page.top() - paper.top();
    printed.Width = page.width();
    printed.Height = page.height();
    DrawPrintedGraph(painter, graph_, surface_->View(), pageSetup_.Values, printed, legendPlacement());
    painter.end();
    surface_->update();
}

std::optional<std::string> TPlotForm::SaveTo(const std::filesystem::path& file, const TSaveAttributes& attributes)
{
    // BitmapSize gives the picture's pixel size from the attributes; the surface's own DPI goes
    // with it.
    const TPixelPoint pixels = BitmapSize(attributes);
    const TPictureSize size{pixels.X, pixels.Y, surface_->logicalDpiX()};
    return SaveGraphPicture(file, graph_, surface_->View(), size, legendPlacement());
}

void TPlotForm::print()
{
    // HighResolution lets the printer work at its own resolution instead of the screen's.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

void TPlotForm::pageSetup()
{
    // Only the stored values change; PrintTo uses them the next time it runs.
    pageSetup_.Execute(this);
}

void TPlotForm::saveToDisk()
{
    QFileDialog dialog(this, QStringLiteral("Save To Disk"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TPictureFilter& filter : PictureFilters)
        filters << QString::fromLatin1(filter.Caption);
    dialog.setNameFilters(filters);
    // A typed name without an extension gets the selected filter's suffix. PictureFileName below
    // still appends it if the returned name lacks it.
    dialog.setDefaultSuffix(QString::fromLatin1(PictureFilters.front().Extension));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& caption) {
        dialog.setDefaultSuffix(QString::fromLatin1(PictureFilterOf(caption.toStdString()).Extension));
    });
    // A cancelled dialog, or one that returns no file, ends the command before the attributes are
    // asked for.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string file = PictureFileName(dialog.selectedFiles().front().toStdString(),
                                             PictureFilterOf(dialog.selectedNameFilter().toStdString()));
    // The last attributes given prefill the dialog. They are kept for this window's next save even
    // when writing fails.
    const std::optional<TSaveAttributes> attributes = TdlgFormat::Ask(saveAttributes_, this);
    if (!attributes)
        return;
    saveAttributes_ = *attributes;
    // Only a failure reaches the user, as its message; a successful save shows nothing.
    const std::optional<std::string> failure = SaveTo(file, *attributes);
    if (failure)
        QMessageBox::information(this, windowTitle(), QString::fromStdString(*failure));
}

void TPlotForm::editCaption()
{
    // The current title and its position prefill the dialog, and its result is applied as
    // returned.
    const TGraphCaption caption = TfrmGraphCaption::Edit({graph_.GraphTitle, graph_.TitleAtTop}, this);
    SetCaption(caption.Title, caption.AtTop);
}

void TPlotForm::editLineNames()
{
    std::vector<std::string> names;
    // Names are collected in curve order, so index i holds curve i.
    for (int i = 0; i < graph_.Curves.Count(); ++i)
        names.push_back(graph_.Curves.Line(i).GetLineName());
    if (const auto renamed = TfrmLineNames::Rename(names, this))
        SetLineNames(*renamed);
}

void TPlotForm::editActiveCurves()
{
    std::vector<std::string> names;
    std::vector<bool> active;
    // Names and Active flags go in as parallel lists indexed by curve number.
    for (int i = 0; i < graph_.Curves.Count(); ++i) {
        names.push_back(graph_.Curves.Line(i).GetLineName());
        active.push_back(graph_.Curves.Line(i).Active);
    }
    if (const auto marks = TfrmActiveLines::Choose(names, active, this))
        SetActiveCurves(*marks);
}

}  // namespace truvex
