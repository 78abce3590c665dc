// TTableGrid: the grid of a table window. Column 0 is fixed (the top-left
// text and the row-group numbers); every visible table column gives one
// grid column. Text cells are edited in place and committed through the
// column's SetText when the editor closes: a refused entry is shown in the
// information box and the cell keeps the focus. Choice cells are covered by
// drop-down lists, sub-table cells by buttons.
#pragma once

#include "InfoBox.h"
#include "entry/TableFormController.h"

#include <QTableWidget>

namespace truvex {

class TTableGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TTableGrid(TGridTable& table, QWidget* parent = nullptr);

    // Shows refused entries (an information box unless replaced).
    InformationHandler OnInformation = ShowInformation;

    TGridTable& Table() const { return *table_; }
    // Rebuilds every row, header and in-grid control from the table.
    void Rebuild();
    // Refreshes the texts of the text cells from the table.
    void RefreshTexts();
    // Commits an open editor; false when its entry was refused.
    bool CommitPending();
    // The current data cell, or a negative row when none is current.
    TGridCell CurrentDataCell() const;
    void SetCurrentDataCell(TGridCell cell);
    // Width of the fixed column and of a table column, in pixels.
    int FixedColumnWidth() const;
    int DataColumnWidth(const TColumn& column) const;

signals:
    // A value of the table was stored.
    void tableChanged();
    void subTableRequested(TGridTable& subTable);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ItemChanged(QTableWidgetItem* item);
    // Stores an entry; a refusal is shown and the cell is held until an
    // entry in it is accepted.
    bool Commit(TGridCell cell, const QString& text);
    // Tries the held cell's text again; true when no cell is held.
    bool RecommitHeld();
    void CurrentCellChanged(int row, int column);
    void PlaceControls(int row);
    // The cell whose in-grid control has the focus, if any.
    QModelIndex FocusedControlCell() const;
    void MoveOnEnter();

    TGridTable* table_;
    bool refreshing_ = false;
    bool refused_ = false;  // the last commit was refused: the editor reopens
    bool holding_ = false;  // a refused entry is in heldCell_
    TGridCell heldCell_;
};

}  // namespace truvex
