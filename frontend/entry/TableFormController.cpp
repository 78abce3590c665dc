/*
 * Pure functions over a TGridTable that a table window calls to decide its row buttons, header,
 * size, Enter navigation and storing of entries. None keeps state of its own, so they can be
 * called in any order.
 */
#include "TableFormController.h"

#include <algorithm>
#include <cstdio>

namespace truvex {

TRowButtonStates RowButtonStates(const TGridTable& table)
{
    TRowButtonStates states;
    // With MinRows 2, MaxRows 5 and RowCount 5, the buttons show, Add and Insert are disabled, and
    // Delete is enabled. Insert follows Add because both grow the table by one row.
    states.Visible = table.MinRows() != table.MaxRows();
    states.AddEnabled = table.RowCount() != table.MaxRows();
    states.InsertEnabled = states.AddEnabled;
    states.DeleteEnabled = table.RowCount() > table.MinRows();
    return states;
}

int CaptionRowCount(const TGridTable& table)
{
    int rows = 1;
    for (int i = 0; i < table.VisibleColumnCount(); ++i)
        rows = std::max(rows, table.VisibleColumn(i).CaptionLineCount());
    return rows;
}

std::vector<std::string> HeaderLines(const TColumn& column, int rows)
{
    // Blank lines come first so captions sit at the bottom. With rows 3 and a two-line caption,
    // the result is one empty string and then the two lines. A caption taller than rows gets no
    // padding.
    std::vector<std::string> lines(static_cast<std::size_t>(std::max(0, rows - column.CaptionLineCount())));
    for (int i = 0; i < column.CaptionLineCount(); ++i)
        lines.push_back(column.CaptionLine(i));
    return lines;
}

int SizedRowCount(const TGridTable& table, bool chartShown)
{
    return std::min(table.RowCount(), chartShown ? MaxSizedRowsWithChart : MaxSizedRows);
}

std::string SubTableButtonCaption(const TGridTable& subTable)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d: ", subTable.ParentRow());
    return number + subTable.Caption;
}

TGridCell NextCellOnEnter(TGridCell cell, int columnCount, int rowCount)
{
    // With 3 columns and 4 rows, {1,3} leads to {2,0}, and {2,3} leads back to {0,0}.
    if (cell.Row + 1 < rowCount)
        return {cell.Column, cell.Row + 1};
    return {cell.Column + 1 < columnCount ? cell.Column + 1 : 0, 0};
}

std::string CommitEntry(TGridTable& table, TGridCell cell, std::string_view text)
{
    try {
        table.VisibleColumn(cell.Column).SetText(cell.Row, text);
    } catch (const EAssignError& error) {
        return error.what();
    }
    return {};
}

std::vector<TCurvePoint> CurvePoints(const TGridTable& table)
{
    std::vector<TCurvePoint> points;
    // A table without two leading Float columns yields no points.
    if (table.ColumnCount() < 2 || table.Column(0).Type() != ColumnType::Float ||
        table.Column(1).Type() != ColumnType::Float)
        return points;
    for (int row = 0; row < table.RowCount(); ++row)
        points.push_back({table.Column(0).GetFloat(row), table.Column(1).GetFloat(row)});
    return points;
}

}  // namespace truvex
