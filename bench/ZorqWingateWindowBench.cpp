// The Wingate window to its first paint: a 6000-s bout at six magnets and
// 100 rpm (about 220 000 pulses), shown offscreen and timed until its power
// chart has painted. The floor computes the same curves from the flywheel
// log in one pass (ZorqOnePass.h, checked against the program's), cuts its
// pulse, average and cadence curves to the lowest and highest point of each
// of the window's 1000 pixel columns and hands them to two bare chart views,
// one replace() per series, shown and painted the same way: the least work
// that draws the same picture. Window and floor in turns.
// Usage: tesval_bench_zorq_wingate_window [--runs n]
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchReport.h"
#include "ColumnExtremes.h"
#include "FirstPaint.h"
#include "ZorqOnePass.h"
#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "anaerobic/analysis/ui/TesvalZorqWingateAnalysisForm.h"
#include "base/ui/LongSeries.h"
#include "config/Settings.h"
#include "support/ZorqBenchLogs.h"

namespace {

// 100 pedal rpm x 52/14 flywheel revolutions x 6 magnets: a pulse every 1551 ticks.
constexpr int32_t kWingateInterval = 1551;
constexpr int32_t kWingateSeconds = 6000;
constexpr int32_t kMagnets = 6;

std::unique_ptr<ZorqStoredTest> LongWingateTest() {
    CIxoPerson person;
    person.FirstName = "Eva";
    person.LastName = "Lund";
    person.Weight = 70'000;
    CIxoTesvalZorqTest test;
    test.PersonWeight = 70'000;
    test.BrakeWeight = 5'000;
    test.SamplingMagnets = 449;
    test.TestDuration = kWingateSeconds;
    test.FlyWheelLog = zorq_bench::BoutLog(kWingateSeconds, kWingateInterval);
    auto stored = std::make_unique<ZorqStoredTest>();
    stored->Adopt(test, person, "Club");
    return stored;
}

// A curve as the floor draws it: each pixel column's lowest and highest point.
QList<QPointF> CurvePoints(const std::vector<SeriesPoint>& points, bool cadence, double weight) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points) list.append(QPointF(p.Time, cadence ? p.Cadence : p.Power / weight));
    return bench::ColumnExtremes(list);
}

double FloorSeconds(int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto stored = LongWingateTest();
        const CIxoTesvalZorqTest& test = stored->Test;
        QTabWidget pages;
        times.push_back(bench::TimeSeconds([&] {
            // The Wingate window draws no revolution curves.
            const zorq_floor::Results results =
                zorq_floor::Analyse(test.FlyWheelLog, kMagnets, test.BrakeWeight * 0.001, FlywheelInertia,
                                    test.TestDuration, false);
            const std::vector<SeriesPoint>& pulses = results.pulses;
            const std::vector<SeriesPoint>& averages = results.averages;
            auto* power = new QChartView(new QChart);
            auto* cadence = new QChartView(new QChart);
            pages.addTab(power, "");
            pages.addTab(cadence, "");
            const struct {
                QChartView* view;
                QList<QPointF> points;
            } curves[] = {{power, CurvePoints(pulses, false, 70)},
                          {power, CurvePoints(averages, false, 70)},
                          {cadence, CurvePoints(pulses, true, 70)}};
            for (const auto& curve : curves) {
                auto* series = new QLineSeries;
                curve.view->chart()->addSeries(series);
                series->replace(curve.points);
            }
            power->chart()->series().front()->hide();  // the raw curve starts hidden in the window
            // The window marks each point of the average curve.
            QImage mark(5, 5, QImage::Format_ARGB32);
            mark.fill(QColor(255, 0, 0));
            auto* average = static_cast<QLineSeries*>(power->chart()->series()[1]);
            average->setLightMarker(mark);
            average->setMarkerSize(5);
            for (QChartView* view : {power, cadence}) view->chart()->createDefaultAxes();
            bench::ShowUntilPainted(pages, *power->viewport());
        }));
    }
    return bench::Median(times);
}

double WindowSeconds(int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto stored = LongWingateTest();
        std::unique_ptr<TTesvalZorqWingateAnalysisForm> form;
        times.push_back(bench::TimeSeconds([&] {
            form =
                std::make_unique<TTesvalZorqWingateAnalysisForm>(std::move(stored), true, nullptr, nullptr);
            form->setAttribute(Qt::WA_DeleteOnClose, false);
            bench::ShowUntilPainted(*form, *form->FullPowerChart->viewport());
        }));
        // Every pulse kept for a zoom, a few points per pixel column drawn.
        if (chart_kit::LongSeriesPoints(*form->RpmSeries).size() < 200'000 ||
            form->RpmSeries->count() > 10'000)
            std::abort();
    }
    return bench::Median(times);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
        return 2;
    }
    {
        // The floor gives what the window's analysis gives, or its time says nothing.
        auto stored = LongWingateTest();
        const CIxoTesvalZorqTest& test = stored->Test;
        TesvalZorqAnalysisCalculator program;
        if (!program.Analyse(static_cast<float>(test.BrakeWeight * 0.001), test.FlyWheelLog,
                             test.GetSamplingVariable(), test.TestDuration, 1) ||
            !zorq_floor::SameAsProgram(
                zorq_floor::Analyse(test.FlyWheelLog, kMagnets, test.BrakeWeight * 0.001, FlywheelInertia,
                                    test.TestDuration),
                program))
            std::abort();
    }
    // One of each first, so neither figure pays for loading fonts and plugins.
    FloorSeconds(1);
    WindowSeconds(1);
    // In turns, so that a shared machine's changing load falls on both alike.
    std::vector<double> floors, windows;
    for (int run = 0; run < runs; ++run) {
        floors.push_back(FloorSeconds(1));
        windows.push_back(WindowSeconds(1));
    }
    const double floor = bench::Median(floors);
    const double measured = bench::Median(windows);
    std::printf(
        "Wingate window of a 6000-s bout at six magnets to its first paint, offscreen, median of %d in turns "
        "with the floor\n",
        runs);
    bench::PrintHeader();
    bench::Print("window to first paint", measured * 1e3, floor * 1e3, "ms");
    return 0;
}
