/*
 * Builds the window of a grid table and keeps its row buttons, and for chart tables its chart, in
 * step with the table. The form attaches itself to the table when it is built and detaches on
 * destruction or in CloseTableWindow, which also sets table_ to null. Each row action and import
 * first commits the pending cell edit, then changes the table, rebuilds the grid and calls
 * TableChanged. TableChanged refreshes the buttons and, in TTableChartForm, the chart's points.
 */
#include "TableForm.h"

#include "entry/TableChart.h"
#include "entry/TableFormController.h"
#include "project/PointImport.h"
#include "project/WordRead.h"
#include "widgets/CurveChart.h"
#include "widgets/TableGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace truvex {

namespace {

constexpr const char* PointFileFilters = "Text Files (*.txt);;Data Files (*.dat);;All Files (*)";

}  // namespace

TTableForm::TTableForm(TGridTable& table, bool modal, InformationHandler showInformation, QWidget* parent)
    : QWidget(parent),
      showInformation_(std::move(showInformation)),
      table_(&table),
      modal_(modal),
      layout_(new QVBoxLayout(this)),
      grid_(new TTableGrid(table, this)),
      add_(new QPushButton("&Add Row", this)),
      insert_(new QPushButton("&Insert Row", this)),
      delete_(new QPushButton("&Delete Row", this)),
      note_(new QLabel(this))
{
    const int margin = logicalDpiX() / 20;
    layout_->setContentsMargins(margin, margin, margin, margin);
    setWindowTitle(QString::fromStdString(table.WindowTitle()));
    table.AttachWindow(this);
    grid_->OnInformation = showInformation_;

    layout_->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(insert_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    layout_->addLayout(buttons);
    // Carriage returns in the comments become line breaks in the label, and the note is hidden
    // when there are no comments.
    note_->setText(QString::fromStdString(table.Comments).replace('\r', '\n'));
    note_->setVisible(!table.Comments.empty());
    layout_->addWidget(note_);

    // Add passes no member action and sets append to true; Insert and Delete pass the table member
    // to apply at the current row.
    connect(add_, &QPushButton::clicked, this, [this] { RowAction(nullptr, true); });
    connect(insert_, &QPushButton::clicked, this, [this] { RowAction(&TGridTable::InsertGroup, false); });
    connect(delete_, &QPushButton::clicked, this, [this] { RowAction(&TGridTable::DeleteGroup, false); });
    connect(grid_, &TTableGrid::tableChanged, this, [this] { TableChanged(); });
    connect(grid_, &TTableGrid::subTableRequested, this,
            [this](TGridTable& subTable) { emit subTableRequested(subTable, modal_); });
    RowsChanged();
}

TTableForm::~TTableForm()
{
    // Detaches only while the table still names this form, so a table attached to another window
    // keeps that window.
    if (table_ && table_->Window() == this)
        table_->DetachWindow();
}

void TTableForm::RowsChanged()
{
    const TRowButtonStates states = RowButtonStates(*table_);
    for (QPushButton* button : {add_, insert_, delete_})
        button->setVisible(states.Visible);
    add_->setEnabled(states.AddEnabled);
    insert_->setEnabled(states.InsertEnabled);
    delete_->setEnabled(states.DeleteEnabled);
}

void TTableForm::TableChanged() { RowsChanged(); }

void TTableForm::RowAction(void (TGridTable::*action)(int), bool append)
{
    // If a cell edit cannot be committed, the action stops, so rows never change under an
    // unfinished edit.
    if (!grid_->CommitPending())
        return;
    try {
        const TGridCell cell = grid_->CurrentDataCell();
        if (append) {
            table_->AppendGroup();
        } else {
            // Insert and delete need a current data row inside the table; any other row raises an
            // error, which goes to the information box.
            if (cell.Row < 0 || cell.Row >= table_->RowCount())
                throw ETableError("Grid.Row not in valid range");
            (table_->*action)(cell.Row);
        }
        table_->SetModified(true);
        grid_->Rebuild();
        // Deleting adds no rows, so only append and insert tell the frame it may grow.
        if (action != &TGridTable::DeleteGroup)
            emit rowsAdded();
        if (append) {
            // After an append the cursor goes to the new last row, in column 0 when there was no
            // current column (-1).
            grid_->SetCurrentDataCell({std::max(cell.Column, 0), table_->RowCount() - 1});
            grid_->scrollToBottom();
        } else if (table_->RowCount() > 0) {
            // After an insert or delete the cursor stays in its row, limited to the last row:
            // deleting row 4 of 5 leaves 4 rows, so min(4, 3) moves it to row 3.
            grid_->SetCurrentDataCell({cell.Column, std::min(cell.Row, table_->RowCount() - 1)});
        }
    } catch (const std::exception& error) {
        showInformation_(this, QString::fromStdString(error.what()));
    }
    // Runs after success and after a caught failure alike, so the buttons match the table in both
    // cases.
    TableChanged();
}

bool TTableForm::CommitEntries() { return grid_->CommitPending(); }

void TTableForm::UnitsChanged()
{
    if (!table_)
        return;
    grid_->Rebuild();
    TableChanged();
}

void TTableForm::CloseTableWindow()
{
    // The table may be on its way out: forget it before anything else.
    if (table_ && table_->Window() == this)
        table_->DetachWindow();
    // With table_ null, closeEvent no longer asks for a commit, so the close below cannot be
    // refused by a pending edit.
    table_ = nullptr;
    // The frame is the parent (the sub-window or dialog holding the form) when there is one,
    // otherwise the form itself.
    QWidget* frame = parentWidget() ? parentWidget() : this;
    frame->close();
}

void TTableForm::closeEvent(QCloseEvent* event)
{
    if (table_ && !grid_->CommitPending()) {
        event->ignore();
        return;
    }
    event->accept();
}

QSize TTableForm::sizeHint() const
{
    int width = grid_->FixedColumnWidth() + 2 * grid_->frameWidth();
    // Column 0 is the fixed column counted above, and the loop adds columns 1 to the last.
    for (int c = 0; c < grid_->columnCount() - 1; ++c)
        width += grid_->columnWidth(c + 1);
    const int rows = table_ ? SizedRowCount(*table_, ChartShown()) : 0;
    // The scroll bar's width is added when the window is sized for fewer rows than the table
    // holds.
    if (table_ && rows < table_->RowCount())
        width += grid_->verticalScrollBar()->sizeHint().width();
    const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
    const int gridHeight = grid_->horizontalHeader()->sizeHint().height() + rows * rowHeight + 2 * grid_->frameWidth() + 2;
    QSize size = QWidget::sizeHint();
    // Everything but the grid keeps its height from the layout's hint, and the grid's part is
    // replaced by gridHeight. For example, a 25-pixel header, 10 rows of 20 and a 1-pixel frame
    // give 25 + 200 + 2 + 2 = 229.
    const int others = size.height() - grid_->sizeHint().height();
    return {std::max(size.width(), width + layout_->contentsMargins().left() * 2), others + gridHeight};
}

// ---- Chart tables ------------------------------------------------------

TTableChartForm::TTableChartForm(TGridTableChart& table, bool modal, InformationHandler showInformation,
                                 QWidget* parent)
    : TTableForm(table, modal, std::move(showInformation), parent)
{
    // The chart goes above the grid with stretch 1 and shares the spare height with it.
    if (table.Graphics.ShowChart) {
        chart_ = new TCurveChart(this);
        chart_->SetInverted(table.InvertedXAxis, table.InvertedYAxis);
        Layout().insertWidget(0, chart_, 1);
    }
    if (table.GetDataFromFile) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("File Name:", this));
        fileName_ = new QLineEdit(this);
        row->addWidget(fileName_, 1);
        auto* browse = new QPushButton("Browse", this);
        viewFile_ = new QPushButton("View/Edit File", this);
        readFile_ = new QPushButton("Read values from File", this);
        auto* paste = new QPushButton("Paste values from  Clipboard (text)", this);
        for (QPushButton* button : {browse, viewFile_, readFile_, paste})
            row->addWidget(button);
        Layout().insertLayout(Layout().indexOf(&Grid()) + 1, row);
        connect(fileName_, &QLineEdit::textChanged, this, &TTableChartForm::FileNameChanged);
        connect(browse, &QPushButton::clicked, this, [this] {
            const QString name = QFileDialog::getOpenFileName(this, "Open", fileName_->text(), PointFileFilters);
            if (!name.isEmpty())
                fileName_->setText(name);
        });
        connect(viewFile_, &QPushButton::clicked, this, [this] { emit editFileRequested(fileName_->text()); });
        connect(readFile_, &QPushButton::clicked, this, &TTableChartForm::ReadValuesFromFile);
        connect(paste, &QPushButton::clicked, this, &TTableChartForm::PasteValuesFromClipboard);
        // The field is still empty here, so View/Edit and Read start disabled until the name of an
        // existing file is entered.
        FileNameChanged();
    }
    // The base constructor only set the buttons, so the chart gets its first points here.
    TableChanged();
}

