#pragma once
// The data table of a sprint analysis window: time, W, W per kg (or lb) and
// rpm, a row per five seconds, second or pulse, read only. Its time column
// takes a vertical scroll bar's width while every row fits, and is never
// narrower than its header, at any font.
#include <QTableWidget>
#include <array>
#include <string>
#include <vector>

class ZorqDataGrid : public QTableWidget {
public:
    explicit ZorqDataGrid(QWidget* parent = nullptr);

    void SetHeaders(const QString& time, bool metricUnits, const QString& rpm);
    // Rows of four texts; the two power columns blue.
    void ShowRows(const std::vector<std::array<std::string, 4>>& rows);
    void FitTimeColumn();

protected:
    void resizeEvent(QResizeEvent* event) override;  // the viewport's
    void changeEvent(QEvent* event) override;
};
