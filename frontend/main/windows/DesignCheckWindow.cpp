/*
 * Shows the design check of the current project: a verdict, an embedment table with one column per
 * designed case, a check table with utilisation bars, warnings, and net-pressure and moment
 * graphs, with buttons to save or print a report. Refresh asks the input_ callback for fresh
 * input, reads the project file, and redesigns only when the project text, the settings or the
 * library's section count differ from the last design shown. Design builds the report and the
 * graph data and hands the check rows to Show, which rebuilds both tables from scratch. While no
 * report is kept, SaveReport throws and PrintReport draws nothing.
 */
#include "DesignCheckWindow.h"

#include "design/DesignReportPdf.h"
#include "platform/AtomicOutputFile.h"
#include "project/TextFile.h"
#include "widgets/GraphWidget.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace truvex {

namespace {

// Item data roles that Show sets and TUtilisationBar reads: the utilisation, where 1 is a full
// bar, and the verdict as an int.
constexpr int UtilisationRole = Qt::UserRole;
constexpr int VerdictRole = Qt::UserRole + 1;

QString text(const std::string& value) { return QString::fromStdString(value); }

// Green for a pass, red for a fail. NotChecked, like any value outside the enum, falls through to
// grey.
QColor verdictColour(TCheckVerdict verdict)
{
    switch (verdict) {
    case TCheckVerdict::Pass:
        return QColor(67, 160, 71);
    case TCheckVerdict::Fail:
        return QColor(229, 57, 53);
    case TCheckVerdict::NotChecked:
        break;
    }
    return QColor(176, 176, 176);
}

// The utilisation as a bar in the verdict's colour, as long as the cell is
// wide at 100 %, with the number over it.
class TUtilisationBar : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto verdict = static_cast<TCheckVerdict>(index.data(VerdictRole).toInt());
        const double utilisation = index.data(UtilisationRole).toDouble();
        // The bar is drawn in a track inset by 3 pixels on each side of the cell.
        const QRect track = option.rect.adjusted(3, 3, -3, -3);
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->fillRect(track, QColor(238, 238, 238));
        // NotChecked rows and non-finite utilisations fill the whole track; otherwise the fill is
        // clamped to 0 to 1. For example, in the 90-pixel column the track is 84 pixels wide, so
        // 0.45 fills 37 pixels and 1.3 fills all of it.
        const double filled = verdict == TCheckVerdict::NotChecked || !std::isfinite(utilisation)
                                  ? 1.0
                                  : std::clamp(utilisation, 0.0, 1.0);
        QColor colour = verdictColour(verdict);
        // A lighter grey marks a row that was not checked, drawn across the full track.
        if (verdict == TCheckVerdict::NotChecked)
            colour = colour.lighter(125);
        painter->fillRect(QRect(track.topLeft(), QSize(static_cast<int>(track.width() * filled), track.height())),
                          colour);
        painter->setPen(Qt::black);
        // The number drawn is the cell's display text from CheckCells, not the utilisation role.
        painter->drawText(track, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// Read-only cells whose tool tip repeats the text, so a value cut off in a table without word wrap
// can still be read.
QTableWidgetItem* cell(const std::string& value)
{
    auto* item = new QTableWidgetItem(text(value));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text(value));
    return item;
}

QTableWidget* newTable(QWidget* parent)
{
    auto* table = new QTableWidget(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

QLabel* heading(const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* note(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    return label;
}

// A graph, or why there is none.
QWidget* graphPanel(TGraphWidget* graph, QLabel* empty, QWidget* parent)
{
    // The graph is page 0 and the note page 1; showGraph relies on that order.
    auto* panel = new QWidget(parent);
    auto* stack = new QStackedLayout(panel);
    stack->addWidget(graph);
    stack->addWidget(empty);
    empty->setAlignment(Qt::AlignCenter);
    return panel;
}

// Shows the graph when it can be drawn; otherwise its panel's note.
void showGraph(TGraphWidget& graph)
{
    // Requires a graph that graphPanel placed, so that its parent's layout is the stacked layout;
    // the graph's Open() picks the page.
    auto* stack = qobject_cast<QStackedLayout*>(graph.parentWidget()->layout());
    stack->setCurrentIndex(graph.Open() ? 0 : 1);
}

}  // namespace

// Refresh at the end of construction fills the window for the first time.
TDesignCheckWindow::TDesignCheckWindow(std::function<TDesignInput()> input, const design::SectionLibrary& library,
                                       QWidget* parent)
    : QWidget(parent),
      input_(std::move(input)),
      library_(library),
      verdict_(note(this)),
      basis_(note(this)),
      embedmentUnits_(note(this)),
      embedments_(newTable(this)),
      checkUnits_(note(this)),
      checks_(newTable(this)),
      warnings_(note(this)),
      pressureView_(new TGraphWidget(pressure_)),
      momentView_(new TGraphWidget(moment_)),
      saveButton_(new QPushButton(QStringLiteral("Save &Report..."), this)),
      printButton_(new QPushButton(QStringLiteral("&Print"), this))
{
    setWindowTitle(QStringLiteral("Design Check"));
    QFont verdictFont = verdict_->font();
    verdictFont.setBold(true);
    verdictFont.setPointSizeF(verdictFont.pointSizeF() * 1.15);
    verdict_->setFont(verdictFont);
    warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The embedment table has no scroll bar; Show instead sizes it to fit every row.
    embedments_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows of one line: the check table below keeps the room.
    const int lineHeight = fontMetrics().height() + 6;
    embedments_->verticalHeader()->setDefaultSectionSize(lineHeight);
    embedments_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    checks_->verticalHeader()->setDefaultSectionSize(lineHeight);
    // TUtilisationBar paints this column from the roles that Show stores on each of its items.
    checks_->setItemDelegateForColumn(kUtilisationColumn, new TUtilisationBar(checks_));
    checks_->verticalHeader()->hide();

    auto* tables = new QWidget(this);
    auto* tablesLayout = new QVBoxLayout(tables);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    tablesLayout->addWidget(heading(QStringLiteral("Embedment"), tables));
    tablesLayout->addWidget(embedmentUnits_);
    tablesLayout->addWidget(embedments_);
    tablesLayout->addWidget(heading(QStringLiteral("Checks"), tables));
    tablesLayout->addWidget(checkUnits_);
    tablesLayout->addWidget(checks_, 1);
    tablesLayout->addWidget(heading(QStringLiteral("Warnings"), tables));
    tablesLayout->addWidget(warnings_);

    auto* graphs = new QSplitter(Qt::Vertical, this);
    // Each note stands in for its graph whenever that graph cannot be opened.
    graphs->addWidget(graphPanel(pressureView_, new QLabel(QStringLiteral("— (no net pressure: no embedment was found)")), graphs));
    graphs->addWidget(graphPanel(momentView_, new QLabel(QStringLiteral("— (no moments: no case was analysed)")), graphs));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(tables);
    split->addWidget(graphs);
    // Tables and graphs share the width 3 to 2, starting at 600 and 400 pixels, and neither side
    // can be collapsed.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({600, 400});
    split->setChildrenCollapsible(false);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(saveButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(printButton_, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    connect(saveButton_, &QPushButton::clicked, this, &TDesignCheckWindow::SaveReportClick);
    connect(printButton_, &QPushButton::clicked, this, &TDesignCheckWindow::PrintClick);
    connect(close, &QPushButton::clicked, this, [this] {
        // The frame goes with its window.
        if (parentWidget())
            parentWidget()->close();
        else
            this->close();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(verdict_);
    layout->addWidget(basis_);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);
    Refresh();
}

TDesignCheckWindow::~TDesignCheckWindow() = default;

void TDesignCheckWindow::Refresh()
{
    // The callback is asked again on every refresh, so the window follows the current project file
    // and settings.
    const TDesignInput input = input_();
    std::string projectText;
    // When the project file cannot be read, the kept report and the key are cleared and the tables
    // are emptied with a default check. The error then replaces the verdict, and the next Refresh
    // redesigns even if the text comes back unchanged.
    try {
        projectText = ReadFileContent(input.ProjectFile.string());
    } catch (const std::exception& error) {
        report_.reset();
        shownKey_.clear();
        Show({});
        verdict_->setText(QString::fromLocal8Bit(error.what()));
        return;
    }
    // A library added since may hold the section the settings name.
    const std::string key = projectText + '\n' + design::designSettingsText(input.Settings) + '\n' +
                            std::to_string(library_.sections().size());
    // The same project text, settings and section count keep the tables, graphs and report as they
    // are.
    if (key == shownKey_)
        return;
    Design(input, projectText);
    // The key is stored only after Design returns, so if Design throws, the same input is designed
    // again on the next Refresh.
    shownKey_ = key;
}

void TDesignCheckWindow::Design(const TDesignInput& input, const std::string& projectText)
{
    // The design points into the library; what the window keeps is made
    // from it here: the rows, the graphs and the report.
    const design::AnalysedDesign designed = design::analyseAndDesign(projectText, input.Settings, library_);
    // SaveReportClick proposes the report file from projectFile_.
    projectFile_ = input.ProjectFile;
    report_.emplace(designed.wall, projectText,
                    design::ReportContext{input.ProjectFile.filename().string(), kVersionText, design::reportDateNow()});
    FillNetPressureGraph(pressure_, designed.wall);
    FillMomentGraph(moment_, designed.wall);
    Show(DesignCheckOf(designed.wall));
}

void TDesignCheckWindow::Show(const TDesignCheck& check)
{
    verdict_->setText(text(check.Verdict));
    verdict_->setStyleSheet(QStringLiteral("color: %1").arg(verdictColour(check.State).darker(130).name()));
    basis_->setText(text(check.Basis));
    embedmentUnits_->setText(text(check.EmbedmentUnits));
    checkUnits_->setText(text(check.CheckUnits));

    // One column per designed case, its values down the rows.
    const std::vector<std::string> rows = EmbedmentHeadings();
    // clear() drops the items and the header labels, so the table is rebuilt for each design.
    embedments_->clear();
    // The first heading names the header column, not a row, so it is skipped. For example, five
    // headings give four rows, and each case's first cell becomes its column caption.
    embedments_->setRowCount(static_cast<int>(rows.size()) - 1);
    embedments_->setColumnCount(static_cast<int>(check.Embedments.size()));
    QStringList rowNames, caseNames, titles;
    for (std::size_t r = 1; r < rows.size(); ++r)
        rowNames << text(rows[r]);
    embedments_->setVerticalHeaderLabels(rowNames);
    for (std::size_t c = 0; c < check.Embedments.size(); ++c) {
        const std::vector<std::string> cells = EmbedmentCells(check.Embedments[c]);
        caseNames << text(cells[0]);
        titles << text(check.Embedments[c].Title);
        for (std::size_t r = 1; r < cells.size(); ++r)
            embedments_->setItem(static_cast<int>(r) - 1, static_cast<int>(c), cell(cells[r]));
        // The last cell of each case lands in row cells.size() - 2 and holds its verdict, which
        // takes the case's colour. For example, five cells put it in row 3.
        QTableWidgetItem* verdict = embedments_->item(static_cast<int>(cells.size()) - 2, static_cast<int>(c));
        verdict->setForeground(verdictColour(check.Embedments[c].State).darker(130));
    }
    embedments_->setHorizontalHeaderLabels(caseNames);
    for (int c = 0; c < titles.size(); ++c)
        embedments_->horizontalHeaderItem(c)->setToolTip(titles[c]);
    embedments_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // As tall as its rows: the table never scrolls.
    int height = embedments_->horizontalHeader()->sizeHint().height() + 2 * embedments_->frameWidth();
    for (int r = 0; r < embedments_->rowCount(); ++r)
        height += embedments_->rowHeight(r);
    embedments_->setFixedHeight(height);

    const std::vector<std::string> headings = CheckHeadings();
    checks_->clear();
    checks_->setColumnCount(static_cast<int>(headings.size()));
    checks_->setRowCount(static_cast<int>(check.Checks.size()));
    QStringList captions;
    for (const std::string& caption : headings)
        captions << text(caption);
    checks_->setHorizontalHeaderLabels(captions);
    for (std::size_t r = 0; r < check.Checks.size(); ++r) {
        const TCheckRow& row = check.Checks[r];
        const std::vector<std::string> cells = CheckCells(row);
        for (std::size_t c = 0; c < cells.size(); ++c)
            checks_->setItem(static_cast<int>(r), static_cast<int>(c), cell(cells[c]));
        QTableWidgetItem* bar = checks_->item(static_cast<int>(r), kUtilisationColumn);
        bar->setData(UtilisationRole, row.UtilisationValue);
        bar->setData(VerdictRole, static_cast<int>(row.State));
    }
    QHeaderView* header = checks_->horizontalHeader();
    // Columns fit their contents, the utilisation bar is fixed at 90 pixels, and the second-last
    // column stretches over the remaining width.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kUtilisationColumn, QHeaderView::Fixed);
    header->resizeSection(kUtilisationColumn, 90);
    header->setSectionResizeMode(static_cast<int>(headings.size()) - 2, QHeaderView::Stretch);

    QStringList warnings;
    // The analysis message, when there is one, comes first, then the design warnings, one bullet
    // each; with neither, the label reads None.
    if (!check.AnalysisMessage.empty())
        warnings << text(check.AnalysisMessage);
    for (const std::string& warning : check.Warnings)
        warnings << text(warning);
    warnings_->setText(warnings.isEmpty() ? QStringLiteral("None.") : "• " + warnings.join("\n• "));

    // After new data, each panel switches between its graph and its note.
    showGraph(*pressureView_);
    showGraph(*momentView_);
}

void TDesignCheckWindow::SaveReport(const std::filesystem::path& file) const
{
    // Throws while no design is kept, e.g. after a failed read; SaveReportClick turns any throw
    // into a warning box.
    if (!report_)
        throw std::runtime_error("There is no design to report.");
    // A PDF name goes to the PDF writer; any other name gets the HTML text, written atomically and
    // replacing an existing file.
    if (IsPdfReport(file.string()))
        WriteDesignReportPdf(*report_, file);
    else
        WriteFileAtomically(file, TExistingFile::Replace, report_->html());
}

void TDesignCheckWindow::PrintReport(QPrinter& printer) const
{
    // With no report, nothing is painted, though the print dialog has still been shown.
    if (report_)
        PaintDesignReport(*report_, printer);
}

void TDesignCheckWindow::SaveReportClick()
{
    QFileDialog dialog(this, QStringLiteral("Save Report"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("HTML report (*.html)"), QStringLiteral("PDF report (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("html"));
    // Changing the filter changes the suffix added to a name typed without one.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(QStringLiteral("*.pdf")) ? QStringLiteral("pdf") : QStringLiteral("html"));
    });
    // The proposed name comes from the project file with the html suffix of the default filter.
    const std::filesystem::path preset = design::reportFileFor(projectFile_, "html");
    dialog.setDirectory(text(preset.parent_path().string()));
    dialog.selectFile(text(preset.filename().string()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The chosen name is passed through ReportFileName together with the selected filter before
    // saving.
    const std::string file = ReportFileName(dialog.selectedFiles().front().toStdString(),
                                            dialog.selectedNameFilter().toStdString());
    try {
        SaveReport(file);
    } catch (const std::exception& error) {
        QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(error.what()));
    }
}

void TDesignCheckWindow::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // The document name is the report's title, or the window title when there is no report.
    printer.setDocName(report_ ? text(report_->title()) : windowTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintReport(printer);
}

}  // namespace truvex