void TTableChartForm::FileNameChanged()
{
    // isFile is false for a missing path or a directory, and both buttons are disabled in either
    // case.
    const bool exists = QFileInfo(fileName_->text()).isFile();
    viewFile_->setEnabled(exists);
    readFile_->setEnabled(exists);
}

void TTableChartForm::TableChanged()
{
    TTableForm::TableChanged();
    if (chart_ && Table())
        chart_->SetPoints(CurvePoints(*Table()));
}

void TTableChartForm::ImportLines(const std::function<std::vector<std::string>()>& lines)
{
    // Nothing is read when the window is closed or the current edit does not commit.
    if (!Table() || !Grid().CommitPending())
        return;
    try {
        ImportPoints(*Table(), lines());
    } catch (const std::exception& error) {
        showInformation_(this, QString::fromStdString(error.what()));
    }
    // A failed import still leads to a rebuild and refresh, so the grid shows whatever rows the
    // table holds afterwards.
    Grid().Rebuild();
    TableChanged();
    emit rowsAdded();
}

void TTableChartForm::ReadValuesFromFile()
{
    ImportLines([this] { return ReadPointFileLines(fileName_->text().toStdString()); });
}

void TTableChartForm::PasteValuesFromClipboard()
{
    ImportLines([] { return ClipboardPointLines(QApplication::clipboard()->text().toStdString()); });
}

TTableForm* CreateTableForm(TGridTable& table, bool modal, const InformationHandler& showInformation)
{
    if (auto* chartTable = dynamic_cast<TGridTableChart*>(&table))
        return new TTableChartForm(*chartTable, modal, showInformation);
    return new TTableForm(table, modal, showInformation);
}

}  // namespace truvex
