#include "TableGrid.h"

#include "InfoBox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace truvex {

namespace {

constexpr int FixedColumn = 1;  // grid columns before the first table column
constexpr int VisibleChoiceEntries = 11;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TTableGrid::TTableGrid(TGridTable& table, QWidget* parent) : QTableWidget(parent), table_(&table)
{
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignBottom);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    connect(this, &QTableWidget::itemChanged, this, &TTableGrid::ItemChanged);
    connect(this, &QTableWidget::currentCellChanged, this, &TTableGrid::CurrentCellChanged);
    Rebuild();
}

int TTableGrid::FixedColumnWidth() const
{
    const QFontMetrics metrics(font());
    return std::max(metrics.horizontalAdvance(Text(table_->TopLeft) + "  "), logicalDpiX() / 3) + 8;
}

int TTableGrid::DataColumnWidth(const TColumn& column) const
{
    // Caption lines in the heading's own font, within its margins.
    const QFontMetrics metrics(horizontalHeader()->font());
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    int widest = 0;
    for (int i = 0; i < column.CaptionLineCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(Text(column.CaptionLine(i)) + "  ") + margins);
    widest = std::max(widest, static_cast<int>(column.MinimumWidthInches() * logicalDpiX()) + 8);
    // A drop-down shows its longest choice whole.
    if (column.Type() == ColumnType::Enum) {
        QComboBox choices;
        for (const std::string& choice : static_cast<const TEnumColumn&>(column).Choices)
            choices.addItem(Text(choice));
        const int gridLine = showGrid() ? 1 : 0;  // the list fills the cell inside its grid line
        widest = std::max(widest, choices.sizeHint().width() + gridLine);
    }
    return widest;
}

void TTableGrid::Rebuild()
{
    // The user stays in the current cell, and in the control that has the
    // focus, where the rebuild found them.
    const TGridCell current = CurrentDataCell();
    const QModelIndex focusedControl = FocusedControlCell();
    refreshing_ = true;
    holding_ = false;
    clear();
    const int columns = table_->VisibleColumnCount();
    const int captionRows = CaptionRowCount(*table_);
    setColumnCount(columns + FixedColumn);
    setRowCount(table_->RowCount());
    QStringList headers{Text(std::string(static_cast<std::size_t>(captionRows - 1), '\n') + table_->TopLeft)};
    setColumnWidth(0, FixedColumnWidth());
    for (int c = 0; c < columns; ++c) {
        const TColumn& column = table_->VisibleColumn(c);
        QStringList lines;
        for (const std::string& line : HeaderLines(column, captionRows))
            lines << Text(line);
        headers << lines.join('\n');
        setColumnWidth(c + FixedColumn, DataColumnWidth(column));
    }
    setHorizontalHeaderLabels(headers);
    for (int row = 0; row < table_->RowCount(); ++row) {
        auto* number = new QTableWidgetItem(row % table_->RowGroup() == 0
                                                ? QString::number(row / table_->RowGroup() + 1)
                                                : QString());
        number->setFlags(Qt::ItemIsEnabled);
        number->setBackground(palette().button());
        setItem(row, 0, number);
        for (int c = 0; c < columns; ++c) {
            const TColumn& column = table_->VisibleColumn(c);
            auto* cell = new QTableWidgetItem(column.UsesControls() ? QString() : Text(column.GetText(row)));
            if (column.UsesControls())
                cell->setFlags(Qt::ItemIsEnabled);  // used through its control
            setItem(row, c + FixedColumn, cell);
        }
        PlaceControls(row);
    }
    if (current.Row >= 0 && table_->RowCount() > 0)
        SetCurrentDataCell({current.Column, std::min(current.Row, table_->RowCount() - 1)});
    if (focusedControl.isValid())
        if (QWidget* control = cellWidget(focusedControl.row(), focusedControl.column()))
            control->setFocus();
    refreshing_ = false;
}

QModelIndex TTableGrid::FocusedControlCell() const
{
    for (int row = 0; row < rowCount(); ++row)
        for (int column = FixedColumn; column < columnCount(); ++column)
            if (QWidget* control = cellWidget(row, column); control && control->hasFocus())
                return model()->index(row, column);
    return {};
}

