// The comparison chart of a clinic's group (1,483 tests) to its first paint:
// the chart widget built, the points drawn into it, shown offscreen and timed
// until its view has painted. The floor is a bare chart view with the same
// points in one scatter series and Qt's default axes, shown and painted the
// same way: the comparison's chart should cost little beyond its points.
// Usage: tesval_bench_compare_chart [--runs n] [--tests n]
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QScatterSeries>
#include <QValueAxis>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "FirstPaint.h"
#include "compare/ComparisonView.h"
#include "compare/ui/CompareChart.h"

namespace {

// Relative results spread over the classes as a group's would be.
comparison_view::ChartData GroupChart(int tests) {
    comparison_view::ChartData data;
    double sum = 0;
    for (int i = 1; i <= tests; ++i) {
        const double value = 25 + (i * 37) % 30;
        data.points.push_back({static_cast<double>(i), value, i % 8});
        sum += value;
    }
    data.selected = data.points.front();
    data.average = sum / tests;
    data.leftMaximum = 1.2 * 54;
    data.bottomMaximum = tests + 0.5;
    return data;
}

double FloorSeconds(const comparison_view::ChartData& data, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<QChartView> view;
        times.push_back(bench::TimeSeconds([&] {
            auto* chart = new QChart;
            chart->legend()->hide();
            view = std::make_unique<QChartView>(chart);
            auto* series = new QScatterSeries;
            series->setMarkerSize(9);
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(data.points.size()));
            for (const comparison_view::ChartPoint& p : data.points) points.append(QPointF(p.x, p.y));
            series->replace(points);
            chart->addSeries(series);
            chart->createDefaultAxes();
            bench::ShowUntilPainted(*view, *view->viewport());
        }));
    }
    return bench::Median(times);
}

double ChartSeconds(const comparison_view::ChartData& data, int runs, int& labels) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<CompareChart> chart;
        times.push_back(bench::TimeSeconds([&] {
            chart = std::make_unique<CompareChart>();
            chart->Draw(data);
            auto* view = chart->findChild<QChartView*>();
            if (!view) std::abort();
            bench::ShowUntilPainted(*chart, *view->viewport());
        }));
        const QValueAxis* bottom = chart->BottomAxis();
        labels = static_cast<int>((bottom->max() - bottom->min()) / bottom->tickInterval()) + 1;
    }
    return bench::Median(times);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = bench::RunsArgument(argc, argv, 5);
    int tests = 1483;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--tests") tests = std::atoi(argv[i + 1]);
    if (runs <= 0 || tests <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n] [--tests n]\n", argv[0]);
        return 2;
    }
    const comparison_view::ChartData data = GroupChart(tests);
    int labels = 0;
    // One of each first, so neither figure pays for loading fonts and plugins.
    FloorSeconds(data, 1);
    ChartSeconds(data, 1, labels);
    const double floor = FloorSeconds(data, runs);
    const double measured = ChartSeconds(data, runs, labels);
    std::printf("comparison chart of %d tests to its first paint, offscreen, median of %d\n", tests, runs);
    bench::PrintHeader();
    bench::Print("chart to first paint", measured * 1e3, floor * 1e3, "ms");
    bench::PrintValue("  labels on the bottom axis", labels, "");
    return 0;
}
