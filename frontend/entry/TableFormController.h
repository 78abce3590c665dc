// The rules of a table window without the window: which row buttons show
// and work, the grid's caption rows, the Enter-key walk, committing a typed
// entry, and the captions of sub-table buttons. The window only wires them.
#pragma once

#include "Table.h"

#include <string>
#include <string_view>
#include <vector>

namespace truvex {

struct TRowButtonStates {
    bool Visible = false;  // only when the rows may vary at all
    bool AddEnabled = false;
    bool InsertEnabled = false;
    bool DeleteEnabled = false;
};

TRowButtonStates RowButtonStates(const TGridTable& table);

// The grid's caption rows: the largest caption line count of the visible
// columns (at least one).
int CaptionRowCount(const TGridTable& table);

// The header text of a visible column, its caption lines (a real column's
// last line with its unit) padded at the top to `rows` lines.
std::vector<std::string> HeaderLines(const TColumn& column, int rows);

// The number of data rows a window is sized for.
constexpr int MaxSizedRows = 10;
constexpr int MaxSizedRowsWithChart = 5;
int SizedRowCount(const TGridTable& table, bool chartShown);

// The text of a sub-table cell's button: "%d: %s" with the 1-based row
// number and the sub-table's caption.
std::string SubTableButtonCaption(const TGridTable& subTable);

// A data cell of the grid: a visible column index and a 0-based row.
struct TGridCell {
    int Column = 0;
    int Row = 0;
    bool operator==(const TGridCell&) const = default;
};

// Where Enter leads: the next row; from the last row the first row of the
// next column; from the last column the first row of the first column.
TGridCell NextCellOnEnter(TGridCell cell, int columnCount, int rowCount);

// Stores a typed entry into a visible text column; returns the message to
// show when it cannot be stored (the cell is then unchanged), else empty.
std::string CommitEntry(TGridTable& table, TGridCell cell, std::string_view text);

// The first and second column of each row as points (curve tables).
struct TCurvePoint {
    long double X = 0;
    long double Y = 0;
};
std::vector<TCurvePoint> CurvePoints(const TGridTable& table);

}  // namespace truvex