void TTableGrid::PlaceControls(int row)
{
    for (int c = 0; c < table_->VisibleColumnCount(); ++c) {
        TColumn& column = table_->VisibleColumn(c);
        if (column.Type() == ColumnType::Enum) {
            auto* choices = new QComboBox;
            choices->setMaxVisibleItems(VisibleChoiceEntries);
            for (const std::string& choice : static_cast<TEnumColumn&>(column).Choices)
                choices->addItem(Text(choice));
            choices->setCurrentIndex(column.GetInt(row) - 1);
            connect(choices, &QComboBox::activated, this, [this, &column, row](int index) {
                column.SetInt(row, index + 1);
                table_->SetModified(true);
                // A new soil type brings a new parameter table: its button changes.
                Rebuild();
                emit tableChanged();
            });
            setCellWidget(row, c + FixedColumn, choices);
        } else if (column.Type() == ColumnType::Table) {
            TGridTable& subTable = column.GetTable(row);
            auto* button = new QPushButton(Text(SubTableButtonCaption(subTable)));
            connect(button, &QPushButton::clicked, this, [this, &subTable] {
                if (CommitPending())
                    emit subTableRequested(subTable);
            });
            setCellWidget(row, c + FixedColumn, button);
        }
    }
}

void TTableGrid::RefreshTexts()
{
    refreshing_ = true;
    for (int row = 0; row < std::min(rowCount(), table_->RowCount()); ++row)
        for (int c = 0; c < table_->VisibleColumnCount(); ++c) {
            const TColumn& column = table_->VisibleColumn(c);
            if (!column.UsesControls())
                item(row, c + FixedColumn)->setText(Text(column.GetText(row)));
        }
    refreshing_ = false;
}

void TTableGrid::ItemChanged(QTableWidgetItem* changed)
{
    if (refreshing_ || changed->column() < FixedColumn)
        return;
    Commit({changed->column() - FixedColumn, changed->row()}, changed->text());
}

bool TTableGrid::Commit(TGridCell cell, const QString& text)
{
    const std::string message = CommitEntry(*table_, cell, text.toStdString());
    if (!message.empty()) {
        refused_ = true;
        holding_ = true;
        heldCell_ = cell;
        OnInformation(this, Text(message));
        return false;
    }
    holding_ = false;
    table_->SetModified(true);
    RefreshTexts();
    emit tableChanged();
    return true;
}

bool TTableGrid::RecommitHeld()
{
    if (!holding_)
        return true;
    QTableWidgetItem* held = item(heldCell_.Row, heldCell_.Column + FixedColumn);
    return held && Commit(heldCell_, held->text());
}

void TTableGrid::CurrentCellChanged(int row, int column)
{
    if (!holding_ || refreshing_ || (TGridCell{column - FixedColumn, row} == heldCell_))
        return;
    // The held cell cannot be left while its entry is refused.
    if (!RecommitHeld()) {
        refused_ = false;
        QMetaObject::invokeMethod(this, [this] { SetCurrentDataCell(heldCell_); }, Qt::QueuedConnection);
    }
}

void TTableGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (refused_) {
        // The refused entry stays in its cell, which keeps the focus.
        refused_ = false;
        SetCurrentDataCell(heldCell_);
        editItem(currentItem());
        return;
    }
    if (hint == QAbstractItemDelegate::SubmitModelCache && !holding_)
        MoveOnEnter();
}

bool TTableGrid::CommitPending()
{
    QWidget* editor = state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
    if (editor) {
        commitData(editor);  // a changed text is committed on the way
        if (!refused_)
            RecommitHeld();  // an unchanged refused text is refused again
        const bool accepted = !holding_;
        refused_ = false;
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (!accepted) {
            // The user goes on correcting the refused entry where it was typed.
            SetCurrentDataCell(heldCell_);
            editItem(currentItem());
        }
        return accepted;
    }
    return RecommitHeld();
}

void TTableGrid::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        MoveOnEnter();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TTableGrid::MoveOnEnter()
{
    const TGridCell cell = CurrentDataCell();
    if (cell.Row < 0)
        return;
    SetCurrentDataCell(NextCellOnEnter(cell, table_->VisibleColumnCount(), table_->RowCount()));
}

TGridCell TTableGrid::CurrentDataCell() const
{
    if (currentRow() < 0 || currentColumn() < FixedColumn)
        return {0, -1};
    return {currentColumn() - FixedColumn, currentRow()};
}

void TTableGrid::SetCurrentDataCell(TGridCell cell)
{
    setCurrentCell(cell.Row, cell.Column + FixedColumn);
}

}  // namespace truvex
