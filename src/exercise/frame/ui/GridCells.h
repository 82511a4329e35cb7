#pragma once
// The analysis windows address their grids as rows of cells with the caption
// row on top: row 0 is the header, row k the k-th data row. Over a
// QTableWidget the header row is its horizontal header.
#include <string>

class QTableWidget;

namespace grid_cells {

// "" for a cell that holds nothing or lies outside the grid.
std::string Cell(const QTableWidget& grid, int column, int row);
// Grows the grid when `row` or `column` lies outside it.
void SetCell(QTableWidget& grid, int column, int row, const std::string& text);
// Counts the header row.
int RowCount(const QTableWidget& grid);
// Counts the header row; at least the header stays.
void SetRowCount(QTableWidget& grid, int rows);

// Widens each column whose header text needs more room than it has.
void FitHeaderWidths(QTableWidget& grid);

}  // namespace grid_cells
