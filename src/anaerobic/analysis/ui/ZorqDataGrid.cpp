/*
 * Fills a read-only table of four columns and keeps the width of its first column in step with the
 * vertical scroll bar. Whether that bar is needed depends on the row count, the height and the
 * font, so ShowRows, a resize and a font change each end in FitTimeColumn.
 */
#include "anaerobic/analysis/ui/ZorqDataGrid.h"

#include <QHeaderView>
#include <algorithm>

#include "exercise/frame/ui/GridCells.h"

namespace {

// The designed column widths (time, W, W/kg, rpm) and what a vertical scroll
// bar takes, which the time column gets while none is needed.
constexpr int kDataColumnWidths[] = {67, 91, 88, 82};
constexpr int kDataScrollBarWidth = 17;

}  // namespace

ZorqDataGrid::ZorqDataGrid(QWidget* parent) : QTableWidget(0, 4, parent) {
    setObjectName("DataPer5SecStringGrid");
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    int width = 0;
    for (int c = 0; c < 4; ++c) {
        setColumnWidth(c, kDataColumnWidths[c]);
        width += kDataColumnWidths[c];
    }
    // The sum is 67 + 91 + 88 + 82 = 328 pixels; the horizontal scroll bar is off, so a narrower
    // table would offer no bar to reach the cut columns.
    setMinimumWidth(width);
}

void ZorqDataGrid::SetHeaders(const QString& time, bool metricUnits, const QString& rpm) {
    setHorizontalHeaderLabels({time, "W", metricUnits ? "W/kg" : "W/lb", rpm});
}

void ZorqDataGrid::ShowRows(const std::vector<std::array<std::string, 4>>& rows) {
    // The count comes first because setItem needs an existing row; a shorter list also drops the
    // surplus old rows here.
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[static_cast<size_t>(r)][c]));
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(c == 1 || c == 2 ? QColor(Qt::blue) : QColor(Qt::black));
            setItem(r, c, item);
        }
    FitTimeColumn();
}

void ZorqDataGrid::FitTimeColumn() {
    // The hidden header still adds up the row heights; an empty table has length 0 and counts as
    // fitting.
    const bool allRowsFit = verticalHeader()->length() <= viewport()->height();
    const int width = allRowsFit ? columnWidth(1) + kDataScrollBarWidth : kDataColumnWidths[0];
    // A larger font's header may need more than either.
    setColumnWidth(0, std::max(width, horizontalHeader()->sectionSizeHint(0)));
}

void ZorqDataGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    FitTimeColumn();
}

void ZorqDataGrid::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    grid_cells::FitHeaderWidths(*this);
    // Runs last so that its width for column 0 is the one that stays.
    FitTimeColumn();
}
