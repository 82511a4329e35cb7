#pragma once
// The panel of one ergometer as a window of its own: the panel base on top, a
// live chart of heart rate, cadence and workload, and the test's messages
// under it. The operator cannot close it; the bar ends the test.
#include <QCategoryAxis>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include "multi/ui/BaseMultiForm.h"

class TSeparateMultiForm : public TBaseMultiForm {
    Q_OBJECT
public:
    TSeparateMultiForm(PanelOwner& controller, CIxoTimer::Clock clock = {});

    void AddChartPoint(int seconds, int rpm, int heartRate) override;
    void ShowSuggestion(const std::string& text) override;
    void ClearSuggestion() override;
    void DrawMaxHrLines() override;
    void SetWorkloadUnit(int manualMode) override;
    void SetTestKind(MultiTestKind kind) override;
    void Relayout() override;
    // Fonts and heights for a window of this size (the design font's sizes
    // scaled by the user's font).
    void RelayoutFor(const QSize& window);
    void DrawFutureWorkload() override;

    QChartView* TestDataChart;
    QCategoryAxis* BottomAxis;
    QValueAxis *LeftAxis, *RightAxis, *TopAxis;
    QLineSeries *HeartRateSeries, *RpmSeries, *WorkloadSeries, *Series1, *MaxHRSeries,
        *SeventyFiveMaxHRSeries;
    QPlainTextEdit* InfoMemo;
    QFrame *TopPanel, *WorkloadPanel, *BottomPanel;

public Q_SLOTS:
    void MaxHrUpDownClick() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The window manager's close (Alt+F4) is refused: hidden, the panel
    // would take its Stop away from a test that runs on.
    void closeEvent(QCloseEvent* event) override;

private:
    void Arrange();
    QWidget* BuildChart();
    void SetTimeAxis(double minimum, double maximum);
    void SetLabelPoints(const std::initializer_list<QLabel*>& labels, double points);
};
