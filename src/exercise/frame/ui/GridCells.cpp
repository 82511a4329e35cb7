/*
 * Puts a QTableWidget's header and its data rows under one numbering, so that captions and cells
 * are read and written by the same calls. Row 0 goes to the horizontal header and row k to table
 * row k - 1. Reads accept positions outside the grid, and writes grow it.
 */
#include "exercise/frame/ui/GridCells.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

namespace grid_cells {

std::string Cell(const QTableWidget& grid, int column, int row) {
    if (column < 0 || column >= grid.columnCount() || row < 0) return {};
    // No upper check on the row is needed: item() answers null past the last one.
    const QTableWidgetItem* item = row == 0 ? grid.horizontalHeaderItem(column) : grid.item(row - 1, column);
    return item ? item->text().toStdString() : std::string();
}

void SetCell(QTableWidget& grid, int column, int row, const std::string& text) {
    if (column < 0 || row < 0) return;
    if (column >= grid.columnCount()) grid.setColumnCount(column + 1);
    const QString shown = QString::fromStdString(text);
    if (row == 0) {
        if (QTableWidgetItem* item = grid.horizontalHeaderItem(column))
            item->setText(shown);
        else
            grid.setHorizontalHeaderItem(column, new QTableWidgetItem(shown));
        return;
    }
    // Row 5 is table row 4, so five data rows are enough.
    if (row > grid.rowCount()) grid.setRowCount(row);
    if (QTableWidgetItem* item = grid.item(row - 1, column))
        item->setText(shown);
    else
        grid.setItem(row - 1, column, new QTableWidgetItem(shown));
}

void FitHeaderWidths(QTableWidget& grid) {
    const QFontMetrics metrics(grid.horizontalHeader()->font());
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QTableWidgetItem* header = grid.horizontalHeaderItem(column);
        if (!header) continue;
        // Leaves two average characters and 8 pixels beside the text.
        const int need = metrics.horizontalAdvance(header->text()) + 2 * metrics.averageCharWidth() + 8;
        if (grid.columnWidth(column) < need) grid.setColumnWidth(column, need);
    }
}

int RowCount(const QTableWidget& grid) { return grid.rowCount() + 1; }

// Zero or less counts as 1, which leaves no data rows.
void SetRowCount(QTableWidget& grid, int rows) { grid.setRowCount(std::max(rows, 1) - 1); }

}  // namespace grid_cells
