#pragma once
// The comparison tab: the tests as points coloured by fitness class, the
// selected test, the average line and the legend of the classes beside them.
// What it draws comes ready from comparison_view::BuildChart.
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compare/ComparisonView.h"

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

class CompareChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClassCount = 9;  // 0 to 7, and 8 for an overloaded Åstrand test

    explicit CompareChart(QWidget* parent = nullptr);

    void Draw(const comparison_view::ChartData& data);
    // Appended to the translated captions of the seven class labels; none to clear.
    void SetLegendRanges(const std::vector<std::string>& ranges);
    // A PWC comparison has no classes to explain and plots watts per kilogram.
    void ShowAsPwc();
    // The line under the legend (comparison_view::NormNote); empty hides it.
    void SetNormNote(const std::string& note);
    QLabel* NormNoteLabel() const { return normNote_; }
    // The lines under the chart that say which tests of the selection have no
    // row and why (comparison_view::LeftOutLines); none hides them.
    void SetLeftOutNote(const std::vector<std::string>& lines);
    QLabel* LeftOutNoteLabel() const { return leftOutNote_; }

    // Once the comparison has rows to show.
    void AttachCursors();

    // The chart on white, as the reports print it.
    std::vector<std::uint8_t> Picture();

    QChart* Chart() const { return chart_; }
    QWidget* RightPanel() const { return rightPanel_; }
    // What the class's series draws now; chart_kit::ManyPoints gives all its tests.
    QScatterSeries* ClassSeries(int chartClass) const { return classSeries_[chartClass]; }
    QScatterSeries* SelectedSeries() const { return selected_; }
    QLineSeries* AverageLineSeries() const { return average_; }
    QValueAxis* LeftAxis() const { return leftAxis_; }
    QValueAxis* BottomAxis() const { return bottomAxis_; }
    QLabel* ClassLabel(int chartClass) const { return classLabels_[chartClass]; }
    // Emits PointClicked for the point at x = row, as a click on it does.
    void ClickPoint(int row);

Q_SIGNALS:
    void PointClicked(int row);

private:
    void BuildLegend();
    // The lines under the chart, and larger fonts, take the chart's height only
    // down to what its left axis title needs whole: below, the window grows.
    void KeepRoomForLeftTitle();

    QChartView* view_;
    QChart* chart_;
    std::array<QScatterSeries*, kClassCount> classSeries_{};
    QScatterSeries* selected_;
    QLineSeries* average_;
    QValueAxis* leftAxis_;
    QValueAxis* bottomAxis_;
    QWidget* rightPanel_;
    std::array<QLabel*, kClassCount> classLabels_{};
    std::array<QString, kClassCount> classCaptions_;
    QLabel* normNote_ = nullptr;
    QLabel* leftOutNote_ = nullptr;
};
